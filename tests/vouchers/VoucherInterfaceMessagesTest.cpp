/*
 * Pins down the bytes exchanged with the interface program, in both directions. Outgoing, an entry
 * becomes 18 fields, each closed by its own end character, and is encoded as GBK; entries holding
 * a separator or a character outside GBK are refused with a message naming the entry and the
 * field. Incoming, reply bytes are gathered over several arrivals until they match a known reply
 * or can no longer do so. Nearly all tests on entries start from creditEntry and change only the
 * field in question.
 */
#include "InterfaceReplies.h"
#include "TestRegistry.h"
#include "VoucherInterfaceLine.h"

#include <QTest>

using namespace VoucherInterfaceMessages;

namespace {

// An income voucher's credit entry with every field filled.
VoucherInterfaceLine creditEntry()
{
    VoucherInterfaceLine l;
    // This number and the voucher number below reappear in the refusal messages.
    l.lineNumber = 3;
    l.kind = QStringLiteral("收入凭证");
    l.voucherNumber = QStringLiteral("SR-2026-0008");
    l.date = QDate(2019, 7, 5);
    // The blanks at both ends are deliberate: they must reach the message untrimmed.
    l.summary = QStringLiteral(" 收物业服务费 ");
    l.accountCode = QStringLiteral("6001.01");
    l.accountName = QStringLiteral("主营业务收入");
    // A zero side is sent as "0", not as an empty field.
    l.debit = Money();
    l.credit = *Money::parse(QStringLiteral("35.50"));
    l.departmentCode = QStringLiteral("02");
    l.departmentName = QStringLiteral("江南花园管理处");
    l.attachments = 2;
    l.externalDepartment = QStringLiteral("B02");
    l.settlementMethod = QStringLiteral("现金");
    l.settlementAccount = QStringLiteral("1001 库存现金");
    l.itemId = QStringLiteral("I7");
    // A null string still takes up its place, as an empty field with its end character.
    l.dealerId = QString();
    // Not part of the message: 41 appears nowhere in the expected bytes.
    l.sourceId = 41;
    return l;
}

QByteArray gbk(const char *text)
{
    // Dereferenced without a check, so pass only text that GBK can express.
    return *encoded(QString::fromUtf8(text));
}

} // namespace

class VoucherInterfaceMessagesTest : public QObject {
    Q_OBJECT
private slots:
    void numberFormIsTheShortestDecimal_data();
    void numberFormIsTheShortestDecimal();
    void dataMessageByteForByte();
    void settlementAccountGoesByTheCashRule_data();
    void settlementAccountGoesByTheCashRule();
    void closingAndFarewellBytes();
    void unsendableEntriesAreRefusedByName_data();
    void unsendableEntriesAreRefusedByName();
    void firstRefusalNamesTheFirstBadEntry();
    void repliesAreTakenWholeOffTheFront_data();
    void repliesAreTakenWholeOffTheFront();
};

void VoucherInterfaceMessagesTest::numberFormIsTheShortestDecimal_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("sent");
    QTest::newRow("trailing zero") << "35.50" << "35.5";
    QTest::newRow("whole") << "1200.00" << "1200";
    QTest::newRow("negative") << "-12.50" << "-12.5";
    QTest::newRow("zero") << "0" << "0";
    QTest::newRow("ten") << "10" << "10";
    // The sign and the zero before the point are both kept.
    QTest::newRow("below one") << "-0.05" << "-0.05";
    QTest::newRow("four decimals") << "0.0001" << "0.0001";
    // All digits are written out. Qt's default number format, with six significant digits, would
    // give 1.23457e+06.
    QTest::newRow("large") << "1234567.8" << "1234567.8";
}

void VoucherInterfaceMessagesTest::numberFormIsTheShortestDecimal()
{
    QFETCH(QString, amount);
    QFETCH(QString, sent);
    QCOMPARE(numberForm(*Money::parse(amount)), sent);
}

void VoucherInterfaceMessagesTest::dataMessageByteForByte()
{
    // Literals are broken after \x15 because a hex escape swallows all hex digits that follow:
    // "\x150" would be a single escape. The kind and the settlement method stand here as raw
    // bytes, so the encoder is also measured against something other than itself.
    const QByteArray expected = QByteArray("DATA\x16") + "3\x15" + QByteArray::fromHex("cad5c8ebc6bed6a4") + "\x15"
        + "SR-2026-0008\x15" "2019-07-05\x15" + gbk(" 收物业服务费 ") + "\x15" "6001.01\x15" + gbk("主营业务收入")
        + "\x15" "0\x15" "35.5\x15" "02\x15" + gbk("江南花园管理处") + "\x15" "2\x15" "B02\x15"
        + QByteArray::fromHex("cfd6bdf0") + "\x15" + gbk("1001 库存现金") + "\x15" "\x15" "I7\x15" "\x15";
    QCOMPARE(*encoded(data(creditEntry())), expected);
    // One end character for each field, empty ones included, so the receiver can count on fixed
    // positions.
    QCOMPARE(data(creditEntry()).count(FieldEnd), 18);
}

void VoucherInterfaceMessagesTest::settlementAccountGoesByTheCashRule_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("cashField");
    QTest::addColumn<QString>("bankField");
    QTest::newRow("cash") << "现金" << "1001 库存现金" << "";
    QTest::newRow("bank") << "银行" << "" << "1001 库存现金";
    QTest::newRow("none") << "" << "" << "1001 库存现金";
    // The comparison is exact: one trailing blank makes the method count as not cash.
    QTest::newRow("cash with a blank") << "现金 " << "" << "1001 库存现金";
}

void VoucherInterfaceMessagesTest::settlementAccountGoesByTheCashRule()
{
    QFETCH(QString, method);
    QFETCH(QString, cashField);
    QFETCH(QString, bankField);
    VoucherInterfaceLine l = creditEntry();
    l.settlementMethod = method;
    const QList<QString> fields = l.fields();
    // Position 13 is the method; 14 and 15 are the cash and the bank field, of which just one
    // holds the account.
    QCOMPARE(fields.at(13), method);
    QCOMPARE(fields.at(14), cashField);
    QCOMPARE(fields.at(15), bankField);
}

void VoucherInterfaceMessagesTest::closingAndFarewellBytes()
{
    // Zero totals are sent as two "0" fields, while the farewell is a keyword with no fields at
    // all.
    QCOMPARE(*encoded(closing(Money(), Money())), QByteArray("CHKJD\x16" "0\x15" "0\x15"));
    QCOMPARE(*encoded(farewell()), QByteArray("Bye\x16"));
}

void VoucherInterfaceMessagesTest::unsendableEntriesAreRefusedByName_data()
{
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("dealer");
    QTest::addColumn<QString>("refusal");
    const QString summaryRefused = QStringLiteral("第 3 条凭证(SR-2026-0008)的摘要含有接口程序不能接收的字符,请修改后再上传!");
    // Inside a text this character would end the field early and shift all later fields by one.
    QTest::newRow("field end") << QStringLiteral("收费\x15") << "" << summaryRefused;
    QTest::newRow("keyword end") << QStringLiteral("\x16收费") << "" << summaryRefused;
    QTest::newRow("outside GBK") << QStringLiteral("收费 \U0001F600") << "" << summaryRefused;
    // The summary is fine here and only the last field is bad, so the check has to run through to
    // the end of the entry.
    QTest::newRow("last field") << QStringLiteral("收费") << QStringLiteral("D\x15")
                                << QStringLiteral("第 3 条凭证(SR-2026-0008)的dealerid含有接口程序不能接收的字符,请修改后再上传!");
    // The middle dot and the full-width brackets exist in GBK and pass. The null string stands for
    // no refusal.
    QTest::newRow("sendable") << QStringLiteral("收费·物业（A座）") << "" << QString();
}

void VoucherInterfaceMessagesTest::unsendableEntriesAreRefusedByName()
{
    QFETCH(QString, summary);
    QFETCH(QString, dealer);
    QFETCH(QString, refusal);
    VoucherInterfaceLine l = creditEntry();
    l.summary = summary;
    l.dealerId = dealer;
    // Qualified because the local variable refusal hides the function of that name. A missing
    // refusal becomes an empty string, which equals the null one in the data.
    QCOMPARE(VoucherInterfaceMessages::refusal(l).value_or(QString()), refusal);
}

void VoucherInterfaceMessagesTest::firstRefusalNamesTheFirstBadEntry()
{
    QList<VoucherInterfaceLine> lines{creditEntry(), creditEntry(), creditEntry()};
    // The copies get the numbers 1 to 3, so the message can show which entry was meant.
    for (int i = 0; i < lines.size(); ++i)
        lines[i].lineNumber = i + 1;
    QVERIFY(!firstRefusal(lines));
    // Entries 2 and 3 both turn bad, in different fields, so the expected text can only come from
    // entry 2.
    lines[1].accountName = QStringLiteral("收入\x16");
    lines[2].summary = QStringLiteral("收入\x16");
    QCOMPARE(firstRefusal(lines).value_or(QString()),
             QStringLiteral("第 2 条凭证(SR-2026-0008)的科目名称含有接口程序不能接收的字符,请修改后再上传!"));
}

void VoucherInterfaceMessagesTest::repliesAreTakenWholeOffTheFront_data()
{
    QTest::addColumn<QList<QByteArray>>("arrivals");
    QTest::addColumn<QString>("outcome"); // of the last arrival
    // Six bytes, two for each of the three characters; the cuts below count in these bytes.
    const QByteArray received = QByteArray::fromHex("d2d1bdd3cad5");
    QTest::newRow("whole") << QList<QByteArray>{received} << "reply 已接收";
    // Three bytes end halfway through the second character, so partial input cannot be decoded
    // piece by piece.
    QTest::newRow("split in the middle of a character")
        << QList<QByteArray>{received.left(3), received.mid(3)} << "reply 已接收";
    QTest::newRow("first part only") << QList<QByteArray>{received.left(4)} << "waiting";
    QTest::newRow("every byte apart") << QList<QByteArray>{received.left(1), received.mid(1, 1), received.mid(2, 2),
                                                            received.mid(4)}
                                      << "reply 已接收";
    // Only the first reply is reported; the second shows as the note that more bytes followed it.
    QTest::newRow("two joined") << QList<QByteArray>{received + gbk("已保存")} << "reply 已接收 and more";
    QTest::newRow("reply and a stray byte") << QList<QByteArray>{gbk("保存失败") + "\n"} << "reply 保存失败 and more";
    // Shares its first character with the reply 已接收 and parts from it at the second.
    QTest::newRow("garbled") << QList<QByteArray>{gbk("已收到")} << "garbled";
    QTest::newRow("utf-8 instead of GBK") << QList<QByteArray>{QStringLiteral("已接收").toUtf8()} << "garbled";
    // Four bytes are too few for a whole reply, but no known reply begins like this, so waiting on
    // would be pointless.
    QTest::newRow("garbled after a good start") << QList<QByteArray>{received.left(2), "xx"} << "garbled";
    QTest::newRow("each final reply") << QList<QByteArray>{gbk("金额不一致")} << "reply 金额不一致";
}

void VoucherInterfaceMessagesTest::repliesAreTakenWholeOffTheFront()
{
    QFETCH(QList<QByteArray>, arrivals);
    QFETCH(QString, outcome);
    // One reader for all arrivals, since it keeps the unfinished bytes between calls. Only the
    // result of the last call is judged.
    InterfaceReplies replies;
    InterfaceReplies::Read read;
    for (const QByteArray &bytes : arrivals)
        read = replies.take(bytes);
    QString got;
    switch (read.kind) {
    case InterfaceReplies::Read::Kind::Waiting:
        got = QStringLiteral("waiting");
        break;
    case InterfaceReplies::Read::Kind::Garbled:
        got = QStringLiteral("garbled");
        break;
    case InterfaceReplies::Read::Kind::Reply:
        // The expected texts are built from the reply and the flag for bytes after it, so one
        // string column covers all three outcomes.
        got = QStringLiteral("reply ") + replyText(read.reply) + (read.more ? QStringLiteral(" and more") : QString());
        break;
    }
    QCOMPARE(got, outcome);
    // Whatever happened, the buffer starts afresh: a whole reply now reads whole.
    if (read.kind != InterfaceReplies::Read::Kind::Waiting)
        QCOMPARE(replies.take(gbk("已保存")).reply, Reply::Saved);
}

NORVANE_TEST_CLASS(VoucherInterfaceMessagesTest)
#include "VoucherInterfaceMessagesTest.moc"
