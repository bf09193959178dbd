/*
 * Seeds a fresh test database for each check with the shared company fixture and three
 * cancellation records, then compares what the record list and the line list return. The range
 * check flattens every record into one string, so a single comparison covers content, count and
 * order. The line check follows one record down to its books. No state passes between the checks,
 * so they can run in any order.
 */
#include "Database.h"
#include "TaxCancellationFixture.h"
#include "TaxCancellationRecords.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QTest>

namespace {

// Three records around the end of March; 00002 saved under the built-in super-user late
// on the last day. 00001 cancelled A2, D1 and X, whose type is no receipt type.
const char *const Records = R"sql(
INSERT INTO "票据入库单" ("入库单编号", "管理人ID", "票据类型编号", "份数", "起始编号", "终止编号", "入库时间", "状态") VALUES
    ('X', 1, 'XX', 4, '0001', '0004', '2026-05-01', '核销');
INSERT INTO "票据税务注销记录" ("注销记录编号", "流水号", "注销日期", "注销数量", "注销人") VALUES
    ('00003', 3, '2026-04-01', 1, '1003'), ('00001', 1, '2026-03-01', 3, '1003'),
    ('00002', 2, '2026-03-31 23:30:00', 1, '超级用户');
INSERT INTO "票据税务注销清单" ("注销记录编号", "入库单编号", "注销份数") VALUES
    ('00001', 'D1', 5), ('00001', 'A2', 3), ('00001', 'X', 4), ('00002', 'A10', 4);
)sql";

QStringList texts(const QList<TaxCancellationRecords::Record> &records)
{
    QStringList out;
    for (const auto &r : records)
        out << QStringList{r.number, r.date.toString(Qt::ISODate), r.canceller, QString::number(r.books)}.join(u'|');
    return out;
}

} // namespace

class TaxCancellationRecordsTest : public QObject {
    Q_OBJECT
private slots:
    void listsTheRange_data();
    void listsTheRange();
    void listsTheBooksOfARecord();
};

void TaxCancellationRecordsTest::listsTheRange_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("expected");
    // The 3 is the quantity stored with the record and still counts X, although the book listing
    // below returns two lines for 00001. The canceller is stored as 1003 and comes back as a name.
    const QString first = QStringLiteral("00001|2026-03-01|李会计|3");
    const QString second = QStringLiteral("00002|2026-03-31|超级用户|1");
    const QString third = QStringLiteral("00003|2026-04-01|李会计|1");
    QTest::newRow("the year") << QDate(2026, 1, 1) << QDate(2026, 12, 31) << QStringList{first, second, third};
    // 00002 was stored at 23:30 on the closing day, so comparing with midnight of 31 March would
    // drop it.
    QTest::newRow("the whole last day") << QDate(2026, 3, 1) << QDate(2026, 3, 31) << QStringList{first, second};
    QTest::newRow("one day") << QDate(2026, 4, 1) << QDate(2026, 4, 1) << QStringList{third};
    QTest::newRow("nothing") << QDate(2025, 1, 1) << QDate(2025, 12, 31) << QStringList{};
}

void TaxCancellationRecordsTest::listsTheRange()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, expected);
    TestDatabase t(QString::fromUtf8(TaxCancellationCompany) + QString::fromUtf8(Records));
    QCOMPARE(texts(TaxCancellationRecords::list(t.db(), from, to)), expected);
}

void TaxCancellationRecordsTest::listsTheBooksOfARecord()
{
    TestDatabase t(QString::fromUtf8(TaxCancellationCompany) + QString::fromUtf8(Records));
    const QList<TaxCancellationRecords::Line> lines = TaxCancellationRecords::lines(t.db(), QStringLiteral("00001"));
    QCOMPARE(lines.size(), 2); // X's type is no receipt type
    // The seed inserts D1 before A2, so this result does not follow entry order.
    QCOMPARE(lines[0].book, QStringLiteral("A2"));
    QCOMPARE(lines[0].typeName, QStringLiteral("物业服务费收据"));
    QCOMPARE(lines[0].storedAt, QDateTime(QDate(2026, 5, 2), QTime(0, 0)));
    QCOMPARE(lines[0].range, QStringLiteral("0201-0203"));
    QCOMPARE(lines[0].receipts, 3);
    QCOMPARE(lines[1].book, QStringLiteral("D1"));
    QCOMPARE(lines[1].typeName, QStringLiteral("停车费定额发票"));
    QCOMPARE(lines[1].receipts, 5);
    // An unknown record number gives an empty list, not an error.
    QVERIFY(TaxCancellationRecords::lines(t.db(), QStringLiteral("00009")).isEmpty());
}

NORVANE_TEST_CLASS(TaxCancellationRecordsTest)
#include "TaxCancellationRecordsTest.moc"
