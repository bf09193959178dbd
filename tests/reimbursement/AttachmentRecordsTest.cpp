/*
 * Checks how attachment records are loaded, validated, added, changed and removed, against a test
 * database. Validation is tried directly and again through the save, so that both refuse with the
 * same message. A refused save throws Refused, which refusalOf() turns into a text that can be
 * compared with the expected one. For adding and removing, the statements are also made to fail
 * one after another, to show that a record and its stored files are written or deleted together.
 */
#include "AttachmentRecords.h"
#include "Database.h"
#include "FailingStatements.h"
#include "LoginContext.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QSqlQuery>
#include <QTest>

#include <functional>

namespace {

// The message of the refused save, empty when it went through.
QString refusalOf(const std::function<void()> &save)
{
    // Just Refused is caught. Another exception, such as a database error, goes on to the test and
    // is not mistaken for a refusal.
    try {
        save();
    } catch (const Refused &refused) {
        return refused.message();
    }
    return QString();
}

// Line 7 has two records, line 8 one; record 2 has a stored file.
const char *const Lines = R"(
INSERT INTO "报销附件" ("ID", "报销单明细ID", "附件类型", "金额", "附件数量", "票据编号", "采购单编号")
VALUES (1, 7, '发票', 12.5, 2, 'F-1', NULL), (2, 7, NULL, NULL, NULL, NULL, 'CG-9'), (3, 8, '收据', 30, 1, NULL, NULL);
INSERT INTO "报销附件图片" ("ID", "附件ID", "后缀", "J图片") VALUES (1, 2, 'pdf', X'255044462D');
)";

// Fills in what a save requires. The other texts stay null, which is stored as NULL and not as an
// empty text.
AttachmentInput typed(const QString &amount, const QString &sheets)
{
    AttachmentInput in;
    in.type = QStringLiteral("发票");
    in.amount = amount;
    in.sheets = sheets;
    return in;
}

LoginContext clerk()
{
    LoginContext ctx;
    // This number is expected in the CzyDH column of a saved record.
    ctx.gUserNo = QStringLiteral("1003");
    return ctx;
}

} // namespace

class AttachmentRecordsTest : public QObject {
    Q_OBJECT
private slots:
    void loadsTheRecordsOfOneLine();
    void checks_data();
    void checks();
    void textsLongerThanTheirColumnsAreRefused_data();
    void textsLongerThanTheirColumnsAreRefused();
    void addWritesTheTypedColumns();
    void addStoresTheFilesWithTheRecordOrNothing();
    void changeRewritesTheRecordInPlace();
    void changeOfARecordGoneMeanwhileIsRefused();
    void removeTakesTheFilesAlongOrNothing();
};

void AttachmentRecordsTest::loadsTheRecordsOfOneLine()
{
    TestDatabase t(QString::fromUtf8(Lines));
    const LoginContext ctx = clerk();
    const auto records = AttachmentRecords(t.db(), ctx).records(7);
    QCOMPARE(records.size(), 2);
    QCOMPARE(records[0].id, 1);
    QCOMPARE(records[0].amountText(), QStringLiteral("12.50"));
    QCOMPARE(records[0].sheets, QStringLiteral("2"));
    // A missing amount shows as an empty text, not as 0.00, while 12.5 above is filled up to two
    // decimals.
    QCOMPARE(records[1].amountText(), QString());
    QCOMPARE(records[1].type, QString());
    QCOMPARE(records[1].purchaseOrder, QStringLiteral("CG-9"));
}

void AttachmentRecordsTest::checks_data()
{
    QTest::addColumn<bool>("onMove");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("sheets");
    QTest::addColumn<QString>("refusal");

    const QString noAmount = QStringLiteral("必须输入金额");
    QTest::newRow("amount empty") << false << "" << "1" << noAmount;
    QTest::newRow("amount 0") << false << "0" << "1" << noAmount;
    QTest::newRow("amount 0.00") << false << "0.00" << "1" << noAmount;
    // Text without a leading number counts as no amount, the same as 0. The next row starts with
    // 12 and therefore gets the other message.
    QTest::newRow("amount not a number") << false << "abc" << "1" << noAmount;
    QTest::newRow("amount 12 and letters") << false << "12abc" << "1" << QStringLiteral("金额必须是数字");
    QTest::newRow("sheets not whole") << false << "12" << "1.5" << QStringLiteral("票据数量必须是整数");
    QTest::newRow("sheets empty saved as 0") << false << "12" << "" << "";
    QTest::newRow("amount with decimals") << false << " 12.50 " << "3" << "";
    // Moving on is stricter than saving: an empty sheet count is saved as 0 but holds up a move.
    // The amount is checked before the sheets.
    QTest::newRow("move: sheets empty") << true << "12" << "" << QStringLiteral("必须输入票据张数");
    QTest::newRow("move: sheets 0") << true << "12" << "0" << QStringLiteral("必须输入票据张数");
    QTest::newRow("move: amount first") << true << "" << "" << noAmount;
    QTest::newRow("move: save's checks too") << true << "12" << "1.5" << QStringLiteral("票据数量必须是整数");
    QTest::newRow("move: passes") << true << "12" << "2" << "";
}

void AttachmentRecordsTest::checks()
{
    QFETCH(bool, onMove);
    QFETCH(QString, amount);
    QFETCH(QString, sheets);
    QFETCH(QString, refusal);

    const AttachmentInput in = typed(amount, sheets);
    const auto found = onMove ? AttachmentRecords::checkBeforeMove(in) : AttachmentRecords::checkSave(in);
    // No refusal becomes a default one with an empty message, so an empty expectation in the table
    // means accepted.
    QCOMPARE(found.value_or(Refusal{}).message, refusal);
    // The rows for a move stop here, because add() follows the rules of checkSave().
    if (onMove)
        return;
    // The save itself refuses the same and writes nothing then.
    TestDatabase t;
    const LoginContext ctx = clerk();
    QCOMPARE(refusalOf([&] { AttachmentRecords(t.db(), ctx).add(7, in); }), refusal);
    // The database starts without attachments, so the count is 1 after an accepted save and 0
    // after a refused one.
    QCOMPARE(t.count(QStringLiteral("报销附件")), refusal.isEmpty() ? 1 : 0);
}

void AttachmentRecordsTest::textsLongerThanTheirColumnsAreRefused_data()
{
    QTest::addColumn<int>("field"); // 0 附件类型, 1 票据编号, 2 签报号, 3 合同编号, 4 备注
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("refusal"); // empty: saved
    const QString fiftyOne = QStringLiteral("A").repeated(51);
    // One character over the limit. The Chinese text takes three bytes a character in UTF-8, yet
    // the message says 51, so characters are counted.
    QTest::newRow("type") << 0 << QStringLiteral("类").repeated(51) << "附件类型不能超过50个字符（现有51个）";
    QTest::newRow("bill number") << 1 << fiftyOne << "票据编号不能超过50个字符（现有51个）";
    QTest::newRow("file number") << 2 << fiftyOne << "文件号不能超过50个字符（现有51个）";
    QTest::newRow("contract number") << 3 << fiftyOne << "合同编号不能超过50个字符（现有51个）";
    QTest::newRow("remark") << 4 << QStringLiteral("备").repeated(501) << "备注不能超过500个字符（现有501个）";
    // 2 + 50 + 1 = 53 characters are typed, but the length is taken after trimming, so the 50 that
    // remain just fit.
    QTest::newRow("blanks around are not stored") << 3 << QStringLiteral("  ") + fiftyOne.left(50) + QStringLiteral(" ")
                                                  << "";
}

void AttachmentRecordsTest::textsLongerThanTheirColumnsAreRefused()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, refusal);
    AttachmentInput in = typed(QStringLiteral("12"), QStringLiteral("1"));
    // The order must follow the field numbers of the data table, since the number is used as the
    // index.
    QString *fields[] = {&in.type, &in.billNumber, &in.fileNumber, &in.contractNumber, &in.remark};
    *fields[field] = text;
    TestDatabase t(QString::fromUtf8(Lines));
    const LoginContext ctx = clerk();
    AttachmentRecords records(t.db(), ctx);
    QCOMPARE(refusalOf([&] { records.add(8, in); }), refusal);
    QCOMPARE(refusalOf([&] { records.change(1, in); }), refusal);
    QCOMPARE(records.records(8).size(), refusal.isEmpty() ? 2 : 1);
    const AttachmentRecord first = *records.record(1);
    // The one accepted row fills the contract number, so that is the field to compare, without the
    // outer blanks.
    if (refusal.isEmpty())
        QCOMPARE(first.contractNumber, text.trimmed());
    else
        QCOMPARE(first.billNumber, QStringLiteral("F-1")); // unchanged
}

void AttachmentRecordsTest::addWritesTheTypedColumns()
{
    TestDatabase t;
    const LoginContext ctx = clerk();
    AttachmentInput in;
    in.type = QStringLiteral(" 合同 ");
    in.amount = QStringLiteral("1260.5");
    in.sheets = QString();
    in.billNumber = QStringLiteral("   ");
    in.fileNumber = QString();
    in.contractNumber = QStringLiteral("HT-1");
    // One second of slack, so that a time stored with less precision than the clock does not seem
    // to lie before the start.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const AttachmentRecord saved = AttachmentRecords(t.db(), ctx).add(42, in);
    QVERIFY(saved.id > 0);
    // A sheet count left out comes back as 0 in the returned record, and the row read below holds
    // 0 as well.
    QCOMPARE(saved.sheets, QStringLiteral("0"));

    QSqlQuery q = t.db().exec(QStringLiteral(
        R"(SELECT "报销单明细ID", "附件类型", "金额", "附件数量", "票据编号", "签报号", "合同编号", "备注", "CzyDH", "updatedate"
           FROM "报销附件" WHERE "ID" = ?)"), {saved.id});
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 42);
    QCOMPARE(q.value(1).toString(), QStringLiteral("合同"));
    // Compared as money with two decimals, so the way the database hands back 1260.5 does not
    // matter.
    QCOMPARE(Money::fromVariant(q.value(2)).toString(2), QStringLiteral("1260.50"));
    QCOMPARE(q.value(3).toInt(), 0);
    QVERIFY(!q.value(4).isNull()); // blanks only: an empty text, not NULL
    QCOMPARE(q.value(4).toString(), QString());
    // Not typed at all gives NULL, in contrast to the bill number above.
    QVERIFY(q.value(5).isNull());
    QCOMPARE(q.value(6).toString(), QStringLiteral("HT-1"));
    QVERIFY(q.value(7).isNull());
    QCOMPARE(q.value(8).toString(), QStringLiteral("1003"));
    // The dialect turns the stored value into a date and time, so the test need not know the
    // storage format.
    const QDateTime stamped = t.db().dialect().storedDateTime(q.value(9));
    QVERIFY(stamped >= before && stamped <= QDateTime::currentDateTime());
}

void AttachmentRecordsTest::addStoresTheFilesWithTheRecordOrNothing()
{
    // One file without an icon and one with, the second with a mixed-case suffix, so that both
    // forms take part in the same save.
    const QList<NewFile> files = {{QStringLiteral("pdf"), QByteArray("%PDF-1"), {}},
                                  {QStringLiteral("Jpg"), QByteArray("picture"), QByteArray("icon")}};
    TestDatabase t;
    const LoginContext ctx = clerk();
    AttachmentRecords records(t.db(), ctx);
    AttachmentRecord saved;
    // After each failure both tables must be empty, which means the record is undone even if a
    // later file was what failed. The run that goes through leaves its result in saved for the
    // check at the end.
    const int statements = forEachFailingStatement(
        t.db(), [&] { saved = records.add(7, typed(QStringLiteral("5"), QStringLiteral("1")), files); },
        [&] {
            QCOMPARE(t.count(QStringLiteral("报销附件")), 0);
            QCOMPARE(t.count(QStringLiteral("报销附件图片")), 0);
        });
    // Pins the number of statements tried. A change to how add() writes will move it, and it also
    // proves that the failures really took place.
    QCOMPARE(statements, 4);
    QCOMPARE(t.db().scalar(QStringLiteral(R"(SELECT COUNT(*) FROM "报销附件图片" WHERE "附件ID" = ?)"), {saved.id})
                 .toInt(),
             2);
}

void AttachmentRecordsTest::changeRewritesTheRecordInPlace()
{
    TestDatabase t(QString::fromUtf8(Lines));
    const LoginContext ctx = clerk();
    AttachmentInput in = typed(QStringLiteral("99"), QStringLiteral("4"));
    in.billNumber = QStringLiteral("F-2");
    const AttachmentRecord saved = AttachmentRecords(t.db(), ctx).change(1, in);
    // The id, the line and the number of records stay the same: the row is updated, not deleted
    // and added again.
    QCOMPARE(saved.id, 1);
    QCOMPARE(saved.amountText(), QStringLiteral("99.00"));
    QCOMPARE(saved.billNumber, QStringLiteral("F-2"));
    QCOMPARE(t.db().scalar(QStringLiteral(R"(SELECT "报销单明细ID" FROM "报销附件" WHERE "ID" = 1)")).toInt(), 7);
    QCOMPARE(t.count(QStringLiteral("报销附件")), 3);
}

void AttachmentRecordsTest::changeOfARecordGoneMeanwhileIsRefused()
{
    TestDatabase t(QString::fromUtf8(Lines));
    const LoginContext ctx = clerk();
    // No record has id 99. The change is refused and does not turn into an insert, so the count
    // stays at 3.
    QCOMPARE(refusalOf([&] { AttachmentRecords(t.db(), ctx).change(99, typed(QStringLiteral("5"), QStringLiteral("1"))); }),
             QStringLiteral("该附件已被删除，不能保存。"));
    QCOMPARE(t.count(QStringLiteral("报销附件")), 3);
}

void AttachmentRecordsTest::removeTakesTheFilesAlongOrNothing()
{
    TestDatabase t(QString::fromUtf8(Lines));
    const LoginContext ctx = clerk();
    // Record 2 is used because it has a stored file. If either of the two statements fails, all 3
    // records and the file must still be there.
    const int statements = forEachFailingStatement(
        t.db(), [&] { AttachmentRecords(t.db(), ctx).remove(2); },
        [&] {
            QCOMPARE(t.count(QStringLiteral("报销附件")), 3);
            QCOMPARE(t.count(QStringLiteral("报销附件图片")), 1);
        });
    QCOMPARE(statements, 2);
    QCOMPARE(t.count(QStringLiteral("报销附件")), 2);
    // The file goes with its record, so no picture row is left pointing to a missing attachment.
    QCOMPARE(t.count(QStringLiteral("报销附件图片")), 0);
}

NORVANE_TEST_CLASS_ON_BOTH_PATHS(AttachmentRecordsTest)

#include "AttachmentRecordsTest.moc"
