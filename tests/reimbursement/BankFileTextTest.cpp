/*
 * Checks that text a bank file cannot hold, such as the field separator, control characters or
 * characters outside GBK, is refused at two points: when PaymentConfirmation::confirm() takes the
 * forms, and again when BankFiles::file() builds the file from a stored sheet. The forms given to
 * confirm() are built in memory while file() reads database rows, so the tests change the two
 * sources separately. A sheet comes from confirm() or from rows inserted directly, and its number
 * leads file() to its lines.
 */
#include "BankFiles.h"
#include "Database.h"
#include "FormFixture.h"
#include "PaymentConfirmation.h"
#include "QueryRows.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QStringDecoder>
#include <QTest>

Q_DECLARE_METATYPE(PaymentMethod)

namespace {

const QDateTime Now(QDate(2026, 12, 27), QTime(15, 20, 5));

// Two payable forms of one department, paid by the method.
QString twoForms(PaymentMethod method)
{
    const QString how = ReimbursementForm::methodValue(method);
    return QStringLiteral(R"(INSERT INTO "职能部门new" ("职能部门编号", "职能部门名称", "帐号") VALUES ('02', '江南花园管理处', '31001234567890');)")
        + FormFixture::payable(1, "BX01", "'V01'", "1", "日常报销", how)
        + FormFixture::payable(2, "BX02", "'V02'", "2", "日常报销", how)
        + QStringLiteral(R"(UPDATE "报销单表" SET "部门代号" = '02';)");
}

// A form as confirm() receives it, with writable text in every field set here. The ID, number and
// voucher have to match a row of twoForms(), because a successful payment is recorded on that row.
PayableForm listed(qint64 id, const QString &number, const QString &voucher)
{
    PayableForm f;
    f.id = id;
    f.number = number;
    f.voucherNumber = voucher;
    f.amount = Money::fromYuan(100);
    f.department = QStringLiteral("江南花园管理处");
    f.departmentAccount = QStringLiteral("31001234567890");
    f.claimant = QStringLiteral("王芳");
    f.cardBank = QStringLiteral("工商银行");
    f.cardNumber = QStringLiteral("6222020200011234");
    f.payee = QStringLiteral("华东物业设备公司");
    f.payeeBank = QStringLiteral("建设银行徐汇支行");
    f.payeeAccount = QStringLiteral("31001520300050012345");
    return f;
}

// The form's text a refusal names by the caption; none for a text no form holds.
QString *formText(PayableForm &f, const QString &caption)
{
    static const QHash<QString, QString PayableForm::*> fields = {
        {QStringLiteral("报销人"), &PayableForm::claimant},      {QStringLiteral("银行卡号"), &PayableForm::cardNumber},
        {QStringLiteral("对方单位名称"), &PayableForm::payee},    {QStringLiteral("对方银行"), &PayableForm::payeeBank},
        {QStringLiteral("对方帐号"), &PayableForm::payeeAccount}, {QStringLiteral("部门名称"), &PayableForm::department},
        {QStringLiteral("部门帐号"), &PayableForm::departmentAccount}};
    // The pointer leads into f and is valid only as long as f is. contains() comes first because
    // value() gives a null member pointer for an unknown caption, which must not be applied to f.
    return fields.contains(caption) ? &(f.*fields.value(caption)) : nullptr;
}

PaymentConfirmation::Input input(PaymentMethod method, QList<PayableForm> forms)
{
    return {method, QDateTime(QDate(2026, 12, 20), QTime(9, 30)), Now, QStringLiteral("李明"), std::move(forms)};
}

// One snapshot of the payment columns of all forms in ID order; comparing it before and after
// shows whether a refused payment left a trace.
QStringList payments(Database &db)
{
    return queryRows(db, QStringLiteral(R"(SELECT "报销单ID", "报销支付单编号", "财务支付确认日期" FROM "报销单表" ORDER BY "报销单ID")"),
                     3);
}

BankFiles::File fileOf(Database &db, const QString &sheet, PaymentMethod method)
{
    return BankFiles(db).file(sheet, method, QStringLiteral("20261227"));
}

// Why the sheet gives no file; empty when it gives one.
QString refusalOf(Database &db, const QString &sheet, PaymentMethod method)
{
    try {
        fileOf(db, sheet, method);
    } catch (const Refused &refused) {
        return refused.message();
    }
    return QString();
}

// Takes the character apart from the text because fromUtf16() stops at the first NUL: a NUL inside
// the literal would cut the text there. With 6222, QChar(0) and 0001 the result has all 9
// characters.
QString withChar(const char16_t *before, QChar c, const char16_t *after)
{
    return QString::fromUtf16(before) + c + QString::fromUtf16(after);
}

} // namespace

class BankFileTextTest : public QObject {
    Q_OBJECT
private slots:
    void unwritableTextRefusesThePaymentAndTheFile_data();
    void unwritableTextRefusesThePaymentAndTheFile();
    void chequeLineWithoutAFormIsNamedByItsPlace();
    void lookAlikesOfTheSeparatorAreWritten();
};

// The caption is the name a refusal shows, the column the place where the stored value lives, and
// they differ by method: 卡号 holds the card number for cash but the payee's account for online
// payments.
void BankFileTextTest::unwritableTextRefusesThePaymentAndTheFile_data()
{
    QTest::addColumn<PaymentMethod>("method");
    QTest::addColumn<QString>("caption"); // the field the refusal names
    QTest::addColumn<QString>("column");  // where a stored sheet holds it
    QTest::addColumn<QString>("text");
    const auto row = [](const char *name, PaymentMethod method, const char *caption, const char *column,
                        const QString &text) {
        QTest::newRow(name) << method << QString::fromUtf8(caption) << QString::fromUtf8(column) << text;
    };
    using enum PaymentMethod;
    row("cash name shifting the fields", Cash, "报销人", "姓名", QStringLiteral("张三|9999.00|6222000000000000|李四"));
    // Written as it stands, the name would end its line after 张三, and the rest would read as a
    // second payment line with all six fields.
    row("cash name adding a line", Cash, "报销人", "姓名",
        QStringLiteral("张三\r\n9999.00|31001234567890|6222000000000000|李四|上海分行|GRHH00310"));
    row("cash name with a next-line control", Cash, "报销人", "姓名", withChar(u"张三", QChar(0x85), u""));
    row("cash card with a NUL", Cash, "银行卡号", "卡号", withChar(u"6222", QChar(0), u"0001"));
    row("cash card with an emoji", Cash, "银行卡号", "卡号", QStringLiteral("6222😀0001"));
    row("cash department account with the separator", Cash, "部门帐号", "帐号", QStringLiteral("3100|1234"));
    row("online department name with a line separator", Online, "部门名称", "职能部门名称",
        withChar(u"江南花园", QChar(0x2028), u"管理处"));
    row("online department account with DEL", Online, "部门帐号", "帐号", withChar(u"3100", QChar(0x7F), u"1234"));
    row("online account with a tab", Online, "对方帐号", "卡号", QStringLiteral("755\t001"));
    row("online payee with a line feed", Online, "对方单位名称", "单位", QStringLiteral("东方建材\n有限公司"));
    row("online bank outside GBK", Online, "对方银行", "银行", QStringLiteral("招商银行한국"));
    row("cheque payee with a carriage return", Cheque, "对方单位名称", "单位", QStringLiteral("东方建材\r有限公司"));
    row("cheque payee outside GBK", Cheque, "对方单位名称", "单位", QStringLiteral("东方建材🏢"));
    // The purpose is not among the texts formText() knows, so this row skips the payment half and
    // tests only the stored sheet.
    row("cheque purpose with a line feed", Cheque, "用途", "用途", QStringLiteral("材料款\n1500.00"));
}

void BankFileTextTest::unwritableTextRefusesThePaymentAndTheFile()
{
    QFETCH(PaymentMethod, method);
    QFETCH(QString, caption);
    QFETCH(QString, column);
    QFETCH(QString, text);
    TestDatabase t(twoForms(method));
    const QList<PayableForm> ordinary{listed(1, "BX01", "V01"), listed(2, "BX02", "V02")};
    const QStringList unpaid = payments(t.db());

    // A form holding the text refuses the whole payment, the other form with it.
    QList<PayableForm> forms = ordinary;
    if (QString *held = formText(forms[0], caption)) {
        *held = text;
        try {
            PaymentConfirmation::confirm(t.db(), input(method, forms));
            QFAIL("the payment was not refused");
        } catch (const Refused &refused) {
            QCOMPARE(refused.message(), QStringLiteral("报销单BX01的%1含有银行文件不能写入的字符，请修改后再支付").arg(caption));
        }
        QCOMPARE(t.count(QStringLiteral("报销支付确认单")), 0);
        QCOMPARE(t.count(QStringLiteral("报销支付确认清单")), 0);
        QCOMPARE(payments(t.db()), unpaid);
    }

    // A sheet stored earlier, its number the first (the refusal took none), whose line
    // or department has come to hold the text since.
    const QString sheet = PaymentConfirmation::confirm(t.db(), input(method, ordinary)).sheetNumber;
    QCOMPARE(sheet, ReimbursementForm::sheetMethod(method) + QStringLiteral("-2026-00001"));
    // The sheet gives a file at first, so the refusal below can come only from the text put in
    // next.
    QCOMPARE(refusalOf(t.db(), sheet, method), QString());
    // Department name and account are read from the department's row when the file is built; the
    // other texts come from the sheet's own lines. The department row serves both forms, and the
    // refusal still names BX01, the first.
    if (column == u"帐号" || column == u"职能部门名称")
        t.db().exec(QStringLiteral(R"(UPDATE "职能部门new" SET "%1" = ?)").arg(column), {text});
    else
        t.db().exec(QStringLiteral(R"(UPDATE "报销支付确认清单" SET "%1" = ? WHERE "凭证编号" = 'V01')").arg(column), {text});
    QCOMPARE(refusalOf(t.db(), sheet, method),
             QStringLiteral("支付确认单%1中报销单BX01的%2含有银行文件不能写入的字符，未生成文件").arg(sheet, caption));
}

// The second line has no voucher number and so leads to no form whose number could be named. The
// message counts lines from 1 instead, which makes this one number 2.
void BankFileTextTest::chequeLineWithoutAFormIsNamedByItsPlace()
{
    TestDatabase t(QStringLiteral(R"(
INSERT INTO "报销支付确认清单" ("报销支付单编号", "凭证编号", "单位", "金额") VALUES
    ('支票-2026-00001', 'V01', '东方建材有限公司', 10), ('支票-2026-00001', NULL, '申城保洁|公司', 20);
)"));
    QCOMPARE(refusalOf(t.db(), QStringLiteral("支票-2026-00001"), PaymentMethod::Cheque),
             QStringLiteral("支付确认单支票-2026-00001中第2条明细的对方单位名称含有银行文件不能写入的字符，未生成文件"));
}

void BankFileTextTest::lookAlikesOfTheSeparatorAreWritten()
{
    // A full-width bar, an ideographic space and the yuan sign are text GBK holds.
    TestDatabase t(twoForms(PaymentMethod::Cash));
    PayableForm form = listed(1, "BX01", "V01");
    form.claimant = QStringLiteral("张三｜李四　￥");
    const QString sheet = PaymentConfirmation::confirm(t.db(), input(PaymentMethod::Cash, {form})).sheetNumber;
    // Decoding the bytes and comparing the whole line shows that the name was neither refused nor
    // replaced: six fields with five separators, the amount of 100 yuan as 100.00, and CR LF at
    // the end.
    QCOMPARE(QString(QStringDecoder("GBK").decode(fileOf(t.db(), sheet, PaymentMethod::Cash).bytes)),
             QStringLiteral("100.00|31001234567890|6222020200011234|张三｜李四　￥|上海分行|GRHH00310\r\n"));
}

NORVANE_TEST_CLASS(BankFileTextTest)

#include "BankFileTextTest.moc"
