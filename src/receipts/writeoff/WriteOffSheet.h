#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class PageSurface;

// What the write-off sheet shows, as the write-off window shows it.
struct WriteOffSheetContent {
    static constexpr int Columns = 12; // the list's columns 票据本（箱）编号 .. 未收款金额合计
    static constexpr int LeftAligned = 5; // the first five; the counts and amounts end under their heading

    QString department; // code, a blank, name
    QString date;       // YYYY/MM/DD
    QString number;
    QList<double> columnLeft; // twips from the list's left edge, unscrolled, one per column
    QStringList headings;
    QList<QStringList> rows; // the marked rows' cells, Columns each
    // 已开票数, 作废数, 未用数, 开票金额合计, 未收款数, 未收款金额合计, under the last six columns
    QStringList totals;
    QString printedOn; // the print date
};

// The write-off sheet of the marked books: title, header line, the table between its
// four rules (numbered rows, each value inside its column), the totals row under its
// label "合计" and the footer with the print date and the signature.
namespace WriteOffSheet {

void draw(PageSurface &surface, const WriteOffSheetContent &content);

} // namespace WriteOffSheet
