/*
 * Tests the look-up of one receipt by book number and receipt number, first in the query class and
 * then through its window. The first class feeds pairs of numbers to ReceiptUse, and reportOf
 * joins the pieces it returns into one text with CR LF line ends. The second class types the
 * numbers into the window over the same IssuedBooks rows and reads the text box, where line ends
 * come back as plain LF. The expected texts are tied to those rows, so a change to the data has to
 * be matched here. The last test starts the whole application on its demo data instead.
 */
#include "AppInfo.h"
#include "DemoApplicationRig.h"
#include "DemoWindowRig.h"
#include "IssuedBooks.h"
#include "ReceiptUse.h"
#include "ReceiptUseWindow.h"
#include "TestRegistry.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>


namespace {

// The report as the window builds it: the heading, a block per issue and, when there
// is one, the invoicing part; empty when nothing is found.
QString reportOf(ReceiptUse &use, const QString &book, const QString &receipt)
{
    // One entry per issue of the book, so a book given to two departments yields two. An empty
    // list means the receipt was not found, and then not even the heading is written.
    const QList<ReceiptUse::Issue> issues = use.issues(book, receipt);
    if (issues.isEmpty())
        return {};
    QString out = ReceiptUse::heading();
    for (const ReceiptUse::Issue &issue : issues)
        out += ReceiptUse::text(issue);
    // A receipt not yet written out still has an invoicing part, whose text says 未开票据. The part
    // appears once, after the last issue block, however many issues there are.
    if (const auto invoicing = use.invoicing(book, receipt))
        out += ReceiptUse::text(*invoicing);
    return out;
}

} // namespace

class ReceiptUseTest : public QObject {
    Q_OBJECT
private slots:
    void bothNumbersAreNeeded_data();
    void bothNumbersAreNeeded();
    void reportsTheReceiptAndItsBook_data();
    void reportsTheReceiptAndItsBook();
};

void ReceiptUseTest::bothNumbersAreNeeded_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("receipt");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field");
    // With both numbers missing the book is the one asked for, which fixes the order of the two
    // checks.
    QTest::newRow("neither") << "" << "" << "请输入入库单编号！" << ReceiptUse::BookField;
    // A number made of blanks counts as missing.
    QTest::newRow("blank book") << "  " << "0100001" << "请输入入库单编号！" << ReceiptUse::BookField;
    QTest::newRow("blank receipt") << "B-IN" << " " << "请输入票据编号！" << ReceiptUse::ReceiptField;
    // An empty message stands for acceptance. The field given here only fills the column and is
    // not compared.
    QTest::newRow("both") << "B-IN" << "0100001" << "" << ReceiptUse::BookField;
}

void ReceiptUseTest::bothNumbersAreNeeded()
{
    QFETCH(QString, book);
    QFETCH(QString, receipt);
    QFETCH(QString, message);
    QFETCH(QString, field);
    const auto refusal = ReceiptUse::check(book, receipt);
    // Compared before the optional is read, so an unexpected refusal or a missing one fails here
    // and the members are only read when there is a refusal.
    QCOMPARE(refusal.has_value(), !message.isEmpty());
    if (refusal) {
        QCOMPARE(refusal->message, message);
        QCOMPARE(refusal->field, field);
    }
}

void ReceiptUseTest::reportsTheReceiptAndItsBook_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("receipt");
    QTest::addColumn<QString>("report");

    // Shared start of the B-IN reports: the heading and a single issue block. The blank line at
    // its end parts the block from the invoicing part appended by each row.
    const QString inUse = "票据信息：\r\n票据类型：物业服务费收据\r\n状态：领用\r\n领用部门：02 江南花园管理处\r\n\r\n";
    QTest::newRow("issued once, written out")
        << "B-IN" << "0100001"
        << inUse + "开票信息：\r\n开票部门：02 江南花园管理处\r\n开票日期：2026-01-16\r\n开票金额：120.5\r\n开票人：孙伟";
    QTest::newRow("blank receipt") << "B-IN" << "0100002" << inUse + "开票信息：\r\n未开票据";
    QTest::newRow("voided blank receipt") << "B-IN" << "0100003" << inUse + "开票信息：\r\n未开票据";
    // Blanks around either number are dropped before the search, so this gives the same report as
    // the plain 0100002.
    QTest::newRow("numbers with blanks around") << " B-IN " << " 0100002 " << inUse + "开票信息：\r\n未开票据";
    // Each block begins with its own line break and ends with a blank line, so two empty lines
    // stand between the first department's block and the second's.
    QTest::newRow("issued to two departments")
        << "B-TWICE" << "0200001"
        << "票据信息：\r\n票据类型：物业服务费收据\r\n状态：领用\r\n领用部门：02 江南花园管理处\r\n\r\n"
           "\r\n票据类型：物业服务费收据\r\n状态：领用\r\n领用部门：03 滨江大厦管理处\r\n\r\n"
           "开票信息：\r\n未开票据";
    QTest::newRow("never issued")
        << "B-NEW" << "0300001"
        << "票据信息：\r\n票据类型：物业服务费收据\r\n状态：在库\r\n领用部门：无\r\n\r\n开票信息：\r\n未开票据";
    QTest::newRow("direct issue")
        << "B-FP" << "03126001"
        << "票据信息：\r\n票据类型：增值税普通发票\r\n状态：领用\r\n领用部门：02 江南花园管理处\r\n\r\n开票信息：\r\n未开票据";
    // Returned to stock: the write-off of the receipt is not reported.
    QTest::newRow("returned, written out without a department")
        << "B-BACK" << "0100004"
        << "票据信息：\r\n票据类型：物业服务费收据\r\n状态：在库\r\n领用部门：03 滨江大厦管理处\r\n\r\n"
           "开票信息：\r\n开票部门： \r\n开票日期：2025-05-21 10:30:00\r\n开票金额：300\r\n开票人：李建国";
    // The same receipt number as in B-IN gives a different report here: a receipt is identified
    // only together with its book. Missing values leave their labels standing with nothing after
    // the colon.
    QTest::newRow("written off, no amount or issuer")
        << "B-OLD" << "0100001"
        << "票据信息：\r\n票据类型：物业服务费收据\r\n状态：核销\r\n领用部门：03 滨江大厦管理处\r\n\r\n"
           "开票信息：\r\n开票部门：9 东城广场管理处\r\n开票日期：2023-02-01\r\n开票金额：\r\n开票人：";
    QTest::newRow("custom receipt format") << "B-ZS" << "000001" << "";
    // Numbers are compared as text, so 100001 does not find 0100001.
    QTest::newRow("receipt number without its zeros") << "B-IN" << "100001" << "";
    // 0300001 does exist, but in B-NEW.
    QTest::newRow("receipt of another book") << "B-IN" << "0300001" << "";
}

void ReceiptUseTest::reportsTheReceiptAndItsBook()
{
    QFETCH(QString, book);
    QFETCH(QString, receipt);
    QFETCH(QString, report);
    // Each data row gets its own database, so no row depends on what an earlier one did.
    TestDatabase t(IssuedBooks);
    ReceiptUse use(t.db());
    QCOMPARE(reportOf(use, book, receipt), report);
}

namespace {

struct Rig : DemoWindowRig<ReceiptUseWindow> {
    Rig() : DemoWindowRig(Fixture{IssuedBooks}) {}

    // The report as the box shows it, one line a line.
    QString shown() { return get<QPlainTextEdit>("Text3")->toPlainText(); }
    // Runs one query the way a user does. Text2 takes the book and Text1 the receipt, the reverse
    // of what their numbers suggest.
    void query(const QString &book, const QString &receipt)
    {
        get<QLineEdit>("Text2")->setText(book);
        get<QLineEdit>("Text1")->setText(receipt);
        click("Command1");
    }
};

} // namespace

class ReceiptUseWindowTest : public QObject {
    Q_OBJECT
private slots:
    void writesTheReport();
    void refusesWithItsMessages_data();
    void refusesWithItsMessages();
    void failureKeepsWhatWasWritten();
    void reportsADemoReceiptFromTheMenu();
};

void ReceiptUseWindowTest::writesTheReport()
{
    Rig r;
    QCOMPARE(r.window->windowTitle(), QStringLiteral("票据使用查询"));
    // Before the first query the box holds the heading alone.
    QCOMPARE(r.shown(), QStringLiteral("票据信息："));
    r.query(QStringLiteral("B-IN"), QStringLiteral("0100001"));
    QCOMPARE(r.shown(), QStringLiteral("票据信息：\n票据类型：物业服务费收据\n状态：领用\n领用部门：02 江南花园管理处\n\n"
                                       "开票信息：\n开票部门：02 江南花园管理处\n开票日期：2026-01-16\n开票金额：120.5\n"
                                       "开票人：孙伟"));
    // Each query writes the whole report anew.
    r.query(QStringLiteral("B-NEW"), QStringLiteral("0300001"));
    QCOMPARE(r.shown(),
             QStringLiteral("票据信息：\n票据类型：物业服务费收据\n状态：在库\n领用部门：无\n\n开票信息：\n未开票据"));
    QCOMPARE(r.prompt.texts(), QStringList());
}

void ReceiptUseWindowTest::refusesWithItsMessages_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("receipt");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("no book") << "" << "" << "请输入入库单编号！" << "Text2";
    QTest::newRow("no receipt") << "B-IN" << "  " << "请输入票据编号！" << "Text1";
    // When the pair is not found, the focus returns to the book number, the first of the two to
    // correct.
    QTest::newRow("no such receipt") << "B-ZS" << "000001" << "票据信息不存在！" << "Text2";
}

void ReceiptUseWindowTest::refusesWithItsMessages()
{
    QFETCH(QString, book);
    QFETCH(QString, receipt);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    Rig r;
    // A successful query comes first so that the box is full; otherwise the last check could not
    // tell that a refusal sets it back to the heading.
    r.query(QStringLiteral("B-IN"), QStringLiteral("0100002"));
    r.query(book, receipt);
    // Exactly one message, which also shows that the first query raised none.
    QCOMPARE(r.prompt.texts(), QStringList{message});
    QCOMPARE(r.prompt.shown()[0].title, AppInfo::fileName());
    QCOMPARE(r.prompt.shown()[0].icon, Prompt::Icon::Information);
    QCOMPARE(r.window->focusWidget()->objectName(), focus);
    QCOMPARE(r.shown(), QStringLiteral("票据信息："));
}

void ReceiptUseWindowTest::failureKeepsWhatWasWritten()
{
    Rig r;
    r.session.db().failStatementForTest(2); // the receipt's own read, after the book's
    r.query(QStringLiteral("B-IN"), QStringLiteral("0100001"));
    QCOMPARE(r.prompt.shown().size(), 1);
    QVERIFY(r.prompt.shown()[0].text.startsWith(QStringLiteral("测试注入的语句失败")));
    QCOMPARE(r.prompt.shown()[0].title, AppInfo::fileName());
    // The issue block was written before the receipt was read, so it stays in the box, and the
    // invoicing part is missing altogether.
    QCOMPARE(r.shown(), QStringLiteral("票据信息：\n票据类型：物业服务费收据\n状态：领用\n领用部门：02 江南花园管理处\n\n"));
}

void ReceiptUseWindowTest::reportsADemoReceiptFromTheMenu()
{
    DemoApplicationRig r;
    QVERIFY(r.started);
    QMdiSubWindow *sub = r.open(QStringLiteral("票据使用情况"));
    QVERIFY(sub);
    QWidget *w = sub->widget();
    QCOMPARE(w->objectName(), QStringLiteral("frm票据使用查询"));
    // Book and receipt come from the demo data, so this test follows changes there and not those
    // in IssuedBooks.
    byName<QLineEdit>(w, QStringLiteral("Text2"))->setText(QStringLiteral("2026-00000013"));
    byName<QLineEdit>(w, QStringLiteral("Text1"))->setText(QStringLiteral("0100101"));
    QTest::mouseClick(byName<QPushButton>(w, QStringLiteral("Command1")), Qt::LeftButton);
    QCOMPARE(byName<QPlainTextEdit>(w, QStringLiteral("Text3"))->toPlainText(),
             QStringLiteral("票据信息：\n票据类型：物业服务费收据\n状态：领用\n领用部门：02 江南花园管理处\n\n"
                            "开票信息：\n开票部门：02 江南花园管理处\n开票日期：2026-01-16\n开票金额：606.5\n"
                            "开票人：吴磊"));
    QCOMPARE(r.prompt.texts(), QStringList());
}

NORVANE_TEST_CLASS(ReceiptUseTest)
NORVANE_TEST_CLASS(ReceiptUseWindowTest)
#include "ReceiptUseTest.moc"
