/*
 * Drives the bonus payment window through its named controls, as a cashier would, and checks
 * grids, prompts, files and database rows. In the payment view, ticked tree nodes and Command1
 * build the list, Text2 edits bank and card in place, and Command3 pays; a tick change discards
 * the list, so ticks come first. Command2 turns to the paid view, where issues lead to sheets and
 * those to employees. Prompt answers are set before the click that asks for them, and the rig
 * records prompts and opened files for checking afterwards.
 */
#include "BonusFixture.h"
#include "BonusPaymentWindow.h"
#include "DateText.h"
#include "DemoWindowRig.h"
#include "FlexGrid.h"
#include "PdfText.h"
#include "TestRegistry.h"
#include "WorkStatusBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

namespace {

using Rig = DemoWindowRig<BonusPaymentWindow>;

// The name given here is what the window is expected to show in Text1 on opening.
LoginFields cashier()
{
    LoginFields f;
    f.gUserNo = QStringLiteral("0007");
    f.gUserName = QStringLiteral("陈静");
    return f;
}

// Replaces the demo data of a default Rig with the two payable sheets, B1 and B2, so the amounts
// and cards below are known.
std::unique_ptr<Rig> payableRig()
{
    return std::make_unique<Rig>(Fixture{BonusFixture::payableRun(), cashier()});
}

// Changing the item's check state raises the tree's itemChanged signal as a mouse click would, so
// the window reacts to it.
void tick(Rig &rig, const QString &node)
{
    rig.node("TreeView1", node)->setCheckState(0, Qt::Checked);
}

// Both sheets ticked and the list built.
void buildList(Rig &rig)
{
    tick(rig, QStringLiteral("B1 [标题B1]"));
    tick(rig, QStringLiteral("B2 [标题B2]"));
    rig.click("Command1");
}

// Moves the current cell first, then emits the click signal by hand, because no mouse event is
// sent. Row 0 is the heading, so data rows start at 1.
void clickCell(FlexGrid *grid, int row, int col)
{
    grid->setCurrentCell(row, col);
    emit grid->cellClicked(row, col);
}

} // namespace

class BonusPaymentWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensOnTheDemoCompanyWithRows();
    void nothingTickedIsRefused();
    void listFillsThePanelAndTicksEmptyIt();
    void editorMovesAndMarksRowsUnsaved();
    void blankCardRefusesACardPayment();
    void unsavedCardsStoredOnYes_data();
    void unsavedCardsStoredOnYes();
    void cashPaysWithoutCardChecks();
    void printsTheRollWithoutTheKeyColumn();
    void paidViewBrowsesAnIssue();
    void paidViewReadsTheIssueAndSheetsListed();
    void failedExportSaysWhy();
    void exportNothingCanOpenSaysWhere();
};
NORVANE_TEST_CLASS(BonusPaymentWindowTest)

void BonusPaymentWindowTest::opensOnTheDemoCompanyWithRows()
{
    Rig rig;
    QCOMPARE(rig.window->objectName(), QStringLiteral("frm奖金财务处理"));
    QCOMPARE(rig.get<QTreeWidget>("TreeView1")->topLevelItemCount(), 3);
    rig.get<QCheckBox>("Check1")->click();
    rig.click("Command1");
    // The heading counts as a row, so more than one means that data arrived.
    QVERIFY(rig.get<FlexGrid>("MSFlexGrid1")->rows() > 1);
    QVERIFY(rig.prompt.texts().isEmpty());
    QVERIFY(!rig.get<QPushButton>("Command10")->isEnabled());

    // Its status bar holds a blank panel, the date and the time: no login panels.
    auto *status = rig.get<WorkStatusBar>("StatusBar1");
    QCOMPARE(status->panelCount(), 3);
    // Panels are numbered from 1.
    QCOMPARE(status->panelText(1), QString());
    QCOMPARE(status->panelText(2), DateText::day(QDate::currentDate()));
    QVERIFY(!status->panelText(3).isEmpty());
}

void BonusPaymentWindowTest::nothingTickedIsRefused()
{
    auto rig = payableRig();
    rig->click("Command1");
    QCOMPARE(rig->prompt.texts(), QStringList{"没有选择任何奖金单，请选择奖金单"});
    // The refusal leaves no list behind, so paying stays disabled.
    QVERIFY(!rig->get<QPushButton>("Command3")->isEnabled());
}

void BonusPaymentWindowTest::listFillsThePanelAndTicksEmptyIt()
{
    auto rig = payableRig();
    QCOMPARE(rig->get<QLineEdit>("Text1")->text(), QStringLiteral("陈静"));
    buildList(*rig);
    FlexGrid *list = rig->get<FlexGrid>("MSFlexGrid1");
    // Four employee rows and the heading.
    QCOMPARE(list->rows(), 5);
    QCOMPARE(list->rowTexts(1).mid(0, 6),
             (QStringList{"1", "0007", "陈静", "250.75", "工商银行", "6222000000000001"}));
    // The row data mirrors the saved mark: 1 for a row whose card is stored, 0 for 1005 in row 4,
    // who has none.
    QCOMPARE(list->rowData(1), 1);
    QCOMPARE(list->rowData(4), 0);
    // Column 6 holds the stored card's ID. It is kept in the grid but given no width, and the row
    // comparison above stops before it.
    QCOMPARE(list->colWidthTwips(6), 0);
    QCOMPARE(rig->get<QLabel>("Label2")->text(), QStringLiteral("支付合计：381.85"));
    // The control's name goes into the failure message, so a failing pass of the loop can be told
    // from the others.
    for (const char *name : {"Command3", "Command5", "Command6", "Combo1", "DTPicker1"})
        QVERIFY2(rig->get<QWidget>(name)->isEnabled(), name);

    // A tick change empties the list; print and export stay.
    rig->node("TreeView1", QStringLiteral("B2 [标题B2]"))->setCheckState(0, Qt::Unchecked);
    QCOMPARE(list->rows(), 1);
    QCOMPARE(rig->get<QLabel>("Label2")->text(), QString());
    QVERIFY(!rig->get<QPushButton>("Command3")->isEnabled());
    QVERIFY(!rig->get<QWidget>("Combo1")->isEnabled());
    QVERIFY(rig->get<QPushButton>("Command5")->isEnabled());

    // Select-all ticks every node and empties the list, print and export included.
    rig->click("Command1");
    // B1 is still ticked, so Command1 has just built a list that select-all can empty; B2 was
    // unticked above, so its tick below can only come from this click.
    rig->get<QCheckBox>("Check1")->click();
    QCOMPARE(rig->node("TreeView1", QStringLiteral("B2 [标题B2]"))->checkState(0), Qt::Checked);
    QCOMPARE(list->rows(), 1);
    QVERIFY(!rig->get<QPushButton>("Command5")->isEnabled());
    QVERIFY(rig->prompt.texts().isEmpty());
}

void BonusPaymentWindowTest::editorMovesAndMarksRowsUnsaved()
{
    auto rig = payableRig();
    buildList(*rig);
    FlexGrid *list = rig->get<FlexGrid>("MSFlexGrid1");
    QLineEdit *editor = rig->get<QLineEdit>("Text2");

    // Column 3 is the amount, which cannot be edited: the editor stays hidden and the row keeps
    // its saved mark.
    clickCell(list, 1, 3);
    QVERIFY(!editor->isVisible());
    QCOMPARE(list->rowData(1), 1);

    clickCell(list, 2, 4);
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->text(), QStringLiteral("农业银行"));
    // The old bank name is replaced, not extended, so the editor must open with its text selected.
    QTest::keyClicks(editor, QStringLiteral("X"));
    QCOMPARE(list->text(2, 4), QStringLiteral("X"));
    // The keystroke reaches the cell and drops the saved mark at once, before Return is pressed.
    QCOMPARE(list->rowData(2), 0);
    // Return in the bank column moves on to the card in the same row; a second Return, in the last
    // editable column, closes the editor.
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(list->col(), 5);
    QCOMPARE(list->row(), 2);
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->text(), QStringLiteral("6228000000000003"));
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(!editor->isVisible());
    // Row 1 was clicked but not changed, so it is still saved.
    QCOMPARE(list->rowData(1), 1);

    // The editor takes the card the list holds, whatever the cell shows.
    const QString card = list->text(1, 5);
    list->setText(1, 5, QStringLiteral("只是显示"));
    clickCell(list, 1, 5);
    QCOMPARE(editor->text(), card);
}

void BonusPaymentWindowTest::blankCardRefusesACardPayment()
{
    auto rig = payableRig();
    buildList(*rig);
    // Combo1 is left at its default, payment by card, and 1005 in row 4 has no card.
    rig->click("Command3");
    QCOMPARE(rig->prompt.texts(), QStringList{"存在未设置银行卡的员工，请输入银行卡信息"});
    // The refusal comes before anything is written, and the list stays so that the card can still
    // be entered.
    QCOMPARE(rig->fixtureDb->count(QStringLiteral("奖金出纳记录")), 0);
    QCOMPARE(rig->get<FlexGrid>("MSFlexGrid1")->rows(), 5);
}

void BonusPaymentWindowTest::unsavedCardsStoredOnYes_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("cards");
    // The changed card overwrites stored row 7 in place, while 1005 gets the new row 8 with an
    // empty bank because only the number was typed. The second card of 0007, ID 5, is not touched.
    QTest::newRow("yes") << true
                         << QStringList{"3|0007|工商银行|6222000000000001", "5|0007|建设银行|6217000000000002",
                                        "7|1002|农业银行|6228000000000009", "8|1005||6230000000000004"};
    // Declining leaves the stored cards as they were, but the payment itself still goes through.
    QTest::newRow("no") << false
                        << QStringList{"3|0007|工商银行|6222000000000001", "5|0007|建设银行|6217000000000002",
                                       "7|1002|农业银行|6228000000000003"};
}

void BonusPaymentWindowTest::unsavedCardsStoredOnYes()
{
    QFETCH(bool, yes);
    QFETCH(QStringList, cards);
    auto rig = payableRig();
    buildList(*rig);
    FlexGrid *list = rig->get<FlexGrid>("MSFlexGrid1");
    QLineEdit *editor = rig->get<QLineEdit>("Text2");
    // Rows 2 and 3 are both 1002 and propose the same stored card. Only row 3 is changed, and its
    // number is the one that must be stored.
    clickCell(list, 3, 5);
    editor->setText(QStringLiteral("6228000000000009"));
    // Clicking another row without pressing Return must not lose the card just entered in row 3.
    clickCell(list, 4, 5);
    editor->setText(QStringLiteral("6230000000000004"));
    // Set before the click, because the question is asked and answered while Command3 is still
    // running.
    rig->prompt.answerQuestion(yes);
    rig->click("Command3");
    QCOMPARE(rig->prompt.texts(), QStringList{"有员工的银行卡信息未保存，是否要保存这些银行卡信息，以便今后不必再输入？"});

    QStringList stored;
    QSqlQuery q = rig->session.db().exec(QStringLiteral(R"(SELECT "ID", "员工编号", "银行", "卡号" FROM "银行卡设置" ORDER BY "ID")"));
    while (q.next())
        stored << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()}.join(u'|');
    QCOMPARE(stored, cards);
    // One record line for each of the four list rows, whichever answer was given.
    QCOMPARE(rig->fixtureDb->count(QStringLiteral("奖金出纳记录清单")), 4);
    // The paid sheets leave the tree and the panel is empty.
    QCOMPARE(rig->get<QTreeWidget>("TreeView1")->topLevelItemCount(), 0);
    QCOMPARE(list->rows(), 1);
    QVERIFY(!rig->get<QPushButton>("Command3")->isEnabled());
}

void BonusPaymentWindowTest::cashPaysWithoutCardChecks()
{
    auto rig = payableRig();
    buildList(*rig);
    // Index 1 is payment in cash. Row 4 still has no card, so this same list would be refused by
    // card.
    rig->get<QComboBox>("Combo1")->setCurrentIndex(1);
    rig->click("Command3");
    QVERIFY(rig->prompt.texts().isEmpty());
    QCOMPARE(rig->scalar(QStringLiteral(R"(SELECT "支付方式" FROM "奖金出纳记录")")).toString(), QStringLiteral("现金"));
    // No question was asked and no card added: the three stored cards of the fixture remain.
    QCOMPARE(rig->fixtureDb->count(QStringLiteral("银行卡设置")), 3);
}

void BonusPaymentWindowTest::printsTheRollWithoutTheKeyColumn()
{
    auto rig = payableRig();
    buildList(*rig);
    // The directory and its contents are deleted when this goes out of scope, so the PDF has to be
    // read within the test.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("roll.pdf"));
    rig->prompt.answerPrinterWithPdf(pdf);
    rig->click("Command5");
    const QString printed = pdfText(pdf);
    QVERIFY(printed.contains(QStringLiteral("名册")));
    QVERIFY(printed.contains(QStringLiteral("6222000000000001")));
    QVERIFY(printed.contains(QStringLiteral("卡号")));
    // The stored card IDs (3 and 7) are not printed after the card numbers.
    QVERIFY(!printed.contains(QRegularExpression(QStringLiteral("6222000000000001\\s+3\\b"))));
    // The word boundary makes the pattern match a lone 7 after the card number and not a longer
    // number that merely begins with 7.
    QVERIFY(!printed.contains(QRegularExpression(QStringLiteral("6228000000000003\\s+7\\b"))));
}

void BonusPaymentWindowTest::paidViewBrowsesAnIssue()
{
    Rig rig;
    rig.click("Command2");
    // The two views share the window: the pay button goes when the paid view's Picture3 comes.
    QVERIFY(!rig.get<QPushButton>("Command3")->isVisible());
    QVERIFY(rig.get<QWidget>("Picture3")->isVisible());
    // Text3(0) and Text3(1) are the first and last payment date of the search.
    rig.get<QLineEdit>("Text3(0)")->setText(QStringLiteral("2025-12-01"));
    rig.get<QLineEdit>("Text3(1)")->setText(QStringLiteral("2026-12-31"));
    rig.click("Command8");
    FlexGrid *issues = rig.get<FlexGrid>("MSFlexGrid2");
    QCOMPARE(issues->rows(), 3);
    clickCell(issues, 1, 1);
    FlexGrid *sheets = rig.get<FlexGrid>("MSFlexGrid3");
    QCOMPARE(sheets->rows(), 2);
    // Blue marks column 14 as the cell to click for the sheet's employees, which open in Picture5.
    QCOMPARE(sheets->cellForeColor(1, 14), QColor(0, 0, 255));
    clickCell(sheets, 1, 14);
    QVERIFY(rig.get<QWidget>("Picture5")->isVisible());
    QCOMPARE(rig.get<FlexGrid>("MSFlexGrid4")->rows(), 3);
    // Command12 lists the employees of all the sheets shown. Only one sheet is listed here, so
    // this grid has the same two data rows as the one before.
    rig.click("Command12");
    QVERIFY(rig.get<QWidget>("Picture6")->isVisible());
    QCOMPARE(rig.get<FlexGrid>("MSFlexGrid5")->rows(), 3);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("detail.xlsx"));
    rig.prompt.answerSaveFile(path);
    rig.click("Command14");
    QVERIFY(QFile::exists(path));
    // A finished export is handed to the shell to be opened, once and under the path chosen.
    QCOMPARE(rig.shell.opened, QStringList{path});

    // Well formed, but no day of the calendar. The search is refused with the typed text quoted,
    // and the issues found before stay listed.
    rig.get<QLineEdit>("Text3(1)")->setText(QStringLiteral("2026-02-30"));
    rig.click("Command8");
    QCOMPARE(rig.prompt.texts(), QStringList{"“2026-02-30”不是有效的日期，请输入正确的支付日期"});
    QCOMPARE(issues->rows(), 3);

    rig.click("Command9");
    QVERIFY(rig.get<QPushButton>("Command3")->isVisible());
    QVERIFY(!rig.get<QWidget>("Picture3")->isVisible());
}

// The sheets and employees shown are those of the issue and sheets the rows were
// filled from, whatever their number cells say.
void BonusPaymentWindowTest::paidViewReadsTheIssueAndSheetsListed()
{
    Rig rig(Fixture{BonusFixture::paidRun(), cashier()});
    rig.click("Command2");
    // The same day at both ends must still find that day's issue, so both ends of the range are
    // included.
    rig.get<QLineEdit>("Text3(0)")->setText(QStringLiteral("2026-12-20"));
    rig.get<QLineEdit>("Text3(1)")->setText(QStringLiteral("2026-12-20"));
    rig.click("Command8");
    FlexGrid *issues = rig.get<FlexGrid>("MSFlexGrid2");
    QCOMPARE(issues->text(1, 1), QStringLiteral("I1"));
    // The cell now names another issue; the click must still open I1, the one the row was filled
    // from.
    issues->setText(1, 1, QStringLiteral("I2"));
    clickCell(issues, 1, 1);
    FlexGrid *sheets = rig.get<FlexGrid>("MSFlexGrid3");
    QCOMPARE(sheets->rows(), 3); // I1's B1 and B2

    // Collects one column below the heading, sorted, so that only who is listed matters and not
    // the order. Repeated numbers are kept.
    const auto employeeNumbers = [](FlexGrid *grid, int col) {
        QStringList out;
        for (int r = 1; r < grid->rows(); ++r)
            out << grid->text(r, col);
        out.sort();
        return out;
    };
    sheets->setText(1, 1, QStringLiteral("B2"));
    clickCell(sheets, 1, 14);
    QCOMPARE(employeeNumbers(rig.get<FlexGrid>("MSFlexGrid4"), 3), (QStringList{"0007", "1002"})); // B1's
    // Both number cells are now false: row 1 says B2 and row 2 says B9.
    sheets->setText(2, 1, QStringLiteral("B9"));
    rig.click("Command12");
    // B1 gives 0007 and 1002, B2 gives 1002 and 2001. An employee on two sheets keeps two rows
    // here, unlike in the payment list.
    QCOMPARE(employeeNumbers(rig.get<FlexGrid>("MSFlexGrid5"), 4), (QStringList{"0007", "1002", "1002", "2001"}));
    QCOMPARE(rig.prompt.texts(), QStringList());
}

void BonusPaymentWindowTest::failedExportSaysWhy()
{
    auto rig = payableRig();
    buildList(*rig);
    rig->prompt.answerSaveFile(QString()); // cancelled: silent
    rig->click("Command6");
    QVERIFY(rig->prompt.texts().isEmpty());

    QTemporaryDir dir;
    // An export goes into a workbook that already exists, so a file with the right ending but
    // plain text inside makes it fail on reading.
    const QString notABook = dir.filePath(QStringLiteral("text.xlsx"));
    QFile f(notABook);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not a workbook");
    // Closing flushes the text to disk before the export looks at the file.
    f.close();
    rig->prompt.answerSaveFile(notABook);
    rig->click("Command6");
    QCOMPARE(rig->prompt.texts().size(), 1);
    QVERIFY(rig->prompt.texts().first().startsWith(QStringLiteral("导出失败：")));
    QVERIFY(rig->shell.opened.isEmpty());
    // The first entry shown is the cancelled save dialog: dialogs are recorded there, while texts
    // holds only messages.
    QCOMPARE(rig->prompt.shown().first().filter, QStringLiteral("Excel文件 (*.xlsx)"));
}

void BonusPaymentWindowTest::exportNothingCanOpenSaysWhere()
{
    auto rig = payableRig();
    buildList(*rig);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.xlsx"));
    // Makes the shell report failure on opening, so that writing succeeds and only the last step
    // fails.
    rig->shell.succeed = false;
    rig->prompt.answerSaveFile(path);
    rig->click("Command6");
    QVERIFY(QFile::exists(path));
    // The message gives the path in the platform's own separators, so the file can be found by
    // hand.
    QCOMPARE(rig->prompt.texts(),
             QStringList{QStringLiteral("文件%1已生成，但无法打开").arg(QDir::toNativeSeparators(path))});
}

#include "BonusPaymentWindowTest.moc"
