/*
 * Pins the bank files byte for byte: a case fills a test database with payment sheet lines, asks
 * BankFiles for one sheet's file and compares it with text written out by hand. Expected text goes
 * through fileOf, while the produced file comes through fileOrFail, which turns a Refused into
 * bytes, so one comparison serves for a file and for a refusal. Cash and online lines find their
 * department through voucher number and form, so the rows in Company decide what those files hold.
 * Further cases check file names, stamps, sheet methods and settings.
 */
#include "BankFiles.h"
#include "Database.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QSettings>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Three departments (one without an account) and forms of four departments, one of
// them unknown; the forms are reached from the sheet lines by voucher number.
const QString Company = QStringLiteral(R"(
INSERT INTO "职能部门new" ("职能部门编号", "职能部门名称", "帐号") VALUES
    ('02', '江南花园管理处', '31001234567890'), ('03', '滨江大厦管理处', NULL), ('04', '客服中心', '31009999');
INSERT INTO "报销单表" ("报销单ID", "报销单编号", "部门代号", "凭证编号") VALUES
    (1, 'BX01', '02', 'V01'), (2, 'BX02', '02', 'V02'), (3, 'BX03', '04', 'V03'), (4, 'BX04', '03', 'V04'),
    (5, 'BX05', '99', 'V05'), (6, 'BX06', '02', 'V06'), (7, 'BX07', '02', 'V07');
)");

// A cash sheet and an online sheet of one line each.
const QString OneCashOneOnlineSheet = QStringLiteral(R"(
INSERT INTO "报销支付确认清单" ("报销支付单编号", "凭证编号", "银行", "卡号", "姓名", "单位", "金额") VALUES
    ('现金-2026-00001', 'V01', '工商银行', '6222001', '张三', NULL, 10),
    ('网上银行-2026-00001', 'V02', '招商银行', '755001', NULL, '东方建材有限公司', 10);
)");

QByteArray gbk(const QString &text)
{
    // The codec is looked up by name because GBK is not among the encodings QStringConverter has
    // built in; the Qt build has to provide it or the expected bytes cannot be made.
    QStringEncoder encoder("GBK");
    return encoder.encode(text);
}

// The expected file: each line in GBK, ended by CR LF.
QByteArray fileOf(const QStringList &lines)
{
    QByteArray bytes;
    // The last line gets its CR LF too, and an empty string in the list becomes a bare CR LF,
    // which is how the cheque list's blank line is written.
    for (const QString &line : lines)
        bytes += gbk(line) + "\r\n";
    return bytes;
}

// A blank is one byte in GBK, so sp(n) moves a ruled row on by exactly n columns.
QString sp(int blanks)
{
    return QString(blanks, u' ');
}

const QString Rule(125, u'-');

// The sheet's file; a refusal comes back as the file's text, so the comparison that
// follows fails showing it.
BankFiles::File fileOrFail(const BankFiles &files, const QString &sheet, PaymentMethod method)
{
    try {
        // The stamp is a fixed value because callers of this helper compare the bytes;
        // stampsAreTheGivenMoments calls file itself to check the name.
        return files.file(sheet, method, QStringLiteral("20261227"));
    } catch (const Refused &refused) {
        // The text is UTF-8, not GBK, so a test that expects a refusal must compare with toUtf8()
        // and not with fileOf. The ASCII prefix lets a test ask for a refusal with startsWith
        // alone. Exceptions other than Refused pass through and fail the test.
        return {QString(), (QStringLiteral("refused: ") + refused.message()).toUtf8()};
    }
}

} // namespace

// Qt Test runs the private slots as test functions and takes a slot ending in _data as the row
// source of the slot with the same name before the suffix. Renaming one of a pair without the
// other cuts the test off from its rows.
class BankFilesTest : public QObject {
    Q_OBJECT
private slots:
    void cashFileSumsTheLinesOfOneCardAndAccount();
    void onlineFileGivesFenAndOneLinePerPayeeAndDepartment();
    void onlyOnlineLinesSplitByDepartmentName();
    void onlineAmountsAreWholeFen_data();
    void onlineAmountsAreWholeFen();
    void chequeListIsARuledTableWithFixedColumns();
    void sheetWithoutLinesIsRefused_data();
    void sheetWithoutLinesIsRefused();
    void fileNameCarriesKindStampAndSheet_data();
    void fileNameCarriesKindStampAndSheet();
    void stampsAreTheGivenMoments();
    void sheetMethodGivesTheKind_data();
    void sheetMethodGivesTheKind();
    void bankConstantsComeFromTheSettings();
    void settingTheFileCannotTakeGivesNoFile_data();
    void settingTheFileCannotTakeGivesNoFile();
};

void BankFilesTest::cashFileSumsTheLinesOfOneCardAndAccount()
{
    // The V03 line stands between V01 and V02, so the sum 100.5 + 20.25 = 120.75 has to be found
    // across lines that are not neighbours. The 999 belongs to sheet 00002 and must not show up.
    // Expected lines follow the order in which each card and account pair first appears.
    TestDatabase t(Company + QStringLiteral(R"(
INSERT INTO "报销支付确认清单" ("报销支付单编号", "凭证编号", "银行", "卡号", "姓名", "金额") VALUES
    ('现金-2026-00001', 'V01', '工商银行', '6222001', '张三', 100.5),
    ('现金-2026-00001', 'V03', '工商银行', '6222001', '张三', 5),
    ('现金-2026-00001', 'V02', '工商银行', '6222001', '张三', 20.25),
    ('现金-2026-00001', 'V04', '建设银行', NULL, '李四', 0.5),
    ('现金-2026-00001', 'V05', '建设银行', '6227000', '王五', 80),
    ('现金-2026-00001', 'V07', '建设银行', '', NULL, 3),
    ('现金-2026-00002', 'V06', '工商银行', '6222001', '张三', 999);
)"));
    const BankFiles::File f = fileOrFail(BankFiles(t.db()), QStringLiteral("现金-2026-00001"), PaymentMethod::Cash);
    // V01 and V02: one card, one department account, summed; V03's department has another
    // account; V04's department none and no card; V05's department is unknown, so it is
    // left out; a blank card is a missing one.
    QCOMPARE(f.bytes, fileOf({
                          QStringLiteral("120.75|31001234567890|6222001|张三|上海分行|GRHH00310"),
                          QStringLiteral("5.00|31009999|6222001|张三|上海分行|GRHH00310"),
                          QStringLiteral("0.50|********************|*******************|李四|上海分行|GRHH00310"),
                          QStringLiteral("3.00|31001234567890|*******************||上海分行|GRHH00310"),
                      }));
    // EF BB BF is the UTF-8 byte order mark; at the start of a GBK file it would be read as part
    // of the first amount.
    QVERIFY(!f.bytes.startsWith("\xEF\xBB\xBF"));
}

void BankFilesTest::onlineFileGivesFenAndOneLinePerPayeeAndDepartment()
{
    // V01 and V02 share payee, card and department, so 1234.5 + 0.5 = 1235 yuan becomes 123500 fen
    // on one line, although V04 stands between them.
    TestDatabase t(Company + QStringLiteral(R"(
INSERT INTO "报销支付确认清单" ("报销支付单编号", "凭证编号", "银行", "卡号", "单位", "金额") VALUES
    ('网上银行-2026-00001', 'V01', '招商银行', '755001', '东方建材有限公司', 1234.5),
    ('网上银行-2026-00001', 'V04', '交通银行', NULL, '申城保洁公司', 1200),
    ('网上银行-2026-00001', 'V02', '招商银行', '755001', '东方建材有限公司', 0.5);
)"));
    const BankFiles::File f =
        fileOrFail(BankFiles(t.db()), QStringLiteral("网上银行-2026-00001"), PaymentMethod::Online);
    // A missing department account is filled with asterisks here as in the cash file, but a
    // missing card leaves its field empty, where the cash file would write asterisks.
    QCOMPARE(f.bytes,
             fileOf({
                 QStringLiteral("001|江南花园管理处|31001234567890|310000000|755001|东方建材有限公司||招商银行|||0|123500|01|********"),
                 QStringLiteral("001|滨江大厦管理处|********************|310000000||申城保洁公司||交通银行|||0|120000|01|********"),
             }));
}

void BankFilesTest::onlyOnlineLinesSplitByDepartmentName()
{
    // Two departments paying from one account: one cash line, two online lines.
    TestDatabase t(QStringLiteral(R"(
INSERT INTO "职能部门new" ("职能部门编号", "职能部门名称", "帐号") VALUES ('05', '甲管理处', '3100555'), ('06', '乙管理处', '3100555');
INSERT INTO "报销单表" ("报销单ID", "部门代号", "凭证编号") VALUES (1, '05', 'V01'), (2, '06', 'V02');
INSERT INTO "报销支付确认清单" ("报销支付单编号", "凭证编号", "银行", "卡号", "姓名", "单位", "金额") VALUES
    ('现金-2026-00001', 'V01', '工商银行', '6222001', '张三', NULL, 10),
    ('现金-2026-00001', 'V02', '工商银行', '6222001', '张三', NULL, 2.5),
    ('网上银行-2026-00001', 'V01', '招商银行', '755001', NULL, '东方建材有限公司', 10),
    ('网上银行-2026-00001', 'V02', '招商银行', '755001', NULL, '东方建材有限公司', 2.5);
)"));
    const BankFiles files(t.db());
    // The cash line has no department name, so 10 + 2.5 fall together into 12.50 for the shared
    // account.
    QCOMPARE(fileOrFail(files, QStringLiteral("现金-2026-00001"), PaymentMethod::Cash).bytes,
             fileOf({QStringLiteral("12.50|3100555|6222001|张三|上海分行|GRHH00310")}));
    // The online line carries the department name, so the same amounts stay apart as 1000 and 250
    // fen.
    QCOMPARE(fileOrFail(files, QStringLiteral("网上银行-2026-00001"), PaymentMethod::Online).bytes,
             fileOf({QStringLiteral("001|甲管理处|3100555|310000000|755001|东方建材有限公司||招商银行|||0|1000|01|********"),
                     QStringLiteral("001|乙管理处|3100555|310000000|755001|东方建材有限公司||招商银行|||0|250|01|********")}));
}

void BankFilesTest::onlineAmountsAreWholeFen_data()
{
    // The amount is SQL text put into the INSERT without quotes, which is why NULL can stand in
    // the same column as the numbers.
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("field");
    QTest::newRow("half a yuan") << QStringLiteral("0.5") << QStringLiteral("50");
    QTest::newRow("whole yuan") << QStringLiteral("1200") << QStringLiteral("120000");
    QTest::newRow("one decimal") << QStringLiteral("1234.5") << QStringLiteral("123450");
    // 0.005 yuan is half a fen and must come out as 1; cutting off the fraction would give 0.
    QTest::newRow("half a fen up") << QStringLiteral("0.005") << QStringLiteral("1");
    // Zero and NULL are different cases: zero is written as 0, while a missing amount leaves the
    // field empty. In both the line itself stays in the file.
    QTest::newRow("zero") << QStringLiteral("0") << QStringLiteral("0");
    QTest::newRow("no amount") << QStringLiteral("NULL") << QString();
}

void BankFilesTest::onlineAmountsAreWholeFen()
{
    QFETCH(QString, amount);
    QFETCH(QString, field);
    // The call to arg binds to the literal before the addition, so its placeholder is replaced
    // without searching Company.
    TestDatabase t(Company + QStringLiteral(R"(
INSERT INTO "报销支付确认清单" ("报销支付单编号", "凭证编号", "银行", "卡号", "单位", "金额") VALUES
    ('网上银行-2026-00001', 'V01', '招商银行', '755001', '东方建材有限公司', %1);
)").arg(amount));
    const BankFiles::File f =
        fileOrFail(BankFiles(t.db()), QStringLiteral("网上银行-2026-00001"), PaymentMethod::Online);
    QCOMPARE(f.bytes, fileOf({QStringLiteral("001|江南花园管理处|31001234567890|310000000|755001|东方建材有限公司||招商银行|||0|")
                              + field + QStringLiteral("|01|********")}));
}

void BankFilesTest::chequeListIsARuledTableWithFixedColumns()
{
    // Columns count in bytes of the code page: a Chinese character takes two.
    const QString fits = QStringLiteral("上海市浦东新区张江高科技园区物业配套服务有限公司"); // 48 bytes
    // Names made up of Chinese characters have an even number of bytes, so 48 and 50 are the
    // nearest lengths on either side of the 49 columns that lie before 用途.
    const QString tooLong = QStringLiteral("上海市浦东新区张江高科技园区物业配套服务有限总公司"); // 50 bytes
    // Company is left out on purpose of the data: the cheque list takes its rows from the sheet
    // lines, so V01 is listed without a form or department inserted here, and so are lines without
    // a voucher. The line of sheet 00004 must stay out.
    TestDatabase t(QStringLiteral(R"(
INSERT INTO "报销支付确认清单" ("报销支付单编号", "凭证编号", "单位", "用途", "金额") VALUES
    ('支票-2026-00003', 'V01', '东方建材有限公司', '材料款', 1500),
    ('支票-2026-00003', NULL, NULL, NULL, 20.5),
    ('支票-2026-00003', NULL, '%1', NULL, 3),
    ('支票-2026-00003', NULL, '%2', NULL, 4.25),
    ('支票-2026-00004', NULL, '别的支票单', NULL, 7);
)").arg(fits, tooLong));
    const BankFiles::File f = fileOrFail(BankFiles(t.db()), QStringLiteral("支票-2026-00003"), PaymentMethod::Cheque);
    // Widths add up in bytes. In the first row 16 + 33 reaches column 49, 6 + 44 reaches 99, and
    // 13 + 7 ends 1500.00 in column 119; 20.50 ends there too with 99 + 15 + 5. Lines are listed
    // one by one without summing, and a row stops after its amount with no blanks for the cheque
    // number.
    QCOMPARE(f.bytes, fileOf({
                          QStringLiteral("支票开票清单"),
                          QString(),
                          sp(79) + QStringLiteral("编号：支票-2026-00003"),
                          Rule,
                          // 单位 at 1, 用途 at 50, 金额 right-aligned in columns 100 to 121,
                          // 支票编号 at 125.
                          QStringLiteral("单位") + sp(45) + QStringLiteral("用途") + sp(46) + sp(18)
                              + QStringLiteral("金额") + sp(3) + QStringLiteral("支票编号"),
                          Rule,
                          QStringLiteral("东方建材有限公司") + sp(33) + QStringLiteral("材料款") + sp(44) + sp(13)
                              + QStringLiteral("1500.00"),
                          sp(49) + sp(50) + sp(15) + QStringLiteral("20.50"),
                          // 48 bytes end in column 48, so 用途 still starts at 50; 50 bytes
                          // reach column 50, so the rest of the row goes on below.
                          fits + sp(1) + sp(50) + sp(16) + QStringLiteral("3.00"),
                          tooLong,
                          sp(49) + sp(50) + sp(16) + QStringLiteral("4.25"),
                          Rule,
                      }));
}

void BankFilesTest::sheetWithoutLinesIsRefused_data()
{
    QTest::addColumn<PaymentMethod>("method");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("message");
    QTest::newRow("cash, no line") << PaymentMethod::Cash << QStringLiteral("现金-2026-00009")
                                   << QStringLiteral("支付确认单现金-2026-00009没有可写入的明细，未生成文件");
    // This sheet does have a line, but its voucher V05 leads to a form of department 99, which
    // Company does not list. Leaving that line out empties the file, so the refusal is the same as
    // for a sheet without lines.
    QTest::newRow("cash, form of no department")
        << PaymentMethod::Cash << QStringLiteral("现金-2026-00005")
        << QStringLiteral("支付确认单现金-2026-00005没有可写入的明细，未生成文件");
    QTest::newRow("online, no line") << PaymentMethod::Online << QStringLiteral("网上银行-2026-00009")
                                     << QStringLiteral("支付确认单网上银行-2026-00009没有可写入的明细，未生成文件");
    QTest::newRow("cheque, no line") << PaymentMethod::Cheque << QStringLiteral("支票-2026-00009")
                                     << QStringLiteral("支付确认单支票-2026-00009没有可写入的明细，未生成文件");
}

void BankFilesTest::sheetWithoutLinesIsRefused()
{
    QFETCH(PaymentMethod, method);
    QFETCH(QString, sheet);
    QFETCH(QString, message);
    // One line for sheet 00005 is the whole sheet data; the sheets numbered 00009 in the other
    // rows find nothing.
    TestDatabase t(Company + QStringLiteral(R"(
INSERT INTO "报销支付确认清单" ("报销支付单编号", "凭证编号", "卡号", "金额") VALUES ('现金-2026-00005', 'V05', '1', 8);
)"));
    QCOMPARE(fileOrFail(BankFiles(t.db()), sheet, method).bytes, (QStringLiteral("refused: ") + message).toUtf8());
}

void BankFilesTest::fileNameCarriesKindStampAndSheet_data()
{
    QTest::addColumn<PaymentMethod>("method");
    QTest::addColumn<QString>("stamp");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("name");
    QTest::newRow("cash") << PaymentMethod::Cash << QStringLiteral("20261227090503") << QStringLiteral("现金-2026-00001")
                          << QStringLiteral("现金_20261227090503_现金-2026-00001.TXT");
    // The kind in the name is not always the sheet's own method: an online sheet 网上银行 gives a file
    // named 转账.
    QTest::newRow("online") << PaymentMethod::Online << QStringLiteral("20261227")
                            << QStringLiteral("网上银行-2026-00002") << QStringLiteral("转账_20261227_网上银行-2026-00002.TXT");
    QTest::newRow("cheque") << PaymentMethod::Cheque << QStringLiteral("20261227") << QStringLiteral("支票-2026-00003")
                            << QStringLiteral("支票_20261227_支票-2026-00003.TXT");
    // Backslash, slash and colon each turn into an underscore while the dots stay, so the sheet
    // number remains a single file name with no folder part.
    QTest::newRow("no way out of the folder")
        << PaymentMethod::Cheque << QStringLiteral("20261227") << QStringLiteral("..\\..\\x/y:z")
        << QStringLiteral("支票_20261227_.._.._x_y_z.TXT");
}

void BankFilesTest::fileNameCarriesKindStampAndSheet()
{
    QFETCH(PaymentMethod, method);
    QFETCH(QString, stamp);
    QFETCH(QString, sheet);
    QFETCH(QString, name);
    // fileName is static and works from its arguments alone, so no database is needed here.
    QCOMPARE(BankFiles::fileName(method, stamp, sheet), name);
}

void BankFilesTest::stampsAreTheGivenMoments()
{
    // Hour, minute and second are padded to two digits, so 21:05:09 gives 210509 and the stamp
    // keeps its 14 digits.
    QCOMPARE(BankFiles::confirmationStamp(QDateTime(QDate(2026, 3, 7), QTime(21, 5, 9))),
             QStringLiteral("20260307210509"));
    QCOMPARE(BankFiles::sheetDateStamp(QDate(2026, 3, 7)), QStringLiteral("20260307"));

    TestDatabase t(Company + QStringLiteral(R"(
INSERT INTO "报销支付确认清单" ("报销支付单编号", "凭证编号", "单位", "金额") VALUES ('支票-2026-00001', 'V01', '甲', 1);
)"));
    // The stamp handed to file has to reach the name unchanged; the caller chooses between a
    // moment and a plain date.
    const BankFiles::File made = BankFiles(t.db()).file(QStringLiteral("支票-2026-00001"), PaymentMethod::Cheque,
                                                        QStringLiteral("20260307210509"));
    QCOMPARE(made.name, QStringLiteral("支票_20260307210509_支票-2026-00001.TXT"));
}

void BankFilesTest::sheetMethodGivesTheKind_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind"); // -1: none
    QTest::newRow("cash") << QStringLiteral("现金") << int(PaymentMethod::Cash);
    QTest::newRow("cheque") << QStringLiteral("支票") << int(PaymentMethod::Cheque);
    QTest::newRow("online") << QStringLiteral("网上银行") << int(PaymentMethod::Online);
    QTest::newRow("empty") << QString() << -1;
    // Forms and sheets spell their methods differently: a sheet says 支票, and the form's longer
    // text must not be taken for it.
    QTest::newRow("a form's method") << QStringLiteral("银行--支票") << -1;
}

void BankFilesTest::sheetMethodGivesTheKind()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    const std::optional<PaymentMethod> method = BankFiles::methodOfSheet(text);
    // The kinds travel as int so that -1 can stand for an empty optional in the same column.
    QCOMPARE(method ? int(*method) : -1, kind);
}

void BankFilesTest::bankConstantsComeFromTheSettings()
{
    QTemporaryDir dir;
    // The settings live in a temporary folder, apart from those of the machine. dir is declared
    // before store so that it outlives it: QSettings may still write to its file when it is
    // destroyed.
    QSettings store(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    store.setValue(QStringLiteral("BankFile/CashBranch"), QStringLiteral("北京分行"));
    store.setValue(QStringLiteral("BankFile/CashCode"), QStringLiteral("GRHH00100"));
    store.setValue(QStringLiteral("BankFile/OnlineBankCode"), QStringLiteral("110000000"));
    store.setValue(QStringLiteral("BankFile/OnlineField11"), QStringLiteral("1"));
    store.setValue(QStringLiteral("BankFile/OnlineField13"), QStringLiteral("02"));
    store.setValue(QStringLiteral("BankFile/OnlineField14"), QStringLiteral("########"));
    TestDatabase t(Company + OneCashOneOnlineSheet);
    const BankFiles files(t.db(), BankFileSettings::read(store));
    QCOMPARE(fileOrFail(files, QStringLiteral("现金-2026-00001"), PaymentMethod::Cash).bytes,
             fileOf({QStringLiteral("10.00|31001234567890|6222001|张三|北京分行|GRHH00100")}));
    // The online settings land in fields 4, 11, 13 and 14 of the line, counted from 1. Field 12
    // between them is the amount, 10 yuan as 1000 fen.
    QCOMPARE(fileOrFail(files, QStringLiteral("网上银行-2026-00001"), PaymentMethod::Online).bytes,
             fileOf({QStringLiteral("001|江南花园管理处|31001234567890|110000000|755001|东方建材有限公司||招商银行|||1|1000|02|########")}));
}

void BankFilesTest::settingTheFileCannotTakeGivesNoFile_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<PaymentMethod>("method"); // whose file takes it
    QTest::addColumn<QString>("value");
    // Each value would either change the shape of the file or fail to be written in it: a bar adds
    // a field, CR or LF starts a new line, and Hangul or an emoji has no GBK code.
    const QList<std::pair<const char *, QString>> hostile = {
        {"the separator", QStringLiteral("上海|分行")},
        {"a payment line of its own", QStringLiteral("0\r\n001|江南花园管理处|31001234567890|310000000|6222|某人||||||999999|01|*")},
        {"a carriage return", QStringLiteral("GRHH\r00310")},
        {"a line feed", QStringLiteral("GRHH\n00310")},
        {"a NUL", QStringLiteral("GRHH") + QChar(0) + QStringLiteral("00310")},
        {"a tab", QStringLiteral("GRHH\t00310")},
        {"a line separator", QStringLiteral("上海") + QChar(0x2028) + QStringLiteral("分行")},
        {"a character outside GBK", QStringLiteral("上海분행")},
        {"an emoji", QStringLiteral("上海🏦")},
    };
    // Each key is paired with the method whose file uses it, since the refusal is expected there
    // and nowhere else.
    const QList<std::pair<const char *, PaymentMethod>> keys = {
        {"CashBranch", PaymentMethod::Cash},         {"CashCode", PaymentMethod::Cash},
        {"OnlineBankCode", PaymentMethod::Online}, {"OnlineField11", PaymentMethod::Online},
        {"OnlineField13", PaymentMethod::Online},  {"OnlineField14", PaymentMethod::Online}};
    for (const auto &[key, method] : keys) {
        // Six keys with nine values give 54 rows; key and value description together keep the row
        // names apart.
        for (const auto &[what, value] : hostile)
            QTest::addRow("%s with %s", key, what) << QString::fromLatin1(key) << method << value;
    }
}

void BankFilesTest::settingTheFileCannotTakeGivesNoFile()
{
    QFETCH(QString, key);
    QFETCH(PaymentMethod, method);
    QFETCH(QString, value);
    QTemporaryDir dir;
    QSettings store(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    store.setValue(QStringLiteral("BankFile/") + key, value);
    store.sync();
    // The value is read through a second QSettings and compared first. If the INI format had
    // changed a NUL or a line break on the way, the refusal below would be tested with a different
    // value.
    QSettings stored(store.fileName(), QSettings::IniFormat);
    QCOMPARE(stored.value(QStringLiteral("BankFile/") + key).toString(), value);
    TestDatabase t(Company + OneCashOneOnlineSheet);
    // Building BankFiles with such a setting does not throw; the refusal comes when a file that
    // uses it is asked for.
    const BankFiles files(t.db(), BankFileSettings::read(stored));
    // The sheet number is the method's sheet text plus the serial, which gives the two numbers
    // inserted by OneCashOneOnlineSheet.
    const QString sheet = ReimbursementForm::sheetMethod(method) + QStringLiteral("-2026-00001");
    QCOMPARE(fileOrFail(files, sheet, method).bytes,
             QStringLiteral("refused: 设置[BankFile]/%1含有银行文件不能写入的字符，未生成文件").arg(key).toUtf8());
    // The other file does not take the setting and is written.
    const PaymentMethod other = method == PaymentMethod::Cash ? PaymentMethod::Online : PaymentMethod::Cash;
    const QString otherSheet = ReimbursementForm::sheetMethod(other) + QStringLiteral("-2026-00001");
    QVERIFY(!fileOrFail(files, otherSheet, other).bytes.startsWith("refused: "));
}

// The .moc include that follows is needed because the Q_OBJECT class is declared in a .cpp file;
// without it the meta-object code for the slots is missing.
NORVANE_TEST_CLASS(BankFilesTest)

#include "BankFilesTest.moc"
