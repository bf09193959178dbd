/*
 * Checks how books in stock are counted by status and receipt type. A test fills a TestDatabase
 * from SQL text, reads the types through StockStatistics and hands their codes to count, whose
 * result is compared as grid rows or totals. The codes fix the columns, so the order types()
 * returns runs through to the figures. Injected statement failures show how many statements a
 * count takes.
 */
#include "Database.h"
#include "StockStatistics.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QTest>

namespace {

const char *const Types = R"sql(
INSERT INTO "票据类型" ("票据类型代号", "票据类型") VALUES ('2', '二号收据'), ('10', '十号收据'), ('FP01', '发票');
INSERT INTO "票据自定义格式" ("编号字", "格式名称", "份数", "票据管理") VALUES ('ZS01', '装修押金收据', 50, 1);
)sql";

// Counted: two books of 2 in stock, one of 10 issued, one of FP01 written off. Counted
// nowhere: the same three kinds cancelled for tax, a book of the custom format ZS01, one
// of a type no longer in 票据类型 and one of a status outside the three.
const char *const Books = R"sql(
INSERT INTO "票据入库单" ("入库单编号", "管理人ID", "票据类型编号", "起始编号", "终止编号", "入库时间", "状态",
                          "税务注销日期") VALUES
    ('A', 1, '2',    '1', '1', '2026-01-05', '在库', NULL),
    ('B', 1, '2',    '1', '1', '2026-01-05', '在库', NULL),
    ('C', 1, '10',   '1', '1', '2026-01-05', '领用', NULL),
    ('D', 1, 'FP01', '1', '1', '2026-01-05', '核销', NULL),
    ('E', 1, '2',    '1', '1', '2026-01-05', '在库', '2026-02-01'),
    ('F', 1, '10',   '1', '1', '2026-01-05', '领用', '2026-02-01'),
    ('G', 1, 'FP01', '1', '1', '2026-01-05', '核销', '2026-02-01'),
    ('H', 1, 'ZS01', '1', '1', '2026-01-05', '在库', NULL),
    ('I', 1, 'GONE', '1', '1', '2026-01-05', '在库', NULL),
    ('J', 1, '2',    '1', '1', '2026-01-05', '注销', NULL);
)sql";

// Keeps the order of the types, since count lays out its totals in the order of the codes it is
// given.
QStringList codes(const QList<ReceiptTypes::ReceiptType> &types)
{
    QStringList out;
    for (const ReceiptTypes::ReceiptType &t : types)
        out << t.code;
    return out;
}

} // namespace

class StockStatisticsTest : public QObject {
    Q_OBJECT
private slots:
    void countsByStatusAndType_data();
    void countsByStatusAndType();
    void countsInOneStatementAndFailsWhole();
};

// A grid row holds a running number, the status and then a count for each type in the order 2, 10,
// FP01; the totals row has a blank number.
void StockStatisticsTest::countsByStatusAndType_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QList<QStringList>>("grid");
    // Books A and B make the 2 under type 2, C the 1 under 10 and D the 1 under FP01; E to J must
    // not reach even the totals.
    QTest::newRow("books of every kind") << QString::fromUtf8(Types) + QString::fromUtf8(Books)
                                         << QList<QStringList>{{"1", "在库", "2", "0", "0"},
                                                               {"2", "领用", "0", "1", "0"},
                                                               {"3", "核销", "0", "0", "1"},
                                                               {"", "合计", "2", "1", "1"}};
    // The three statuses get rows with zeros even when no book has them.
    QTest::newRow("no books") << QString::fromUtf8(Types)
                              << QList<QStringList>{{"1", "在库", "0", "0", "0"},
                                                    {"2", "领用", "0", "0", "0"},
                                                    {"3", "核销", "0", "0", "0"},
                                                    {"", "合计", "0", "0", "0"}};
    // The status rows stand without type columns: nothing to count them in.
    QTest::newRow("no types") << QString::fromUtf8(Books)
                              << QList<QStringList>{{"1", "在库"}, {"2", "领用"}, {"3", "核销"}, {"", "合计"}};
}

void StockStatisticsTest::countsByStatusAndType()
{
    QFETCH(QString, fixture);
    QFETCH(QList<QStringList>, grid);
    TestDatabase t(fixture);
    StockStatistics statistics(t.db());
    QCOMPARE(statistics.count(codes(statistics.types())).gridRows(QStringLiteral("合计")), grid);
}

void StockStatisticsTest::countsInOneStatementAndFailsWhole()
{
    TestDatabase t(QString::fromUtf8(Types) + QString::fromUtf8(Books));
    StockStatistics statistics(t.db());
    const QStringList typeCodes = codes(statistics.types());
    QCOMPARE(typeCodes, (QStringList{"2", "10", "FP01"}));
    // Armed for the second statement from here, the failure stays out of reach, which shows that
    // count runs no more than one.
    t.db().failStatementForTest(2);
    QCOMPARE(statistics.count(typeCodes).totals, (QList<qint64>{2, 1, 1}));
    // Arming again restarts the counting, so count's one statement fails and DbError comes out in
    // place of partial figures.
    t.db().failStatementForTest(1);
    QVERIFY_THROWS_EXCEPTION(DbError, statistics.count(typeCodes));
}

NORVANE_TEST_CLASS(StockStatisticsTest)
#include "StockStatisticsTest.moc"
