/*
 * Drives the write-off window through its own widgets and then compares what it shows, what it
 * prompts and what reached the database. The usual path is to build a Rig, call open02() to pick
 * the group and department that fill the grid, mark rows with clickRow(), press Command2 and check
 * the outcome. Row numbers in the tests lean on the list order HB-03, HB-01, HB-02, so a change to
 * the fixture's books moves them. The last two tests start the whole application and reach the
 * window by its menu entry, working on the demo data instead.
 */
#include "DemoApplicationRig.h"
#include "DemoWindowRig.h"
#include "FlexGrid.h"
#include "PdfText.h"
#include "TestRegistry.h"
#include "WriteOffFixture.h"
#include "WriteOffWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>

namespace {

// The user is fixed while the post varies, because the post decides which groups the window
// offers. Number 1003 comes back later as the 核销人 of a saved record.
LoginFields login(const char *post)
{
    LoginFields f;
    f.gUserNo = QStringLiteral("1003");
    f.gPostCode = QString::fromUtf8(post);
    return f;
}

struct Rig : DemoWindowRig<WriteOffWindow> {
    // CW01 is the default because it gets one group. CW02 gets none, so open02() could not choose
    // a group under it.
    explicit Rig(const char *post = "CW01") : DemoWindowRig(Fixture{QString::fromUtf8(WriteOffCompany), login(post)}) {}

    FlexGrid *grid() { return get<FlexGrid>("MSFlexGrid1"); }
    QString text(const char *box) { return get<QLineEdit>(box)->text(); }
    QStringList totals()
    {
        QStringList out;
        // Text1 holds the number of marked books, Text6 and Text7 the two amounts. The byte array
        // behind constData() is a temporary that lasts until the end of the full statement, long
        // enough for the lookup.
        for (int i = 1; i <= 7; ++i)
            out << get<QLineEdit>(QStringLiteral("Text%1").arg(i).toUtf8().constData())->text();
        return out;
    }
    void choose(const char *box, const QString &entry)
    {
        auto *c = get<QComboBox>(box);
        const int i = c->findText(entry);
        // A missing entry would give index -1 and silently clear the box, so it is reported by
        // name. The check returns from this helper, not from the test that called it.
        QVERIFY2(i >= 0, qPrintable(entry));
        c->setCurrentIndex(i);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex(), so the
        // signal is sent by hand to make the window react.
        emit c->activated(i);
    }
    // The group, then department 02 double-clicked in the drop-down.
    void open02()
    {
        choose("Combo3", QStringLiteral("财务部票据组"));
        // Opens the drop-down tree. The clicks below need it on screen, since they aim at the
        // item's drawn position.
        click("Command6");
        auto *tree = get<QTreeWidget>("TreeView1");
        QTreeWidgetItem *n = node("TreeView1", QStringLiteral("02 江南花园管理处"));
        QVERIFY(n);
        QVERIFY(tree->isVisible());
        // visualItemRect() answers in viewport coordinates, which is why the clicks go to the
        // viewport and not to the tree itself.
        const QPoint at = tree->visualItemRect(n).center();
        // The single click makes the item current before the double-click arrives, as it would
        // under a real mouse.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    }
    QStringList books()
    {
        QStringList out;
        // Row 0 is the heading, so an empty list gives an empty result.
        for (int r = 1; r < grid()->rows(); ++r)
            out << grid()->text(r, WriteOffWindow::Number);
        return out;
    }
    // Toggles the mark of a row: a second plain click on a marked row takes the mark away. The
    // Receipts column is used because a click in Detail opens the book.
    void clickRow(int row, Qt::KeyboardModifiers keys = {})
    {
        grid()->showCell(row, WriteOffWindow::Receipts);
        clickCell(grid(), row, WriteOffWindow::Receipts, Qt::LeftButton, keys);
    }
    // A real click flips the box, so calling this twice for the same box restores its first state.
    // Check5 relies on that to mark and then unmark the whole list.
    void tick(const char *box) { QTest::mouseClick(get<QCheckBox>(box), Qt::LeftButton); }
    // Asks the database and not the grid, so it also answers for books that have already left the
    // list.
    QString status(const char *book)
    {
        return scalar(QStringLiteral("SELECT \"状态\" FROM \"票据入库单\" WHERE \"入库单编号\" = ?"), {QString::fromUtf8(book)})
            .toString();
    }
};

} // namespace

// Each test builds its own rig and leaves nothing for the next, so the order of the slots is free.
// Because the class has Q_OBJECT inside a .cpp file, the .moc include at the end is needed for it
// to link.
class WriteOffWindowTest : public QObject {
    Q_OBJECT
private slots:
    void offersTheGroupsOfTheWriteOffRight();
    void listsTheBooksWithTheirCountsAndColours();
    void typeAndUsedUpReloadTheList_data();
    void typeAndUsedUpReloadTheList();
    void marksKeepRunningTotals();
    void refusesBooksWithUnpaidReceipts();
    void questionAnsweredNoWritesNothing();
    void confirmsAndTakesTheBooksOffTheList();
    void prefixEditorRebuildsTheNumber();
    void failedWriteKeepsTheListToRetry();
    void bookTakenMeanwhileKeepsTheList();
    void printsTheSheetOfTheMarkedBooks();
    void detailShowsTheBookListed();
    void writesOffADemoBookFromTheMenu();
    void opensTheGroupsRecordsOnTheDemo();
};

void WriteOffWindowTest::offersTheGroupsOfTheWriteOffRight()
{
    Rig r;
    auto *groups = r.get<QComboBox>("Combo3");
    QCOMPARE(groups->count(), 1);
    QCOMPARE(groups->itemText(0), QStringLiteral("财务部票据组"));
    // Even a single group is not preselected; the user has to choose it.
    QCOMPARE(groups->currentIndex(), -1);
    // A second login beside the first: this post gets an empty box, not an error.
    Rig ended("CW02");
    QCOMPARE(ended.get<QComboBox>("Combo3")->count(), 0);
}

void WriteOffWindowTest::listsTheBooksWithTheirCountsAndColours()
{
    Rig r;
    // Until a department is chosen there is nothing but the heading row.
    QCOMPARE(r.grid()->rows(), 1);
    QCOMPARE(r.grid()->cols(), 17);
    r.open02();
    QCOMPARE(r.text("Text10"), QStringLiteral("02 江南花园管理处"));
    QVERIFY(!r.get<QTreeWidget>("TreeView1")->isVisible());
    // The order is not by number. Row 1 is HB-03, row 2 HB-01 and row 3 HB-02, and the other tests
    // click by these positions.
    QCOMPARE(r.books(), (QStringList{"HB-03", "HB-01", "HB-02"}));
    // Numbers 0001 to 0004 make 4 receipts, split 2 + 1 + 1. The 1 with 50.00 behind it is the
    // unpaid part that later blocks this book from being written off.
    QCOMPARE(r.grid()->rowTexts(2),
             (QStringList{"2", "", "HB-01", "物业服务费收据", "2026/06/01", "0001", "0004", "4", "2", "1", "1", "150.00", "1",
                          "50.00", "0", "…", "1"}));
    QCOMPARE(r.grid()->text(1, WriteOffWindow::IssuedAmount), QStringLiteral("0.00"));
    // HB-03 still has its 4 receipts blank and is highlighted, while HB-02 in row 3 has none left.
    // An invalid colour means the cell has no background of its own.
    QCOMPARE(r.grid()->cellBackColor(1, WriteOffWindow::Blank), QColor(43, 141, 201));
    QCOMPARE(r.grid()->cellForeColor(1, WriteOffWindow::Blank), QColor(255, 255, 255));
    QVERIFY(!r.grid()->cellBackColor(3, WriteOffWindow::Blank).isValid());
    // The id travels with the row but is kept out of sight by a width of zero.
    QCOMPARE(r.grid()->colWidthTwips(WriteOffWindow::LineId), 0);
    QCOMPARE(r.text("Text8"), QStringLiteral("00001"));
    // Seven empty texts: before the first mark the total boxes are blank, not zero.
    QCOMPARE(r.totals(), QStringList(7));
}

// HB-03 is the one book of its type, and HB-02 the one with its receipts used up. Column names and
// types here must match the QFETCH lines of the test.
void WriteOffWindowTest::typeAndUsedUpReloadTheList_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("usedUp");
    QTest::addColumn<QStringList>("books");
    QTest::newRow("a type") << "停车费定额发票" << false << QStringList{"HB-03"};
    QTest::newRow("all, used up") << "全部" << true << QStringList{"HB-02"};
    QTest::newRow("a type, used up") << "物业服务费收据" << true << QStringList{"HB-02"};
}

void WriteOffWindowTest::typeAndUsedUpReloadTheList()
{
    QFETCH(QString, type);
    QFETCH(bool, usedUp);
    QFETCH(QStringList, books);
    Rig r;
    r.open02();
    // The filters are set after the list is filled, so the test covers a reload and not just the
    // first fill.
    r.choose("Combo1", type);
    if (usedUp)
        r.tick("Check4");
    QCOMPARE(r.books(), books);
}

void WriteOffWindowTest::marksKeepRunningTotals()
{
    Rig r;
    r.open02();
    r.clickRow(2);
    QCOMPARE(r.grid()->text(2, WriteOffWindow::Mark), QStringLiteral("√"));
    QCOMPARE(r.grid()->cellBackColor(2, WriteOffWindow::Mark), QColor(187, 204, 250));
    // One book, HB-01, with the figures of its row: 2 used, 1 blank, 150.00 in receipts and 50.00
    // unpaid.
    QCOMPARE(r.totals(), (QStringList{"1", "2", "1", "1", "1", "150.00", "50.00"}));
    // With Shift the earlier mark stays. HB-02 adds 4 used receipts and 40.00, giving 2 + 4 = 6
    // and 150.00 + 40.00 = 190.00.
    r.clickRow(3, Qt::ShiftModifier);
    QCOMPARE(r.totals(), (QStringList{"2", "6", "1", "1", "1", "190.00", "50.00"}));
    // A plain click on a marked row removes that row alone: 6 - 2 = 4 and 190.00 - 150.00 = 40.00.
    r.clickRow(2);
    QCOMPARE(r.totals(), (QStringList{"1", "4", "0", "0", "0", "40.00", "0.00"}));
    // Marks the whole list, and row 3, marked already, stays marked. Blanks add up to 4 + 1 + 0 =
    // 5.
    r.tick("Check5");
    QCOMPARE(r.totals(), (QStringList{"3", "6", "1", "5", "1", "190.00", "50.00"}));
    r.tick("Check5");
    // After marks have been cleared the boxes show zeros, unlike the empty boxes of a fresh list.
    QCOMPARE(r.totals(), (QStringList{"0", "0", "0", "0", "0", "0.00", "0.00"}));
}

void WriteOffWindowTest::refusesBooksWithUnpaidReceipts()
{
    Rig r;
    r.open02();
    r.clickRow(1);
    // Row 1 could be written off alone; row 2 has one unpaid receipt. One such book stops the
    // whole save.
    r.clickRow(2);
    r.click("Command2");
    QCOMPARE(r.prompt.texts(), QStringList{QStringLiteral("存在未收款的预开票据，不能核销，请核对")});
    // The selection lands on the row that caused the refusal, so the user sees which book is
    // meant.
    QCOMPARE(r.grid()->row(), 2);
    QCOMPARE(r.grid()->rowSel(), 2);
    QCOMPARE(r.scalar(QStringLiteral("SELECT COUNT(*) FROM \"票据核销记录\"")).toInt(), 0);
}

void WriteOffWindowTest::questionAnsweredNoWritesNothing()
{
    Rig r;
    r.open02();
    r.clickRow(1);
    // With Check1 on, saving asks first whether the remaining receipts are to be voided. HB-03 has
    // 4 of them.
    r.tick("Check1");
    // The answer has to be set before the click, because the question comes up while the click is
    // still being handled.
    r.prompt.answerQuestion(false);
    r.click("Command2");
    QCOMPARE(r.prompt.texts(), QStringList{QStringLiteral("是否确认剩余票据做作废处理？")});
    QCOMPARE(r.books().size(), 3);
    QCOMPARE(r.scalar(QStringLiteral("SELECT COUNT(*) FROM \"票据核销记录\"")).toInt(), 0);
}

void WriteOffWindowTest::confirmsAndTakesTheBooksOffTheList()
{
    Rig r;
    r.open02();
    // Skips row 2, the book with the unpaid receipt, so the save is not refused.
    r.clickRow(1);
    r.clickRow(3);
    r.tick("Check1");
    r.tick("Check3");
    r.prompt.answerQuestion(true);
    r.click("Command2");
    QCOMPARE(r.prompt.texts(),
             (QStringList{QStringLiteral("是否确认剩余票据做作废处理？"), QStringLiteral("票据核销处理完成！")}));
    QCOMPARE(r.prompt.shown().last().title, QStringLiteral("提醒"));
    QCOMPARE(r.books(), QStringList{"HB-01"});
    // HB-01 was number 2 in the list and moves up to 1 once the others are gone.
    QCOMPARE(r.grid()->text(1, WriteOffWindow::Index), QStringLiteral("1"));
    // The totals are blank again, and the next number is already in place for a further save.
    QCOMPARE(r.totals(), QStringList(7));
    QCOMPARE(r.text("Text8"), QStringLiteral("00002"));
    QCOMPARE(r.status("HB-03"), QStringLiteral("核销"));
    QCOMPARE(r.status("HB-02"), QStringLiteral("核销"));
    // The book that was not marked keeps its status.
    QCOMPARE(r.status("HB-01"), QStringLiteral("领用"));
    QCOMPARE(r.scalar(QStringLiteral("SELECT \"核销人\" FROM \"票据核销记录\" WHERE \"核销记录编号\" = '00001'")).toString(),
             QStringLiteral("1003"));
}

void WriteOffWindowTest::prefixEditorRebuildsTheNumber()
{
    Rig r;
    r.open02();
    r.click("Command5");
    QVERIFY(r.get<QWidget>("Picture1")->isVisible());
    r.get<QLineEdit>("Text9")->setText(QStringLiteral("HX"));
    r.click("Command7");
    QVERIFY(!r.get<QWidget>("Picture1")->isVisible());
    // Taking over the prefix changes the front of the number only; the running part stays at
    // 00001.
    QCOMPARE(r.text("Text8"), QStringLiteral("HX00001"));
    // HB-02 has neither unpaid nor blank receipts, so the save meets no refusal on the way.
    r.clickRow(3);
    r.click("Command2");
    // The prefix is also stored in a column of its own, and it carries over to the next number.
    QCOMPARE(r.scalar(QStringLiteral("SELECT \"字\" FROM \"票据核销记录\" WHERE \"核销记录编号\" = 'HX00001'")).toString(),
             QStringLiteral("HX"));
    QCOMPARE(r.text("Text8"), QStringLiteral("HX00002"));
}

void WriteOffWindowTest::failedWriteKeepsTheListToRetry()
{
    Rig r;
    r.open02();
    r.clickRow(3);
    // The trigger breaks the insert into 票据核销. In SQLite, RAISE(ABORT) undoes just the failing
    // statement, so the empty 票据核销记录 checked below is the save's own doing.
    r.session.db().exec(QStringLiteral("CREATE TRIGGER \"故障\" BEFORE INSERT ON \"票据核销\""
                                       " BEGIN SELECT RAISE(ABORT, '写入失败'); END"));
    r.click("Command2");
    QCOMPARE(r.prompt.texts().size(), 1);
    QVERIFY(r.prompt.texts().first().contains(QStringLiteral("写入失败")));
    // List, mark and number stay as they were, which is what lets the user press the same button
    // again.
    QCOMPARE(r.books().size(), 3);
    QCOMPARE(r.grid()->text(3, WriteOffWindow::Mark), QStringLiteral("√"));
    QCOMPARE(r.text("Text8"), QStringLiteral("00001"));
    QCOMPARE(r.scalar(QStringLiteral("SELECT COUNT(*) FROM \"票据核销记录\"")).toInt(), 0);
    r.session.db().exec(QStringLiteral("DROP TRIGGER \"故障\""));
    // No row is marked anew for the second try. It succeeds with the kept mark, and 3 - 1 = 2
    // books remain.
    r.click("Command2");
    QCOMPARE(r.prompt.texts().last(), QStringLiteral("票据核销处理完成！"));
    QCOMPARE(r.books().size(), 2);
}

void WriteOffWindowTest::bookTakenMeanwhileKeepsTheList()
{
    Rig r;
    r.open02();
    r.clickRow(1);
    r.clickRow(3);
    r.tick("Check3");
    // HB-02 (row 3) returned by another window after the list was read.
    r.session.db().exec(QStringLiteral("UPDATE \"票据领用清单\" SET \"归还日期\" = '2026-06-30' WHERE \"ID\" = 2"));
    r.click("Command2");
    QCOMPARE(r.prompt.texts(), QStringList{QStringLiteral("票据本 HB-02 已被他人核销或归还，本次核销未保存")});
    // The cursor goes to the book named in the message, and the grid still lists it as it was
    // read.
    QCOMPARE(r.grid()->row(), 3);
    QCOMPARE(r.grid()->rowSel(), 3);
    QCOMPARE(r.books().size(), 3);
    QCOMPARE(r.grid()->text(1, WriteOffWindow::Mark), QStringLiteral("√"));
    QCOMPARE(r.text("Text8"), QStringLiteral("00001"));
    QCOMPARE(r.scalar(QStringLiteral("SELECT COUNT(*) FROM \"票据核销记录\"")).toInt(), 0);
    // HB-03 was free to be written off, yet it is left alone too: the marked books are saved
    // together or not at all.
    QCOMPARE(r.status("HB-03"), QStringLiteral("领用"));
}

void WriteOffWindowTest::printsTheSheetOfTheMarkedBooks()
{
    Rig r;
    r.open02();
    r.clickRow(1);
    r.clickRow(2);
    // The folder is deleted with this object, so the PDF must be read before the test ends.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("核销单.pdf"));
    // Set before Command1 is pressed, since printing asks for the printer during the click.
    r.prompt.answerPrinterWithPdf(pdf);
    // Scrolled sideways, the sheet stays as the unscrolled list lays it out.
    r.grid()->showCell(1, WriteOffWindow::Detail);
    r.click("Command1");
    QCOMPARE(r.prompt.texts(), QStringList());
    const QString text = pdfText(pdf);
    QVERIFY(text.contains(QStringLiteral("票据核销清单")));
    QVERIFY(text.contains(QRegularExpression(asRead(QStringLiteral("核销部门：\\s*02 江南花园管理处\\s+日期：\\s*"))
                                             + QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"))
                                             + asRead(QStringLiteral("\\s+编号：\\s*00001")))));
    // Line numbers on the sheet count the printed books. Here they match the grid because rows 1
    // and 2 are the marked ones.
    QVERIFY(text.contains(QRegularExpression(QStringLiteral(
        "1\\s+HB-03\\s+停车费定额发票\\s+2026/06/01\\s+0021\\s+0024\\s+4\\s+0\\s+0\\s+4\\s+0\\.00\\s+0\\s+0\\.00"))));
    QVERIFY(text.contains(QRegularExpression(QStringLiteral(
        "2\\s+HB-01\\s+物业服务费收据\\s+2026/06/01\\s+0001\\s+0004\\s+4\\s+2\\s+1\\s+1\\s+150\\.00\\s+1\\s+50\\.00"))));
    QVERIFY(!text.contains(QStringLiteral("HB-02")));
    // The sums are 0 + 2, 0 + 1 and 4 + 1, then the amounts and the unpaid receipt of HB-01. The
    // number of receipts, 4 + 4, is not totalled. The line breaks in the pattern make sure this is
    // a line by itself.
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("\\n\\s*合计\\s+2\\s+1\\s+5\\s+150\\.00\\s+1\\s+50\\.00\\s*\\n"))));
    QVERIFY(text.contains(QRegularExpression(asRead(QStringLiteral("打印日期 .*签字：")))));
    // Inside the page's margins of a quarter inch, the title too. The reader boxes a word
    // by its face's own line, which the sheet centres on its line of 18 or 9 points.
    const QList<PdfWord> words = pdfWords(pdf);
    QVERIFY(!words.isEmpty());
    // 6.35 mm is 18 points; the 0.1 taken off allows for rounding, so 17.9 is the limit.
    constexpr double Margin = 6.35 * 72 / 25.4 - 0.1;
    for (const PdfWord &w : words) {
        const double half = (w.text == QStringLiteral("票据核销清单") ? 18.0 : 9.0) / 2;
        // Top and bottom are rebuilt from the centre and the line height. A title centred at 27
        // points reaches from 18 to 36, while left and right come straight from the reader's box.
        const double top = w.box.center().y() - half;
        const double bottom = w.box.center().y() + half;
        QVERIFY2(top >= Margin && w.box.left() >= Margin && w.box.right() <= w.pageWidth - Margin
                     && bottom <= w.pageHeight - Margin,
                 qPrintable(QStringLiteral("%1 at %2, %3 to %4, %5 pt")
                                .arg(w.text).arg(w.box.left()).arg(top).arg(w.box.right()).arg(bottom)));
    }
}

// 查看 opens the book the row was filled from, whatever its number cell says.
void WriteOffWindowTest::detailShowsTheBookListed()
{
    Rig r;
    r.open02();
    // Makes the cell disagree with its row: a lookup by the shown number would open HB-02.
    r.grid()->setText(1, WriteOffWindow::Number, QStringLiteral("HB-02"));
    QString shown;
    // Has to be in place before the click, which does not return while the dialog is open. The
    // callback reads the number and then presses the button that ends the dialog.
    const QPointer<QTimer> watch = whenModal([&](QWidget *w) {
        shown = byName<QLineEdit>(w, QStringLiteral("Text1"))->text();
        QTest::mouseClick(byName<QPushButton>(w, QStringLiteral("Command1")), Qt::LeftButton);
    });
    r.grid()->showCell(1, WriteOffWindow::Detail);
    clickCell(r.grid(), 1, WriteOffWindow::Detail);
    // Stops the watcher before the captured text goes out of scope. If the timer is already gone
    // the QPointer is null, and deleting null does nothing.
    delete watch.data();
    QCOMPARE(shown, QStringLiteral("HB-03"));
    QCOMPARE(r.prompt.texts(), QStringList());
}

void WriteOffWindowTest::writesOffADemoBookFromTheMenu()
{
    DemoApplicationRig r;
    QVERIFY(r.started);
    QMdiSubWindow *sub = r.open(QStringLiteral("票据核销"));
    QVERIFY(sub);
    QWidget *w = sub->widget();
    QCOMPARE(w->objectName(), QStringLiteral("frm票据核销"));
    auto *groups = byName<QComboBox>(w, QStringLiteral("Combo3"));
    groups->setCurrentIndex(groups->findText(QStringLiteral("财务部票据组")));
    emit groups->activated(groups->currentIndex());
    auto *tree = byName<QTreeWidget>(w, QStringLiteral("TreeView1"));
    // Without the recursive flag this searches top-level items, so the department has to be at the
    // top of the tree.
    const auto found = tree->findItems(QStringLiteral("02 江南花园管理处"), Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    tree->setCurrentItem(found.first());
    // The signal is emitted directly, so the drop-down need not be open and no item position is
    // needed.
    emit tree->itemDoubleClicked(found.first(), 0);
    auto *grid = byName<FlexGrid>(w, QStringLiteral("MSFlexGrid1"));
    QVERIFY(grid->rows() > 1);
    // The demo already holds records up to HX00003, so the next one is 4 and keeps the prefix.
    QCOMPARE(byName<QLineEdit>(w, QStringLiteral("Text8"))->text(), QStringLiteral("HX00004"));
    const int row = 1;
    // Read before saving, because the row leaves the list once the book is written off.
    const QString book = grid->text(row, WriteOffWindow::Number);
    clickCell(grid, row, WriteOffWindow::Number);
    QTest::mouseClick(byName<QCheckBox>(w, QStringLiteral("Check2")), Qt::LeftButton);
    QTest::mouseClick(byName<QCheckBox>(w, QStringLiteral("Check3")), Qt::LeftButton);
    r.prompt.answerQuestion(true);
    QTest::mouseClick(byName<QPushButton>(w, QStringLiteral("Command2")), Qt::LeftButton);
    // Looks at the last message, so a question asked before it does not matter.
    QCOMPARE(r.prompt.texts().last(), QStringLiteral("票据核销处理完成！"));
    QCOMPARE(r.session.db()
                 .scalar(QStringLiteral("SELECT \"核销记录编号\" FROM \"票据核销\" WHERE \"入库单编号\" = ?"), {book})
                 .toString(),
             QStringLiteral("HX00004"));
    QVERIFY(r.session.db()
                .scalar(QStringLiteral("SELECT \"归还日期\" FROM \"票据领用清单\" WHERE \"入库单编号\" = ?"), {book})
                .isValid());
}

void WriteOffWindowTest::opensTheGroupsRecordsOnTheDemo()
{
    DemoApplicationRig r;
    QVERIFY(r.started);
    QMdiSubWindow *sub = r.open(QStringLiteral("票据核销"));
    QVERIFY(sub);
    QWidget *w = sub->widget();
    auto *groups = byName<QComboBox>(w, QStringLiteral("Combo3"));
    groups->setCurrentIndex(groups->findText(QStringLiteral("财务部票据组")));
    emit groups->activated(groups->currentIndex());
    auto *records = byName<QPushButton>(w, QStringLiteral("Command3"));
    QVERIFY(records->isEnabled());
    QTest::mouseClick(records, Qt::LeftButton);
    // The search starts at the top-level window because the records open in a window of their own,
    // not inside this one.
    auto *window = w->window()->findChild<QWidget *>(QStringLiteral("frm票据核销记录"));
    QVERIFY(window);
    auto *list = byName<FlexGrid>(window, QStringLiteral("MSFlexGrid1"));
    // Reads the list afresh at each call, so the same helper serves before and after the search.
    const auto listed = [list] {
        QStringList out;
        for (int row = 1; row < list->rows(); ++row)
            out << list->text(row, 1);
        return out;
    };
    QCOMPARE(listed(), QStringList{"HX00003"}); // the current year's, as it opens
    // Moving the start date back brings in an older record, listed ahead of HX00003.
    byName<QLineEdit>(window, QStringLiteral("Text1(0)"))->setText(QStringLiteral("2024/01/01"));
    QTest::mouseClick(byName<QPushButton>(window, QStringLiteral("Command1")), Qt::LeftButton);
    QCOMPARE(listed(), (QStringList{"HX00002", "HX00003"}));
    // Choosing a record fills the second grid with its lines; more than one row means there is
    // something below the heading.
    clickCell(list, 1, 2);
    QVERIFY(byName<FlexGrid>(window, QStringLiteral("MSFlexGrid2"))->rows() > 1);
    QCOMPARE(r.prompt.texts(), QStringList());
}

NORVANE_TEST_CLASS(WriteOffWindowTest)
#include "WriteOffWindowTest.moc"
