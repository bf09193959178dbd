#pragma once

#include "FlexGridModel.h"
#include "Money.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <QTableView>

#include <functional>
#include <vector>

class FlexGridDelegate;

// The one grid of the program: a text matrix whose row 0 is the heading row. Fixed
// rows and columns are model rows and columns, so every index is the index the
// windows' descriptions use, and they stay in view: three views over the same model
// lie on this view's viewport (fixed rows along the top, fixed columns along the left,
// their corner), each following this view's scrolling in its own direction. Current
// cell and selection are the grid's own (rows and columns, not Qt's selection model),
// widths are in twips and alignments are the classic codes. Rows are filled in bulk
// and painted only where visible, so 100,000 rows cost no more than their texts.
// A new grid has one row (the heading row, fixed), two columns and no fixed column.
class FlexGrid : public QTableView {
    Q_OBJECT
public:
    using Picture = FlexGridModel::Picture;
    // Alignment codes: left/centre/right × top/centre/bottom, and General (text left,
    // numbers right).
    enum Alignment {
        LeftTop = 0, LeftCenter = 1, LeftBottom = 2,
        CenterTop = 3, CenterCenter = 4, CenterBottom = 5,
        RightTop = 6, RightCenter = 7, RightBottom = 8,
        General = 9,
    };
    // Never: no cell joins another. Free: in a mergeable column, consecutive equal
    // non-empty texts show as one cell. RestrictColumns: as Free, and a cell joins the
    // one below only where the mergeable column to its left joins there too.
    enum class MergeMode { Never = 0, Free = 1, RestrictColumns = 3 };
    enum class MarkStyle { Text, Picture }; // "√" / empty, or a tick / an empty box

    explicit FlexGrid(QWidget *parent = nullptr);

    // Shape. Rows and columns count the fixed ones; at least the fixed rows remain.
    int rows() const { return model_->rowCount(); }
    int cols() const { return model_->columnCount(); }
    void setRowCount(int rows);
    void setColCount(int cols);
    int fixedRows() const { return fixedRows_; }
    int fixedCols() const { return fixedCols_; }
    void setFixedRows(int n);
    void setFixedCols(int n);
    // Columns, heading texts, alignments and widths from a layout string: segments
    // separated by "|", a leading "<", "^" or ">" aligns the column's cells left,
    // centred or right (none: General), and the segment, trailing blanks included, is
    // the heading whose width in the grid's font sets the column's width.
    void setFormatString(const QString &format);

    // Bulk fill: the data rows (everything below the fixed rows) become `rows`, in one
    // call. Cells beyond a row's list are empty.
    void setRows(QList<QStringList> rows);
    // Only the fixed rows remain.
    void clearRows() { setRows({}); }
    // One row at the end, or before `at`; returns its index.
    int addRow(const QStringList &cells);
    void insertRow(int at, const QStringList &cells);
    void removeRow(int row);
    // Removes the data rows among `rows` (any order; fixed rows and rows out of range
    // stay) at once: the rest close up as if removed one by one, in a single pass.
    void removeRows(QList<int> rows);

    // The text matrix.
    QString text(int row, int col) const { return model_->text(row, col); }
    void setText(int row, int col, const QString &text) { model_->setText(row, col, text); }
    QStringList rowTexts(int row) const { return model_->rowTexts(row); }
    // Rewrites a row from its cells in one update, from column `from` on.
    void setRowTexts(int row, const QStringList &cells, int from = 0) { model_->setRowTexts(row, cells, from); }
    // Writes each row's index into a column, from the given row to the last.
    void numberRows(int col, int fromRow);

    // Geometry in twips. A column of width 0 is hidden. Rows share one height, except
    // data rows given their own, which keep it until the rows are replaced. With
    // setWordWrap(true) a taller row's texts wrap.
    int colWidthTwips(int col) const;
    void setColWidthTwips(int col, int twips);
    int rowHeightTwips() const { return rowHeightTwips_; }
    void setRowHeightTwips(int twips);
    void setRowHeightTwips(int row, int twips);
    // Widens (never narrows) the columns fromCol..toCol (-1: the last) whose text in
    // rows firstRow..lastRow, measured in `font`, plus marginTwips is wider than the
    // column. Callers measure the rows they add, not the whole grid.
    void widenColumnsToText(int firstRow, int lastRow, int marginTwips, const QFont &font, int fromCol = 0,
                            int toCol = -1);
    // Twips as measured in this grid's font.
    int textWidthTwips(const QString &text) const;

    // A cell's text shows whole when it fits between the cell's insets (in the cell's
    // font, bold included); otherwise it shows its beginning and "…", cut between
    // characters, and its tooltip is the whole text. A grid that wraps its texts
    // shows them whole.
    bool textFits(int row, int col) const;
    QString shownText(int row, int col) const;
    QString cellToolTip(int row, int col) const; // empty when the text fits
    // The width in twips that shows the column's texts whole: the widest text of the
    // fixed rows and of the first FitRows data rows (never every row of a large grid),
    // at most FitCapTwips (a longer text shows its beginning and its tooltip).
    static constexpr int FitRows = 1000;
    static constexpr int FitCapTwips = 7200;
    int fitWidthTwips(int col) const;
    // Widens (never narrows) the shown columns fromCol..toCol (-1: the last) to
    // fitWidthTwips.
    void fitColumnsToTexts(int fromCol = 0, int toCol = -1);

    // Alignment codes: a column's, and a cell's own (-1 to follow the column).
    int colAlignment(int col) const;
    void setColAlignment(int col, int code);
    int cellAlignment(int row, int col) const;
    void setCellAlignment(int row, int col, int code);
    // The same alignment for every cell of a row (a heading row centred, say).
    void setRowAlignment(int row, int code);

    // Merged runs.
    MergeMode mergeCells() const { return mergeMode_; }
    void setMergeCells(MergeMode mode);
    bool mergeCol(int col) const;
    void setMergeCol(int col, bool on);
    // True when the data cell (row, col) shows as one cell with the one below.
    bool joinsNext(int row, int col) const;

    // Cell looks. An invalid colour gives back the grid's colour.
    QColor cellBackColor(int row, int col) const { return model_->style(row, col).back; }
    void setCellBackColor(int row, int col, const QColor &color);
    // The same back colour for the cells fromCol..toCol of a row.
    void setRowBackColor(int row, int fromCol, int toCol, const QColor &color);
    QColor cellForeColor(int row, int col) const { return model_->style(row, col).fore; }
    void setCellForeColor(int row, int col, const QColor &color);
    bool cellFontBold(int row, int col) const { return model_->style(row, col).bold; }
    void setCellFontBold(int row, int col, bool bold);
    Picture cellPicture(int row, int col) const { return model_->style(row, col).picture; }
    void setCellPicture(int row, int col, Picture picture);
    QColor backColorFixed() const { return backColorFixed_; }
    void setBackColorFixed(const QColor &color);
    QColor gridLineColor() const { return gridLineColor_; }
    void setGridLineColor(const QColor &color);

    // A number kept with each row (a record's ID or a flag).
    qint64 rowData(int row) const { return model_->rowData(row); }
    void setRowData(int row, qint64 value) { model_->setRowData(row, value); }
    // The position of the record a data row shows among the typed rows kept beside the
    // grid (GridRows), -1 for none. It moves with its row when rows are inserted or
    // removed around it, and new rows have none.
    int rowRecord(int row) const { return model_->rowRecord(row); }
    void setRowRecord(int row, int record) { model_->setRowRecord(row, record); }

    // Current cell and selection. Setting the current cell collapses the selection to
    // it; the selection then reaches from the current cell to (rowSel, colSel).
    // Programmatic moves do not scroll; showCell does.
    int row() const { return row_; }
    int col() const { return col_; }
    int rowSel() const { return rowSel_; }
    int colSel() const { return colSel_; }
    void setCurrentCell(int row, int col);
    void setSelectionEnd(int rowSel, int colSel);
    bool isSelected(int row, int col) const;
    // Whole rows are highlighted when on, whatever the columns of the selection.
    void setRowSelection(bool on);
    bool rowSelection() const { return rowSelection_; }
    void showCell(int row, int col);
    // The first data row in view, and the row and column of the last mouse event.
    int topRow() const;
    void setTopRow(int row);
    int bottomRow() const;
    int mouseRow() const { return mouseRow_; }
    int mouseCol() const { return mouseCol_; }

    // A hidden key column: its width becomes 0; key() reads it.
    void setKeyColumn(int col);
    int keyColumn() const { return keyCol_; }
    QString key(int row) const { return keyCol_ < 0 ? QString() : text(row, keyCol_); }
    int findKey(const QString &key) const; // the first data row with that key, or -1

    // A mark column: a data row is marked by "√" (Text) or a tick (Picture) in it;
    // a marked cell takes markedBack when that is valid.
    void setMarkColumn(int col, MarkStyle style = MarkStyle::Text, const QColor &markedBack = {});
    int markColumn() const { return markCol_; }
    bool isMarked(int row) const;
    void setMarked(int row, bool marked);
    void toggleMark(int row) { setMarked(row, !isMarked(row)); }
    void setAllMarked(bool marked);
    QList<int> markedRows() const;
    // Sum of a column's amounts over the marked rows.
    Money markedSum(int col) const;

    // Sum of a column's amounts (the leading number of each text) over the data rows,
    // the totals row left out.
    Money columnSum(int col) const;
    // Appends a totals row: `label` in labelCol, and each of sumCols the column's sum
    // with `decimals` decimals. Returns its index; totalsRow() knows it until the
    // rows change.
    int appendTotalsRow(int labelCol, const QString &label, const QList<int> &sumCols, int decimals = 2);
    int totalsRow() const { return totalsRow_; }

    int twipsToPixels(int twips) const;
    int pixelsToTwips(int pixels) const;

signals:
    // A left click, a double click and a right click on a cell, after the current cell
    // has followed a left click.
    void cellClicked(int row, int col);
    void cellDoubleClicked(int row, int col);
    void cellRightClicked(int row, int col);
    // Every mouse-button release over the grid; (-1, -1) outside the cells.
    void mouseReleased(int row, int col, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTableView *makeOverlay(const QString &name);
    void applyColumn(int col);
    void applyColumns();
    void applyRowHeight();
    void placeOverlays();
    void repaintCells();
    void afterRowsChanged();
    void clampCurrent();
    void editStyle(int row, int col, const std::function<void(FlexGridModel::CellStyle &)> &edit);
    // Mouse handling shared by this view and the overlays.
    QModelIndex cellAt(QAbstractItemView *view, const QPoint &pos) const;
    void pressCell(const QModelIndex &cell, QMouseEvent *event);
    void dragTo(const QModelIndex &cell);
    void releaseOver(const QModelIndex &cell, QMouseEvent *event);
    void doubleClickCell(const QModelIndex &cell);

    FlexGridModel *model_;
    FlexGridDelegate *delegate_;
    QTableView *top_ = nullptr;    // the fixed rows
    QTableView *left_ = nullptr;   // the fixed columns
    QTableView *corner_ = nullptr; // where both meet

    int fixedRows_ = 1;
    int fixedCols_ = 0;
    std::vector<int> colWidth_;     // twips
    std::vector<int> colAlign_;
    std::vector<bool> mergeCol_;
    int rowHeightTwips_;
    bool ownRowHeights_ = false; // some data row has a height of its own
    MergeMode mergeMode_ = MergeMode::Never;
    QColor backColorFixed_;
    QColor gridLineColor_{192, 192, 192};

    int row_ = 0, col_ = 0, rowSel_ = 0, colSel_ = 0;
    bool rowSelection_ = false;
    int mouseRow_ = -1, mouseCol_ = -1;
    bool dragging_ = false;
    bool afterDoubleClick_ = false;

    int keyCol_ = -1;
    int markCol_ = -1;
    MarkStyle markStyle_ = MarkStyle::Text;
    QColor markedBack_;
    int totalsRow_ = -1;
};
