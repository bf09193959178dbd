#include "DirectIssue.h"
#include "Refusal.h"
#include "Database.h"
#include "FailingStatements.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QSqlQuery>
#include <QTest>

namespace {

// Book FP-2026-0001 of group 3, stocked in on 2026-01-05, its 50 receipts bound to
// machine TC-01, which department 02 uses. The other machines are not usable on
// 2026-01-20: STOPPED stopped that day, LATER is enabled the day after, NEW has no
// enable day and NO-DEPT no using department.
const char *const Fixture = R"sql(
INSERT INTO "票据类型" ("票据类型代号", "票据类型", "税控") VALUES ('FP01', '增值税普通发票', 1);
INSERT INTO "票据税控机" ("税控机编号", "对应票据类型", "使用单位", "启用日期", "终止日期") VALUES
    ('TC-01', 'FP01', '02', '2025-03-01', NULL),
    ('STOPPED', 'FP01', '02', '2025-03-01', '2026-01-20'),
    ('LATER', 'FP01', '02', '2026-01-21', NULL),
    ('NEW', 'FP01', '02', NULL, NULL),
    ('NO-DEPT', 'FP01', NULL, '2025-03-01', NULL);
INSERT INTO "票据入库单" ("入库单编号", "流水号", "管理人ID", "票据类型编号", "份数", "起始编号", "终止编号", "入库时间",
                          "状态", "税控机编号", "税控") VALUES
    ('FP-2026-0001', 1, 3, 'FP01', 50, '03126001', '03126050', '2026-01-05 14:20:00', '在库', 'TC-01', 1);
INSERT INTO "票据" ("入库单编号", "票据编号") VALUES
    ('FP-2026-0001', '03126001'), ('FP-2026-0001', '03126002'), ('FP-2026-0001', '03126003');
)sql";

const QDate Today(2026, 1, 20);

DirectIssue::Book book(const QString &machine = QStringLiteral("TC-01"))
{
    return {QStringLiteral("FP-2026-0001"), 3, machine, 50, QStringLiteral("03126001"), QDate(2026, 1, 5)};
}

// What an issue gave: the issue written, or the message of the refusal it threw.
struct Outcome {
    std::optional<DirectIssue::Issued> issued;
    QString refusal;
};

Outcome issuing(DirectIssue issue, const DirectIssue::Book &book)
{
    try {
        return {issue.issue(book, Today), QString()};
    } catch (const Refused &refused) {
        return {std::nullopt, refused.message()};
    }
}

QString refusalOf(const Outcome &outcome)
{
    return outcome.refusal;
}

QString status(Database &db)
{
    return db.scalar(QStringLiteral("SELECT \"状态\" FROM \"票据入库单\" WHERE \"入库单编号\" = 'FP-2026-0001'")).toString();
}

// Every receipt with every column an issue might stamp, in order.
QStringList receipts(Database &db)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT \"票据编号\", \"金额\", \"开票日期\", \"开票部门编号\", \"收款日期\","
                                         " \"作废日期\", \"核销日期\" FROM \"票据\" ORDER BY \"ID\""));
    QStringList out;
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < 7; ++i)
            row << (q.value(i).isNull() ? QStringLiteral("-") : q.value(i).toString());
        out << row.join(u'|');
    }
    return out;
}

// Nothing of an issue written: no record, no line, the book still in stock.
void checkNothingWritten(TestDatabase &t, int recordsBefore = 0)
{
    QCOMPARE(t.count(QStringLiteral("票据领用记录")), recordsBefore);
    QCOMPARE(t.count(QStringLiteral("票据领用清单")), 0);
    QCOMPARE(status(t.db()), QStringLiteral("在库"));
}

} // namespace

class DirectIssueTest : public QObject {
    Q_OBJECT
private slots:
    void texts();
    void writesOneRecordAndOneLine();
    void numbersOnTheIssueSerial_data();
    void numbersOnTheIssueSerial();
    void refusesMachineOutOfService_data();
    void refusesMachineOutOfService();
    void failureAtAnyStatementWritesNothing();
    void twoClientsIssueTheBookOnce();
    void bookTakenAsOtherThanOneRowIsRefused_data();
    void bookTakenAsOtherThanOneRowIsRefused();
};

void DirectIssueTest::texts()
{
    QCOMPARE(DirectIssue::question(), QStringLiteral("税控发票是否要立即做领用处理"));
    QCOMPARE(DirectIssue::doneMessage(), QStringLiteral("直接领用处理完成"));
}

void DirectIssueTest::writesOneRecordAndOneLine()
{
    TestDatabase t(QString::fromUtf8(Fixture));
    const QStringList receiptsBefore = receipts(t.db());
    const auto outcome = issuing(DirectIssue(t.db()), book());
    QCOMPARE(refusalOf(outcome), QString());
    const DirectIssue::Issued &issued = *outcome.issued;
    QCOMPARE(issued.number.text, QStringLiteral("PL-00000001"));
    QCOMPARE(issued.number.serial, qint64(1));
    QCOMPARE(issued.departmentCode, QStringLiteral("02"));

    QSqlQuery q = t.db().exec(QStringLiteral("SELECT * FROM \"票据领用记录\""));
    QVERIFY(q.next());
    QCOMPARE(q.value("票据领用记录编号").toString(), QStringLiteral("PL-00000001"));
    QCOMPARE(q.value("流水号").toInt(), 1);
    QCOMPARE(q.value("管理人ID").toInt(), 3);
    // Issued on the day the book came in, not on the day of the issue.
    QCOMPARE(t.db().dialect().storedDate(q.value("领用日期")), QDate(2026, 1, 5));
    QCOMPARE(q.value("领用部门代号").toString(), QStringLiteral("02"));
    QCOMPARE(q.value("领用人代号").toString(), QStringLiteral("电脑自动"));
    QCOMPARE(q.value("领用数量").toInt(), 1);
    QVERIFY(q.value("领用票面金额合计").isNull());
    QVERIFY(q.value("领用时核销").isNull());
    QVERIFY(!q.next());
    q.finish();

    q = t.db().exec(QStringLiteral("SELECT * FROM \"票据领用清单\""));
    QVERIFY(q.next());
    QCOMPARE(q.value("领用记录编号").toString(), QStringLiteral("PL-00000001"));
    QCOMPARE(q.value("入库单编号").toString(), QStringLiteral("FP-2026-0001"));
    QCOMPARE(q.value("领用份数").toInt(), 50);
    QCOMPARE(q.value("起始编号").toString(), QStringLiteral("03126001")); // as entered, zeros kept
    QVERIFY(q.value("金额").isNull());
    QVERIFY(!q.next());
    q.finish();

    QCOMPARE(status(t.db()), QStringLiteral("领用"));
    QCOMPARE(receipts(t.db()), receiptsBefore);
}

void DirectIssueTest::numbersOnTheIssueSerial_data()
{
    QTest::addColumn<QString>("records");
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("serial");
    QTest::newRow("no issue yet") << QString() << "PL-00000001" << 1;
    // The serial after 9 is held by a typed number.
    QTest::newRow("next number typed already")
        << QStringLiteral("INSERT INTO \"票据领用记录\" (\"票据领用记录编号\", \"流水号\", \"领用日期\") VALUES"
                          " ('PL-00000009', 9, '2026-01-02'), ('PL-00000010', 0, '2026-01-03')")
        << "PL-00000011" << 11;
}

void DirectIssueTest::numbersOnTheIssueSerial()
{
    QFETCH(QString, records);
    QFETCH(QString, number);
    QFETCH(int, serial);
    TestDatabase t(QString::fromUtf8(Fixture) + records);
    const auto outcome = issuing(DirectIssue(t.db()), book());
    QCOMPARE(refusalOf(outcome), QString());
    QCOMPARE(outcome.issued->number.text, number);
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT \"流水号\" FROM \"票据领用记录\" WHERE \"领用人代号\" = '电脑自动'")).toInt(),
             serial);
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT \"领用记录编号\" FROM \"票据领用清单\"")).toString(), number);
}

void DirectIssueTest::refusesMachineOutOfService_data()
{
    QTest::addColumn<QString>("machine");
    QTest::newRow("stopped") << "STOPPED";
    QTest::newRow("not yet enabled") << "LATER";
    QTest::newRow("never enabled") << "NEW";
    QTest::newRow("no using department") << "NO-DEPT";
    QTest::newRow("not registered") << "TC-99";
}

void DirectIssueTest::refusesMachineOutOfService()
{
    QFETCH(QString, machine);
    TestDatabase t(QString::fromUtf8(Fixture));
    const QStringList receiptsBefore = receipts(t.db());
    QCOMPARE(refusalOf(issuing(DirectIssue(t.db()), book(machine))),
             QStringLiteral("没有设置使用单位，不能作领用处理？"));
    checkNothingWritten(t);
    QCOMPARE(receipts(t.db()), receiptsBefore);
}

void DirectIssueTest::failureAtAnyStatementWritesNothing()
{
    TestDatabase t(QString::fromUtf8(Fixture));
    DirectIssue issue(t.db());
    const int statements =
        forEachFailingStatement(t.db(), [&] { issue.issue(book(), Today); }, [&] { checkNothingWritten(t); });
    QCOMPARE(t.count(QStringLiteral("票据领用清单")), 1);
    // The using department, the book taken, the number (serial and probe), the record
    // and the line.
    QCOMPARE(statements, 1 + 1 + 2 + 1 + 1);
}

void DirectIssueTest::twoClientsIssueTheBookOnce()
{
    TestDatabase t(QString::fromUtf8(Fixture));
    auto other = t.secondClient();
    // Both windows stocked the book in view; the other one issues it first.
    QCOMPARE(refusalOf(issuing(DirectIssue(*other), book())), QString());
    QCOMPARE(refusalOf(issuing(DirectIssue(t.db()), book())),
             QStringLiteral("票据本 FP-2026-0001 已不在库，领用未完成"));
    QCOMPARE(t.count(QStringLiteral("票据领用记录")), 1);
    QCOMPARE(t.count(QStringLiteral("票据领用清单")), 1);
    QCOMPARE(status(t.db()), QStringLiteral("领用"));
}

// The book leaves stock by one row of its number: a server that holds the number twice
// (two rows) or reports no count (-1) has not confirmed it, and nothing is issued.
void DirectIssueTest::bookTakenAsOtherThanOneRowIsRefused_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("two rows") << 2;
    QTest::newRow("no count") << -1;
}

void DirectIssueTest::bookTakenAsOtherThanOneRowIsRefused()
{
    QFETCH(int, count);
    TestDatabase t(QString::fromUtf8(Fixture));
    t.db().reportChangedRowsForTest(count);
    QCOMPARE(refusalOf(issuing(DirectIssue(t.db()), book())), QStringLiteral("票据本 FP-2026-0001 已不在库，领用未完成"));
    t.db().reportChangedRowsForTest(std::nullopt);
    checkNothingWritten(t);
}

NORVANE_TEST_CLASS_ON_BOTH_PATHS(DirectIssueTest)
#include "DirectIssueTest.moc"
