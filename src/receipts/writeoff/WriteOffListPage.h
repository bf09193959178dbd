#pragma once

#include "WriteOffRecords.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class PageSurface;

// What a write-off list shows: the record's four header values, its total and one row
// per book.
struct WriteOffListDocument {
    QString department;
    QString operatorName;
    QString date;
    QString number;
    QString total; // the record's 开票金额, as its row shows it
    // Per book: 序, 票据类型, 入库单编号, 入库时间, 编号范围, 核销份数, 开票份数, 开票金额合计.
    QList<QStringList> books;
};

// The write-off list (票据核销清单) of a write-off record: title, the four header values
// after their labels, a ruled table of the books, the total and a closing line with the
// print date and a place to sign. The printed list centres its table, breaks the page
// after every 50th book, repeating nothing, and closes its books up as far as a page
// needs to hold them; the preview is one page, titled 票据核销记录, its table where the
// printed one stands. A value wider than its column widens the column. Lengths are the
// surface's twips.
namespace WriteOffListPage {

enum class Variant { Print, Preview };

constexpr int BooksPerPage = 50;

WriteOffListDocument document(const WriteOffRecords::Record &record, const QList<WriteOffRecords::Line> &lines);

// Draws the list; the caller ends a printed document.
void draw(PageSurface &surface, Variant variant, const WriteOffListDocument &document,
          const QDate &printDate = QDate::currentDate());

} // namespace WriteOffListPage
