#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class PageSurface;

// What an issue list shows: the issue's four header values and one row per book.
struct IssueListDocument {
    QString department; // as printed after "领用部门："
    QString recipient;
    QString date;
    QString number; // the issue record's number
    // Per book its eight cells: 序, 票据类型, 票据本编号, 入库时间, 编号范围, 份数,
    // 领用票据起始号码, 金额.
    QList<QStringList> books;
    QString total; // the issue's or the record's own total, as it shows it
};

// The issue list (票据领用清单) that goes with an issue of receipt books: title, the
// four header values under their labels, a ruled table of the books, the total and a
// closing line with the print date and a place to sign. Three places print it, each
// with its own column headings and column anchors: the issue window prints the issue
// being prepared, the issue records window prints the chosen record, and its preview
// draws that record on the preview page. The printed lists break the page after every
// 50th book and repeat nothing on the next page, and widen a column where a value would
// reach the next one; the preview is one page. Lengths are the surface's twips.
namespace IssueListPage {

enum class Variant { IssueWindowPrint, RecordsPrint, Preview };

constexpr int BooksPerPage = 50;

// Draws the list; the caller ends a printed document. The records window's print
// totals the amounts as it prints them; the others print the document's total.
void draw(PageSurface &surface, Variant variant, const IssueListDocument &document,
          const QDate &printDate = QDate::currentDate());

} // namespace IssueListPage
