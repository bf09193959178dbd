#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <map>
#include <utility>

// A font of the voucher page: a name as the layout tables store it ("宋体"), a size in
// points, bold or not.
struct LayoutFont {
    QString name = QStringLiteral("宋体");
    double points = 9;
    bool bold = false;
};
// The layout's elements are moved bytewise when a list of thousands of them grows.
Q_DECLARE_TYPEINFO(LayoutFont, Q_RELOCATABLE_TYPE);

// A ruled line of the layout, its width a whole number of pixels on screen and of
// printer dots on paper.
struct RuledLine {
    QPointF from, to;
    int width = 1;
    bool isVertical() const { return from.x() == to.x(); }
    bool isHorizontal() const { return from.y() == to.y(); }
};

// A text of the layout printed as it stands.
struct FixedText {
    QString text;
    QPointF topLeft;
    LayoutFont font;
};
Q_DECLARE_TYPEINFO(FixedText, Q_RELOCATABLE_TYPE);

// A place where a filler writes a value of the voucher. The keyword says which value;
// the text shown starts as the keyword and is what the filler replaces.
struct KeywordField {
    QString keyword;
    QString text;
    QPointF topLeft;
    double width = 0;
    LayoutFont font;
    bool visible = true;
};
Q_DECLARE_TYPEINFO(KeywordField, Q_RELOCATABLE_TYPE);

// The columns and rows the ruled lines make, numbered from 1 as the fillers count them:
// column k lies between vertical lines k and k + 1, detail line i of a page lies below
// horizontal line i + 1. Positions are never merged: two vertical segments at one X are
// two entries and a column of width 0 between them.
struct LayoutGrid {
    QList<double> columnX;     // X of every vertical line, ascending
    QList<double> columnWidth; // columnX[k + 1] - columnX[k]
    QList<double> rowY;        // Y of every horizontal line, ascending

    // Lines that are neither vertical nor horizontal take no part.
    static LayoutGrid of(const QList<RuledLine> &lines);

    double x(int k) const { return columnX.at(k - 1); }
    double width(int k) const { return columnWidth.at(k - 1); }
    double y(int i) const { return rowY.at(i - 1); }
};

// What a filler writes on the page beyond the layout's own fields: a detail cell of a
// row or a single label such as a total. Its height is 0 while it is one line high.
struct PageCell {
    QString text;
    QRectF box;
    LayoutFont font;
    bool wraps = false; // a text box whose text runs on within its width
    bool visible = false;

    // A text cell whose text does not fit its column takes two lines in this size, on
    // screen and on paper.
    static constexpr double TwoLinePoints = 9;
};

// One voucher page in millimetres, as loaded from a user-defined layout and then filled
// for one voucher: what the paper view shows and a print draws.
struct VoucherLayout {
    // The page is measured, shown and printed with the old faces' metrics (PageSurface):
    // a line of text is as high as its font's size, as it was in 宋体, so that a cell of
    // two lines stays inside its row.
    static constexpr bool OldFaceMetrics = true;

    int id = 0;
    QSizeF paper;
    QList<RuledLine> lines;
    QList<FixedText> texts;
    QList<KeywordField> fields;
    LayoutGrid grid;

    // The filler's cells by its name for them and their number: a detail cell of a
    // column by its row, a single label by 0. A cell is made on first use and keeps
    // what the last fill left in it.
    using CellKey = std::pair<QString, int>;
    using CellArray = std::map<int, PageCell>; // the cells of one name by their number
    PageCell &cell(const QString &name, int number = 0) { return cells_[name][number]; }
    // The cells of one name, for a filler that addresses a column of them by row
    // without looking the name up for every cell. Stays valid while the layout lives.
    CellArray &cellArray(const QString &name) { return cells_[name]; }
    const PageCell *findCell(const QString &name, int number = 0) const;
    // Every cell of one name, by its number.
    QList<const PageCell *> cellsNamed(const QString &name) const;
    // Every cell, by name and then number.
    const std::map<QString, CellArray> &cells() const { return cells_; }
    // Every cell emptied and hidden, kept for the next fill to reuse.
    void clearCells();

private:
    std::map<QString, CellArray> cells_;
};
