/*
 * Runs one check over look-ups from several classes, each wrapped in a function that takes a
 * database and a text and tells whether anything was found. The table pairs each look-up with the
 * length of the column it searches. The test sets the database to fail on its first statement, so
 * an exception shows that a statement was sent, and a quiet "not found" shows that the text was
 * turned away beforehand.
 */
#include "BookDetail.h"
#include "Database.h"
#include "HolderQuery.h"
#include "IncomeVoucherAudit.h"
#include "PaymentSheets.h"
#include "ReceiptUse.h"
#include "StockIn.h"
#include "TaxMachineRegister.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QTest>

#include <functional>

namespace {

// A look-up of a typed text: whether it found anything.
using LookUp = std::function<bool(Database &, const QString &)>;

// Manager and type are fixed, short values; the receipt number is the one text whose length
// varies.
BookFilter receiptQuery(const QString &number)
{
    BookFilter f;
    f.managerId = 1;
    f.type = ReceiptTypes::ReceiptType{QStringLiteral("SJ01"), QStringLiteral("收据")};
    f.receiptNumber = number;
    return f;
}

BookFilter numbersQuery(const QString &first, const QString &last)
{
    BookFilter f = receiptQuery(QString());
    // receiptQuery() has put an empty text into the optional, which still counts as a value. It is
    // removed so that the filter searches by the range alone.
    f.receiptNumber.reset();
    f.numbers = std::pair(first, last);
    return f;
}

} // namespace

Q_DECLARE_METATYPE(LookUp)

// Every look-up of a text the user types, with a text one longer than its column: no
// match, and no statement sent (the server would refuse one of 128 characters or more
// as ntext, the embedded file a long LIKE pattern as too complex). A text the column
// holds is looked up.
class LongSearchTextTest : public QObject {
    Q_OBJECT
private slots:
    void longerThanItsColumnIsNoMatch_data();
    void longerThanItsColumnIsNoMatch();
};

void LongSearchTextTest::longerThanItsColumnIsNoMatch_data()
{
    QTest::addColumn<LookUp>("lookUp");
    QTest::addColumn<int>("columnSize");

    // The size is the column's length in characters, the longest text that must still reach the
    // database.
    const auto add = [](const char *name, int size, const LookUp &lookUp) {
        QTest::newRow(name) << lookUp << size;
    };
    add("book detail by book number", 50,
        [](Database &db, const QString &t) { return BookDetail(db).book(t).has_value(); });
    add("holder by receipt number", 30, [](Database &db, const QString &t) {
        return HolderQuery(db).find(HolderQuery::By::Receipt, t, 1).has_value();
    });
    add("holder by book number", 50, [](Database &db, const QString &t) {
        return HolderQuery(db).find(HolderQuery::By::Book, t, 1).has_value();
    });
    // The other argument is short enough for its column, so an empty answer can be due to the
    // tested text alone.
    add("receipt use by book number", 50,
        [](Database &db, const QString &t) { return !ReceiptUse(db).issues(t, QStringLiteral("0001")).isEmpty(); });
    add("receipt use by receipt number", 30,
        [](Database &db, const QString &t) { return !ReceiptUse(db).issues(QStringLiteral("SJ-1"), t).isEmpty(); });
    add("invoicing of a receipt", 30, [](Database &db, const QString &t) {
        return ReceiptUse(db).invoicing(QStringLiteral("SJ-1"), t).has_value();
    });
    add("books holding a receipt number", 30,
        [](Database &db, const QString &t) { return !StockIn(db).books(receiptQuery(t)).isEmpty(); });
    // The two ends of the range have a row each, so that a length check on one end cannot hide a
    // missing one on the other.
    add("books by first number", 30, [](Database &db, const QString &t) {
        return !StockIn(db).books(numbersQuery(t, QStringLiteral("0003"))).isEmpty();
    });
    add("books by last number", 30, [](Database &db, const QString &t) {
        return !StockIn(db).books(numbersQuery(QStringLiteral("0001"), t)).isEmpty();
    });
    add("tax machine by number", 50,
        [](Database &db, const QString &t) { return TaxMachineRegister(db).machine(t).has_value(); });
    add("tax machine exists", 50, [](Database &db, const QString &t) { return TaxMachineRegister(db).exists(t); });
    add("payment sheet by number", 50, [](Database &db, const QString &t) {
        PaymentSheets::Filter f;
        f.number = t;
        return !PaymentSheets(db).sheets(f).isEmpty();
    });
    add("department by keyword", 100,
        [](Database &db, const QString &t) { return !IncomeVoucherAudit(db).findDepartments(t).isEmpty(); });
}

void LongSearchTextTest::longerThanItsColumnIsNoMatch()
{
    QFETCH(LookUp, lookUp);
    QFETCH(int, columnSize);
    TestDatabase t;
    // Any statement sent fails.
    t.db().failStatementForTest(1);
    // For a column of 50 the lengths are 51, 128 and 25000: just past the column, and the two
    // sizes at which a statement itself would get into trouble.
    for (const int size : {columnSize + 1, 128, 25000}) {
        bool found = true;
        try {
            found = lookUp(t.db(), QString(size, u'9'));
        } catch (const DbError &e) {
            // Catches the exception to report which length reached the database; left alone, it
            // would end the test without that.
            QFAIL(qPrintable(QStringLiteral("%1 characters: %2").arg(size).arg(e.message())));
        }
        QVERIFY2(!found, qPrintable(QString::number(size)));
    }
    // The text that fits is looked up.
    QVERIFY_THROWS_EXCEPTION(DbError, lookUp(t.db(), QString(columnSize, u'9')));
}

NORVANE_TEST_CLASS(LongSearchTextTest)
#include "LongSearchTextTest.moc"
