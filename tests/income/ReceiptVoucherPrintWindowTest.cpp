/*
 * Opens the receipt voucher print window on database rows and checks its pages, counter, buttons
 * and printed PDF. Rig takes the layout and voucher rows as SQL, opens the window and waits until
 * the page on view has its cells, so a test can read them at once. The last test takes the user's
 * way instead: from the menu to the audit window, from a voucher in its tree to the print window,
 * and on to the PDF, which it checks for content, page size and overlapping text.
 */
#include "DemoApplicationRig.h"
#include "DemoWindowRig.h"
#include "IncomeVoucherAuditWindow.h"
#include "PdfText.h"
#include "PrintedVoucherCheck.h"
#include "ReceiptVoucherPrintWindow.h"
#include "TestRegistry.h"
#include "VoucherLayoutFixture.h"
#include "Widgets.h"

#include <QLabel>
#include <QTest>
#include <QTreeWidget>

namespace {

// Layout 1 ruled in eight columns of 10 mm and nine rows of 10 mm, with a header
// field, the detail fields and the total line.
QString layoutSql()
{
    QString sql = LayoutRows::layout(1, 120, 100) + LayoutRows::ruling(9, 10);
    // The tests address fields by their place in this order: 0 is the voucher type, 1 the number,
    // 2 the claimant, 3 to 8 the detail columns and 9 the capitals.
    int id = 1;
    sql += LayoutRows::field(id++, 1, QStringLiteral("凭证类型"), 10, 2);
    sql += LayoutRows::field(id++, 1, QStringLiteral("凭证编号"), 50, 2);
    sql += LayoutRows::field(id++, 1, QStringLiteral("报销人"), 10, 6);
    for (const char *key : {"摘要", "科目代码", "科目名称", "借方金额", "贷方金额", "合计"})
        sql += LayoutRows::field(id++, 1, QString::fromUtf8(key), 10, 12);
    sql += LayoutRows::field(id++, 1, QStringLiteral("合计(大写)"), 10, 102);
    return sql;
}

// Voucher 1 with `lines` lines: line n "行n", credit n.
QString voucherSql(int lines, bool transfer = false)
{
    QString sql = QStringLiteral("INSERT INTO \"收入凭证\" (\"ID\", \"凭证编号\", \"转帐\") VALUES (1, 'V-1', %1);\n")
                      .arg(transfer ? 1 : 0);
    for (int n = 1; n <= lines; ++n)
        sql += QStringLiteral("INSERT INTO \"收入凭证明细\" (\"凭证ID\", \"摘要\", \"科目代号\", \"科目名称\", \"贷方金额\")"
                              " VALUES (1, '行%1', '51', '收入', %1);\n")
                   .arg(n);
    return sql;
}

// ID and number repeat those of voucherSql; with another ID the window would be asked for a
// voucher whose lines were never inserted.
ReceiptVoucherRequest request(bool transfer = false)
{
    ReceiptVoucherRequest r;
    r.voucherId = 1;
    r.number = QStringLiteral("V-1");
    r.transfer = transfer;
    return r;
}

struct Rig : DemoWindowRig<ReceiptVoucherPrintWindow> {
    explicit Rig(const QString &sql, bool transfer = false) : DemoWindowRig(Fixture{sql}, request(transfer))
    {
        // The page may arrive only after the window has opened, so the event loop runs until a
        // page with its total cell is there. The accessors below dereference the page without
        // checking.
        QTRY_VERIFY(window->pageOnView() && window->pageOnView()->findCell(QStringLiteral("lblDFXX")));
    }
    QString counter() { return get<QLabel>("Label1")->text(); }
    QString field(int index) { return window->pageOnView()->fields[index].text; }
    // The cell must exist in the layout, as the result of findCell is used directly.
    QString cell(const QString &name, int number) { return window->pageOnView()->findCell(name, number)->text; }
};

// The counter as it reads on opening, without a blank before the last 张; after turning a page it
// has one there.
const QString PagesOf = QStringLiteral("第 1 张 共 %1张");

} // namespace

class ReceiptVoucherPrintWindowTest : public QObject {
    Q_OBJECT
private slots:
    void pagesAndCounterAtTheBoundaries_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<bool>("turns");
        QTest::newRow("no lines") << 0 << "第 1 张 共 1张" << false;
        QTest::newRow("seven") << 7 << "第 1 张 共 1张" << false;
        QTest::newRow("eight") << 8 << "第 1 张 共 2张" << true;
        QTest::newRow("fourteen") << 14 << "第 1 张 共 2张" << true;
        QTest::newRow("fifteen") << 15 << "第 1 张 共 3张" << true;
    }
    void pagesAndCounterAtTheBoundaries()
    {
        QFETCH(int, lines);
        QFETCH(QString, counter);
        QFETCH(bool, turns);
        Rig r(layoutSql() + voucherSql(lines));
        QCOMPARE(r.counter(), counter);
        // A voucher of one page has nothing to turn to, so all four buttons are disabled together.
        for (const char *name : {"Command4(0)", "Command4(1)", "Command4(2)", "Command4(3)"})
            QCOMPARE(r.get<QPushButton>(name)->isEnabled(), turns);
        // The page suffix is there even when the voucher has a single page.
        QCOMPARE(r.field(1), QStringLiteral("凭证编号:V-1-01"));
        QCOMPARE(r.window->windowTitle(), QStringLiteral("收款凭证打印"));
    }

    void turnsToTheLastPageOfItsOwnLines()
    {
        Rig r(layoutSql() + voucherSql(15));
        // Leads from page 1 straight to the last page; Command4(0) below goes back by one, to page
        // 2.
        r.click("Command4(3)");
        QCOMPARE(r.counter(), QStringLiteral("第 3 张 共 3 张"));
        QCOMPARE(r.field(1), QStringLiteral("凭证编号:V-1-03"));
        QCOMPARE(r.cell(QStringLiteral("txtZY"), 1), QStringLiteral("行15"));
        QCOMPARE(r.cell(QStringLiteral("lblXXHJ"), 0), QStringLiteral("15.00"));
        QCOMPARE(r.field(9), QStringLiteral("合计(大写):壹拾伍圆整"));
        r.click("Command4(0)");
        QCOMPARE(r.counter(), QStringLiteral("第 2 张 共 3 张"));
        QCOMPARE(r.cell(QStringLiteral("txtZY"), 7), QStringLiteral("行14"));
    }

    void voucherTypeFollowsTheTransferFlag_data()
    {
        QTest::addColumn<bool>("transfer");
        QTest::addColumn<QString>("caption");
        QTest::newRow("income voucher") << false << "凭证类型:收款凭证";
        QTest::newRow("transfer voucher") << true << "凭证类型:转帐凭证";
    }
    void voucherTypeFollowsTheTransferFlag()
    {
        QFETCH(bool, transfer);
        QFETCH(QString, caption);
        Rig r(layoutSql() + voucherSql(1, transfer), transfer);
        QCOMPARE(r.field(0), caption);
        // The claimant's field is in the layout, but hidden for either type of voucher.
        QVERIFY(!r.window->pageOnView()->fields[2].visible);
    }

    void printsThePageOnViewToPdf()
    {
        Rig r(layoutSql() + voucherSql(9));
        const QString pdf = r.dir.filePath(QStringLiteral("voucher.pdf"));
        // The answer has to be ready before Command2 is clicked, since that click asks for the
        // printer.
        r.prompt.answerPrinterWithPdf(pdf);
        r.click("Command2");
        r.click("Command4(1)");
        r.click("Command1");
        QCOMPARE(r.prompt.texts(), QStringList());
        const QStringList pages = pdfPages(pdf);
        QCOMPARE(pages.size(), 1);
        for (const char *text : {"凭证类型:收款凭证", "行8", "行9"})
            QVERIFY2(pages[0].contains(QString::fromUtf8(text)), qPrintable(pages[0]));
        QVERIFY(!pages[0].contains(QStringLiteral("行7")));
        QVERIFY(!pages[0].contains(QStringLiteral("报销人")));
    }

    void aFailedLineReadIsShownAndTheWindowStaysUsable()
    {
        // Renaming a column the lines are read from makes that one read fail, while the layout's
        // rows stay readable.
        Rig r(layoutSql() + voucherSql(0) + QStringLiteral("ALTER TABLE \"收入凭证明细\" RENAME COLUMN \"摘要\" TO \"已改名\";\n"));
        QCOMPARE(r.prompt.shown().size(), 1);
        QCOMPARE(r.prompt.shown()[0].icon, Prompt::Icon::Information);
        // After the failed read the window shows one page, as for a voucher without lines.
        QCOMPARE(r.counter(), QStringLiteral("第 1 张 共 1张"));
        QVERIFY(r.window->isVisible());
        r.prompt.answerPrinterWithPdf(QString());
        r.click("Command2");
        // The message about the cancelled printer setup shows that the buttons still work after
        // the error.
        QCOMPARE(r.prompt.texts().last(), QStringLiteral("取消打印机设置!"));
    }

    void demoVoucherPrintsFromTheAuditOpenedFromTheMenu_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("firstSummary");
        QTest::addColumn<QString>("creditTotal");
        QTest::newRow("three pages") << "SR-2026-3000 【12400.00】" << 3 << "凭证类型:收款凭证" << "1幢十二月物业服务费"
                                     << "贷方总计：12400.00元";
        QTest::newRow("transfer voucher") << "ZZ-2026-3001 【3600.00】" << 1 << "凭证类型:转帐凭证" << "预收物业费转收入"
                                          << "贷方总计：3600.00元";
    }
    void demoVoucherPrintsFromTheAuditOpenedFromTheMenu()
    {
        QFETCH(QString, node);
        QFETCH(int, pages);
        QFETCH(QString, type);
        QFETCH(QString, firstSummary);
        QFETCH(QString, creditTotal);
        DemoApplicationRig app;
        QVERIFY(app.started);
        QMdiSubWindow *sub = app.open(QStringLiteral("收入凭证审核"));
        QVERIFY(sub);
        QWidget *audit = sub->widget();
        auto *tree = byName<QTreeWidget>(audit, QStringLiteral("TreeView1"));
        // Searches the whole tree, not just its top level, for the exact text of number and
        // amount.
        const QList<QTreeWidgetItem *> found = tree->findItems(node, Qt::MatchExactly | Qt::MatchRecursive);
        QCOMPARE(found.size(), 1);
        tree->setCurrentItem(found[0]);
        // Selecting an item in code does not emit itemClicked, so the signal a mouse click would
        // send is emitted by hand.
        emit tree->itemClicked(found[0], 0);
        QTest::mouseClick(byName<QPushButton>(audit, QStringLiteral("Command5")), Qt::LeftButton);
        auto *print = audit->findChild<ReceiptVoucherPrintWindow *>();
        QVERIFY(print);
        QTRY_COMPARE(byName<QLabel>(print, QStringLiteral("Label1"))->text(), PagesOf.arg(pages));
        // Points to the page held by the print window, so it is used only before Command3 closes
        // that window.
        const VoucherLayout *page = print->pageOnView();
        QCOMPARE(page->fields[0].text, type);
        QCOMPARE(page->findCell(QStringLiteral("txtZY"), 1)->text, firstSummary);
        QCOMPARE(page->findCell(QStringLiteral("Label6"), ReceiptVoucherPage::CreditLine)->text, creditTotal);
        const QString pdf = app.dir.filePath(QStringLiteral("demo.pdf"));
        app.prompt.answerPrinterWithPdf(pdf);
        QTest::mouseClick(byName<QPushButton>(print, QStringLiteral("Command2")), Qt::LeftButton);
        QTest::mouseClick(byName<QPushButton>(print, QStringLiteral("Command1")), Qt::LeftButton);
        QCOMPARE(app.prompt.texts(), QStringList());
        const QString text = pdfText(pdf);
        // Skips the five characters of 凭证类型: and looks for the type alone.
        QVERIFY2(text.contains(type.mid(5)), qPrintable(text));
        QVERIFY2(text.contains(firstSummary), qPrintable(text));
        // The whole voucher on a landscape page of the layout's paper, its right part too.
        const QList<PdfWord> words = pdfWords(pdf);
        QVERIFY(!words.isEmpty());
        // A PDF measures in points, 72 to the inch of 25.4 mm: paper 254 mm wide would be 720.
        // Rounding may cost less than one point.
        QVERIFY(qAbs(words[0].pageWidth - page->paper.width() * 72 / 25.4) < 1);
        QVERIFY(qAbs(words[0].pageHeight - page->paper.height() * 72 / 25.4) < 1);
        for (const PdfWord &w : words)
            QVERIFY2(w.box.left() >= 0 && w.box.right() <= w.pageWidth && w.box.bottom() <= w.pageHeight,
                     qPrintable(w.text));
        for (const char *part : {"合计", "附件张数:", "单位:元", "制单人:"})
            QVERIFY2(text.contains(QString::fromUtf8(part)), qPrintable(text));
        // Every text in its own place, clear of the others and of the ruled lines.
        RecordingSurface printed;
        // Prints the same page a second time onto a surface that records texts and lines, which
        // the check needs to find overlaps.
        PrintVoucherPage(printed, *page, ReceiptVoucherPage::printCells());
        QCOMPARE(PrintedVoucherCheck::faults(printed, page->paper), QStringList());
        QTest::mouseClick(byName<QPushButton>(print, QStringLiteral("Command3")), Qt::LeftButton);
        // The closed window may be deleted only once the event loop runs again, so its
        // disappearance is waited for.
        QTRY_VERIFY(!audit->findChild<ReceiptVoucherPrintWindow *>());
    }
};

NORVANE_TEST_CLASS(ReceiptVoucherPrintWindowTest)
#include "ReceiptVoucherPrintWindowTest.moc"
