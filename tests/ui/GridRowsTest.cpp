/*
 * Checks the link between the rows of a FlexGrid and the Book records behind them. GridRows::show
 * fills the grid through a Shape; the tests then change rows through the grid or through GridRows
 * and compare both sides. Row 0 is the header, so records start at row 1. The header, the totals
 * row and rows inserted straight into the grid have no record.
 */
#include "FlexGrid.h"
#include "GridRows.h"
#include "TestRegistry.h"

#include <QTest>

namespace {

struct Book {
    QString number; // the key
    int amount = 0;
};

// The index counts from 1, and the key is trimmed only for display: "A1 " shows as "A1".
const GridRows<Book>::Shape Books{QStringLiteral("序|<编号|>金额"),
                                  [](const Book &b, int index) {
                                      return QStringList{QString::number(index), b.number.trimmed(),
                                                         QString::number(b.amount)};
                                  },
                                  90};

// The numbers of the records the grid's rows show, "-" for a row without one.
QStringList shownRecords(const GridRows<Book> &rows)
{
    QStringList out;
    for (int r = 0; r < rows.grid()->rows(); ++r) {
        const Book *b = rows.at(r);
        out << (b ? b->number : QStringLiteral("-"));
    }
    return out;
}

// grid is declared before rows because rows is built on its address; it is also destroyed after
// rows.
struct Rig {
    FlexGrid grid;
    GridRows<Book> rows{&grid};
    Rig()
    {
        grid.setFormatString(Books.format);
        rows.show({{"A1 ", 5}, {"A2", 7}, {"A3", 9}}, Books, grid.font());
    }
};

} // namespace

class GridRowsTest : public QObject {
    Q_OBJECT
private slots:
    void aRowGivesItsRecordNotItsText();
    void recordsStayWithTheirRowsWhenTheGridChanges();
    void removesRowsWithTheirRecords();
    void removesScatteredRowsKeepingTheRestAligned();
    void newRowsReplaceTheRecords();
};

void GridRowsTest::aRowGivesItsRecordNotItsText()
{
    Rig r;
    QCOMPARE(r.grid.rowTexts(1), (QStringList{"1", "A1", "5"}));
    // The key keeps its trailing blank that the cell does not show.
    QCOMPARE(shownRecords(r.rows), (QStringList{"-", "A1 ", "A2", "A3"}));
    // Row 2 now reads like the third record, so a lookup by cell text would give A3 here.
    r.grid.setText(2, 1, QStringLiteral("A3"));
    QCOMPARE(r.rows.at(2)->number, QStringLiteral("A2"));
    QCOMPARE(r.rows.at(-1), nullptr);
    QCOMPARE(r.rows.at(4), nullptr);
}

void GridRowsTest::recordsStayWithTheirRowsWhenTheGridChanges()
{
    Rig r;
    r.grid.appendTotalsRow(1, QStringLiteral("合计"), {2}, 0);
    r.grid.insertRow(1, {QString(), QStringLiteral("A3")});
    // The insert moved the records from rows 1-3 to rows 2-4, so removing row 3 takes A2 away.
    QCOMPARE(shownRecords(r.rows), (QStringList{"-", "-", "A1 ", "A2", "A3", "-"}));
    r.grid.removeRow(3);
    QCOMPARE(shownRecords(r.rows), (QStringList{"-", "-", "A1 ", "A3", "-"}));
}

void GridRowsTest::removesRowsWithTheirRecords()
{
    Rig r;
    r.grid.appendTotalsRow(1, QStringLiteral("合计"), {2}, 0);
    // Row 1 is listed twice but goes once: rows 1 and 3 leave, and A2 moves up to row 1.
    r.rows.remove({3, 1, 1}); // the totals row stays
    QCOMPARE(shownRecords(r.rows), (QStringList{"-", "A2", "-"}));
    QCOMPARE(r.rows.rows().size(), 1);
    QCOMPARE(r.grid.rowTexts(1).mid(1), (QStringList{"A2", "7"}));
    QCOMPARE(r.rows.recordsAt({0, 1, 2}).size(), 1);
}

void GridRowsTest::removesScatteredRowsKeepingTheRestAligned()
{
    FlexGrid grid;
    grid.setFormatString(Books.format);
    GridRows<Book> rows(&grid);
    QList<Book> books;
    for (int i = 0; i < 300; ++i)
        books << Book{QStringLiteral("B%1").arg(i), i};
    rows.show(books, Books, grid.font());
    grid.insertRow(100, {QString(), QStringLiteral("插入")}); // a row of the grid's own
    grid.appendTotalsRow(1, QStringLiteral("合计"), {2}, 0);
    QList<int> ticked;
    // The data rows run from 1 to 301 with the inserted one; the steps 301, 298 down to 1 also
    // meet row 100.
    for (int r = grid.rows() - 2; r >= 1; r -= 3) // every third data row, last first
        ticked << r;
    // Both values are duplicates, so 101 distinct rows go and 200 stay. The inserted row is among
    // those removed, which is why every data row left must have a record.
    ticked << 100 << ticked.front();
    // Noted before the removal, since the row numbers in ticked mean nothing after it.
    const QStringList left = [&] {
        QStringList out;
        for (int r = 1; r < grid.rows() - 1; ++r)
            if (!ticked.contains(r))
                out << grid.text(r, 1);
        return out;
    }();
    rows.remove(ticked);

    QCOMPARE(grid.rows(), 1 + left.size() + 1);
    QCOMPARE(rows.rows().size(), left.size());
    QStringList texts;
    for (int r = 1; r < grid.rows() - 1; ++r) {
        texts << grid.text(r, 1);
        const Book *b = rows.at(r);
        QVERIFY2(b, qPrintable(grid.text(r, 1)));
        QCOMPARE(b->number, grid.text(r, 1));
        QCOMPARE(QString::number(b->amount), grid.text(r, 2));
    }
    QCOMPARE(texts, left);
    QCOMPARE(rows.at(grid.rows() - 1), nullptr); // the totals row
    QCOMPARE(grid.totalsRow(), grid.rows() - 1);
}

void GridRowsTest::newRowsReplaceTheRecords()
{
    Rig r;
    r.rows.show({{"B1", 1}}, Books, r.grid.font());
    QCOMPARE(shownRecords(r.rows), (QStringList{"-", "B1"}));
    // Clearing the grid directly must drop the record as well.
    r.grid.clearRows();
    QCOMPARE(r.rows.at(1), nullptr);
    r.rows.show({{"B1", 1}, {"B2", 2}}, Books, r.grid.font());
    r.rows.clear();
    QCOMPARE(r.grid.rows(), 1);
    QVERIFY(r.rows.rows().isEmpty());
}

NORVANE_TEST_CLASS(GridRowsTest)
#include "GridRowsTest.moc"
