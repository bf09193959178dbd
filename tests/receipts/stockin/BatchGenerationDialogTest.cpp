/*
 * Drives the batch generation dialog as a clerk would: typing, choosing and clicking, then reading
 * the boxes, the messages, the progress display and the stored rows. Rig opens the stock-in window
 * over the SQL company, presses Command5 and waits until the dialog is active, because focus
 * checks depend on that; its Dialog half reaches the controls by name. Running batches are
 * observed and interrupted from zero-interval timers that fire while the dialog processes events.
 * One test injects a failure by statement count and so relies on the exact sequence of statements
 * in a run.
 */
#include "AppInfo.h"
#include "BatchGenerationDialog.h"
#include "DemoApplicationRig.h"
#include "DemoWindowRig.h"
#include "FlexGrid.h"
#include "ReceiptClerk.h"
#include "StockInFixture.h"
#include "StockInWindow.h"
#include "TestRegistry.h"
#include "Widgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

namespace {

// Post CW04 stocks in for group 1 alone, which handles a receipt, a tax-control invoice
// and a fixed-amount ticket, and manages department 02 with machine SK001 in service.
const char *const Company = R"sql(
INSERT INTO "职能部门new" ("职能部门编号", "职能部门名称") VALUES ('02', '江南花园管理处'), ('05', '东城广场管理处');
INSERT INTO "票据管理人组" ("管理人ID", "名称") VALUES (1, '财务部票据组'), (2, '江南花园票据组');
INSERT INTO "票据管理人员" ("管理人ID", "岗位", "入库", "结束日期") VALUES (1, 'CW04', 1, NULL), (2, 'CW04', 0, NULL);
INSERT INTO "票据类型" ("票据类型代号", "票据类型", "税控", "定额", "面值", "份数") VALUES
    ('SJ01', '物业服务费收据', 0, 0, NULL, 50),
    ('FP01', '增值税普通发票', 1, 0, NULL, 25),
    ('DE05', '停车费定额发票', 0, 1, 5.00, 100),
    ('SJ09', '别组的收据', 0, 0, NULL, 10);
INSERT INTO "票据管理人票据类型" ("管理人ID", "票据类型代号") VALUES (1, 'SJ01'), (1, 'FP01'), (1, 'DE05'), (2, 'SJ09');
INSERT INTO "票据管理人管理部门" ("管理人ID", "部门") VALUES (1, '02');
INSERT INTO "票据税控机" ("税控机编号", "使用单位", "启用日期", "终止日期") VALUES
    ('SK001', '02', '2021-03-01', NULL),
    ('SK002', '02', '2019-01-01', '2023-12-31'),
    ('SK004', '05', '2020-01-01', NULL);
)sql";

// setCurrentIndex does not emit activated, which Qt keeps for the user's own choice, so it is
// emitted by hand. A missing text ends this helper and marks the test failed, but the caller goes
// on.
void choose(QComboBox *combo, const QString &text)
{
    const int i = combo->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    combo->setCurrentIndex(i);
    emit combo->activated(i);
}

// The dialog as the stock-in window opens it, and its controls by name.
struct Dialog {
    // Turns null when the dialog is deleted, which is how tests notice that it has closed.
    QPointer<BatchGenerationDialog> dialog;

    template <class T>
    T *get(const char *name) { return byName<T>(dialog.data(), QString::fromUtf8(name)); }
    QLineEdit *edit(const char *name) { return get<QLineEdit>(name); }
    QString text(const char *name) { return edit(name)->text(); }
    // Types into a box as a user does, the focus moving there first.
    void type(const char *box, const QString &text)
    {
        // Moving the focus first makes the box left behind see its focus-out; the prefix box, for
        // one, proposes a serial at that moment.
        edit(box)->setFocus();
        edit(box)->clear();
        QTest::keyClicks(edit(box), text);
    }
    void click(const char *name) { QTest::mouseClick(get<QAbstractButton>(name), Qt::LeftButton); }
    void chooseType(const QString &name) { choose(get<QComboBox>("Combo1"), name); }
    // The example batch: serial rule, prefix PJ, serial 5 written "0000", receipts
    // from 00000101, 50 a book (the type's own), two books.
    void fillExample(const QString &books = QStringLiteral("2"))
    {
        chooseType(QStringLiteral("物业服务费收据"));
        type("Text6", QStringLiteral("PJ"));
        click("Option1(0)");
        // Comes after the type and the prefix, because choosing a type and leaving the prefix box
        // each write a proposed serial into this box.
        type("Text1(0)", QStringLiteral("5"));
        type("Text1(1)", QStringLiteral("0000"));
        type("Text4", QStringLiteral("00000101"));
        // With first number, copies and books in place the last number fills itself in as
        // 00000200, so Text3 is not typed.
        type("Text5", books);
    }
};

// Both bases have get and click; the using declarations make the plain names mean the dialog's
// controls, and the window's own are reached as DemoWindowRig::get.
struct Rig : DemoWindowRig<StockInWindow>, Dialog {
    explicit Rig(const QString &rows = {}) : DemoWindowRig(Fixture{QString::fromUtf8(Company) + rows, receiptClerk()})
    {
        DemoWindowRig::click("Command5");
        dialog = window->findChild<BatchGenerationDialog *>();
        // A failed check here returns from the constructor and no further, so a test body may
        // still start with a null dialog.
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // Without an active window QApplication::focusWidget() has nothing to report, and the
        // focus checks would fail.
        dialog->windowHandle()->requestActivate();
        QTRY_COMPARE(QApplication::activeWindow(), dialog.data());
    }
    using Dialog::click;
    using Dialog::get;
    QStringList books()
    {
        // Ordered by ID to give the books in the order they were written.
        QSqlQuery q = session.db().exec(QStringLiteral("SELECT \"入库单编号\" FROM \"票据入库单\" ORDER BY \"ID\""));
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    int receipts() { return scalar(QStringLiteral("SELECT COUNT(*) FROM \"票据\"")).toInt(); }
};

} // namespace

class BatchGenerationDialogTest : public QObject {
    Q_OBJECT
private slots:
    void opensForTheWindowsGroup();
    void inputsFollowOneAnother();
    void generatesTheBatch();
    void refusalMovesTheFocus_data();
    void refusalMovesTheFocus();
    void cancelStopsAfterTheCurrentBook_data();
    void cancelStopsAfterTheCurrentBook();
    void buttonsAreOffWhileTheBatchRuns();
    void failureReportsWhatWasWritten();
    void generatesOnTheDemoCompany();
};

void BatchGenerationDialogTest::opensForTheWindowsGroup()
{
    Rig r;
    QVERIFY(r.dialog);
    QVERIFY(r.dialog->isVisible());
    QVERIFY(r.dialog->isModal());
    QCOMPARE(r.dialog->objectName(), QStringLiteral("frm批量生成票据"));
    QCOMPARE(r.dialog->windowTitle(), QStringLiteral("批量生成票据"));
    // The group's types by name, none chosen; its machines in service today.
    const QStringList types = itemTexts(r.get<QComboBox>("Combo1"));
    // Compared as a set, leaving the order open; the size check after it rules out a name listed
    // twice. SJ09 belongs to group 2 and is absent.
    QCOMPARE(QSet<QString>(types.begin(), types.end()), (QSet<QString>{"物业服务费收据", "增值税普通发票", "停车费定额发票"}));
    QCOMPARE(types.size(), 3);
    QCOMPARE(r.get<QComboBox>("Combo1")->currentIndex(), -1);
    QCOMPARE(QApplication::focusWidget(), r.get<QComboBox>("Combo1"));
    // SK002 ended in 2023 and SK004 belongs to department 05, which group 1 does not manage; the
    // entry for no machine stands first and is chosen.
    QCOMPARE(itemTexts(r.get<QComboBox>("Combo2")), (QStringList{"[无]", "SK001"}));
    QCOMPARE(r.get<QComboBox>("Combo2")->currentIndex(), 0);
    QCOMPARE(r.text("Text1(1)"), QStringLiteral("00000000"));
    for (const char *box : {"Text6", "Text1(0)", "Text2", "Text4", "Text3", "Text5"})
        QCOMPARE(r.text(box), QString());
    QCOMPARE(r.get<QDateEdit>("dtDate")->date(), QDate::currentDate());
    // No day the server cannot store.
    QCOMPARE(r.get<QDateEdit>("dtDate")->minimumDate(), QDate(1753, 1, 1));
    QCOMPARE(r.get<QLabel>("Label2")->text(), QStringLiteral("进度："));
    QVERIFY(!r.get<QRadioButton>("Option1(0)")->isChecked());
    QVERIFY(!r.get<QRadioButton>("Option1(1)")->isChecked());
    for (const char *name : {"Label1(0)", "Text1(0)", "Label1(10)", "Text1(1)"})
        QVERIFY(r.get<QWidget>(name)->isEnabled());
    // 取消 closes it; the stock-in window's list stays as it was.
    r.click("Command4");
    // Polled, since the dialog may be deleted through the event loop after the click.
    QTRY_VERIFY(!r.dialog);
    // One row is the headings alone: opening and closing the dialog loaded nothing.
    QCOMPARE(r.DemoWindowRig::get<FlexGrid>("MSFlexGrid1")->rows(), 1);
    QVERIFY(r.prompt.shown().isEmpty());
}

void BatchGenerationDialogTest::inputsFollowOneAnother()
{
    // PJ0012 makes 13 the next serial under PJ. 2026-00000041 is not digits alone, so the empty
    // prefix still starts at 1.
    Rig r(QStringLiteral("INSERT INTO \"票据入库单\" (\"入库单编号\", \"管理人ID\", \"票据类型编号\", \"起始编号\", \"终止编号\","
                         " \"入库时间\", \"状态\") VALUES ('PJ0012', 1, 'SJ01', '1', '1', '2025-01-01', '在库'),"
                         " ('2026-00000041', 1, 'SJ01', '1', '1', '2025-01-01', '在库')"));
    // A type brings its copies per book and the next serial of the prefix.
    r.chooseType(QStringLiteral("停车费定额发票"));
    QCOMPARE(r.text("Text2"), QStringLiteral("100"));
    QCOMPARE(r.text("Text1(0)"), QStringLiteral("1"));
    QCOMPARE(QApplication::focusWidget(), r.edit("Text4"));
    // A prefix typed afterwards gets its own, once the focus leaves it.
    r.type("Text6", QStringLiteral("PJ"));
    // Still the proposal for the empty prefix: typing alone does not ask again, leaving the box
    // does.
    QCOMPARE(r.text("Text1(0)"), QStringLiteral("1"));
    r.edit("Text2")->setFocus();
    QCOMPARE(r.text("Text1(0)"), QStringLiteral("13"));
    r.chooseType(QStringLiteral("物业服务费收据"));
    QCOMPARE(r.text("Text2"), QStringLiteral("50"));
    QCOMPARE(r.text("Text1(0)"), QStringLiteral("13"));
    // The last number of the batch follows the first number, the copies and the books.
    r.type("Text4", QStringLiteral("00000101"));
    // 101 + 50 × 0 − 1 = 100, written at the width of the first number.
    QCOMPARE(r.text("Text3"), QStringLiteral("00000100")); // no books yet
    r.type("Text5", QStringLiteral("2"));
    // 101 + 50 × 2 − 1 = 200.
    QCOMPARE(r.text("Text3"), QStringLiteral("00000200"));
    r.type("Text2", QStringLiteral("25"));
    // 101 + 25 × 2 − 1 = 150; the typed copies count here, not the type's 50.
    QCOMPARE(r.text("Text3"), QStringLiteral("00000150"));
    r.edit("Text4")->clear();
    // Without a first number there is nothing to compute, so the last result stays.
    QCOMPARE(r.text("Text3"), QStringLiteral("00000150"));
    // The first-number rule has no serial.
    r.click("Option1(1)");
    for (const char *name : {"Label1(0)", "Text1(0)", "Label1(10)", "Text1(1)"})
        QVERIFY(!r.get<QWidget>(name)->isEnabled());
    r.click("Option1(0)");
    for (const char *name : {"Label1(0)", "Text1(0)", "Label1(10)", "Text1(1)"})
        QVERIFY(r.get<QWidget>(name)->isEnabled());
    QVERIFY(r.prompt.shown().isEmpty());
}

void BatchGenerationDialogTest::generatesTheBatch()
{
    Rig r;
    r.fillExample();
    QCOMPARE(r.text("Text3"), QStringLiteral("00000200"));
    r.click("Command2");
    QCOMPARE(r.prompt.texts(), QStringList{"票据生成完毕！"});
    QCOMPARE(r.prompt.shown()[0].title, QStringLiteral("提示"));
    QCOMPARE(r.prompt.shown()[0].icon, Prompt::Icon::None);
    QCOMPARE(r.get<QLabel>("Label2")->text(), QStringLiteral("票据已生成！"));
    QCOMPARE(r.get<QProgressBar>("ProgressBar1")->maximum(), 2);
    QCOMPARE(r.get<QProgressBar>("ProgressBar1")->value(), 2);
    QVERIFY(!QApplication::overrideCursor());
    // Serials 5 and 6 at the width of the pattern 0000, after the prefix.
    QCOMPARE(r.books(), (QStringList{"PJ0005", "PJ0006"}));
    QCOMPARE(r.scalar(QStringLiteral("SELECT COUNT(*) FROM \"票据入库单\" WHERE \"管理人ID\" = 1")).toInt(), 2);
    QCOMPARE(r.receipts(), 100);
    // The dialog stays open with its inputs, the stock-in window's list as it was; a
    // second run writes nothing.
    QVERIFY(r.dialog->isVisible());
    QCOMPARE(r.DemoWindowRig::get<FlexGrid>("MSFlexGrid1")->rows(), 1);
    // The inputs are unchanged, so the run is refused before writing, with the stored numbers
    // listed.
    r.click("Command2");
    QCOMPARE(r.prompt.texts().last(), QStringLiteral("下列编号已经存在，请核对！\r\nPJ0005\r\nPJ0006"));
    QCOMPARE(r.prompt.shown().last().title, AppInfo::title());
    QCOMPARE(r.prompt.shown().last().icon, Prompt::Icon::None);
    QCOMPARE(r.books().size(), 2);
    QCOMPARE(r.receipts(), 100);
}

void BatchGenerationDialogTest::refusalMovesTheFocus_data()
{
    QTest::addColumn<QString>("box");     // the input changed from the example
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("titled");     // the program's name and the information icon
    QTest::addColumn<QString>("focus");   // empty: where the click left it
    // A row changes one input of the filled example and names the box the refusal must send the
    // focus to.
    QTest::newRow("copies") << "Text2" << "2.5" << "请输入整数！" << true << "Text2";
    QTest::newRow("first number") << "Text4" << "" << "请输入起始编号！" << true << "Text4";
    QTest::newRow("last number") << "Text3" << "" << "请输入终止编号！" << true << "Text3";
    QTest::newRow("books") << "Text5" << "0" << "本数必须大于0！" << true << "Text5";
    // 999999999999999990 + 50 × 2 − 1 = 1000000000000000089, which has 19 digits.
    QTest::newRow("receipts beyond 18 digits") << "Text4" << "999999999999999990" << "票据号码不能超过18位" << true
                                               << "Text4";
    // Combo2 still stands on the no-machine entry, which a tax-control type may not use.
    QTest::newRow("tax-control type without machine") << "Combo1" << "增值税普通发票" << "请选择对应的税控机" << false
                                                      << "Combo2";
    QTest::newRow("serial") << "Text1(0)" << "x" << "请输入票据本起始编号" << false << "";
}

void BatchGenerationDialogTest::refusalMovesTheFocus()
{
    QFETCH(QString, box);
    QFETCH(QString, value);
    QFETCH(QString, focus);
    Rig r;
    // The change comes after the example, so that input is the one thing wrong.
    r.fillExample();
    if (box == u"Combo1")
        r.chooseType(value);
    else
        r.edit(box.toUtf8().constData())->setText(value);
    r.click("Command2");
    QCOMPARE(r.prompt.shown().size(), 1);
    QTEST(r.prompt.texts()[0], "message");
    QFETCH(bool, titled);
    QCOMPARE(r.prompt.shown()[0].title, titled ? AppInfo::fileName() : AppInfo::title());
    QCOMPARE(r.prompt.shown()[0].icon, titled ? Prompt::Icon::Information : Prompt::Icon::None);
    // An empty focus column means the button just clicked keeps the focus.
    QCOMPARE(QApplication::focusWidget(), r.get<QWidget>(focus.isEmpty() ? "Command2" : focus.toUtf8().constData()));
    QCOMPARE(r.books(), QStringList());
}

void BatchGenerationDialogTest::cancelStopsAfterTheCurrentBook_data()
{
    QTest::addColumn<bool>("closeBox"); // the window's close box, else 取消
    QTest::newRow("取消") << false;
    QTest::newRow("close box") << true;
}

void BatchGenerationDialogTest::cancelStopsAfterTheCurrentBook()
{
    QFETCH(bool, closeBox);
    Rig r;
    r.fillExample(QStringLiteral("3"));
    // Pressed while the second book is announced.
    QTimer canceller;
    // The dialog is the connection's context, so the slot is not called once the dialog is gone. A
    // zero interval fires whenever events are processed, which during a batch is up to the dialog.
    connect(&canceller, &QTimer::timeout, r.dialog.data(), [&] {
        if (r.get<QLabel>("Label2")->text() != u"共3本票据：正在生成第2本票据...")
            return;
        // Stopped before closing so that the request is made once.
        canceller.stop();
        if (closeBox)
            r.dialog->close();
        else
            r.click("Command4");
    });
    canceller.start(0);
    r.click("Command2");
    // Covers a run that ended without the second book being announced; the timer must not act
    // during the later checks.
    canceller.stop();
    // During a run the close box and 取消 ask for a stop; neither may close the dialog.
    QVERIFY(r.dialog && r.dialog->isVisible());
    // The book announced as second is not written: 1 of 3 done, 2 left.
    QCOMPARE(r.prompt.texts(), QStringList{"票据生成已取消：已生成1本（PJ0005），未生成2本。"});
    QCOMPARE(r.prompt.shown()[0].title, QStringLiteral("提示"));
    QCOMPARE(r.books(), QStringList{"PJ0005"});
    QCOMPARE(r.receipts(), 50);
    QCOMPARE(r.get<QLabel>("Label2")->text(), QStringLiteral("票据生成已取消：已生成1本（PJ0005），未生成2本。"));
    QCOMPARE(r.get<QProgressBar>("ProgressBar1")->value(), 1);
    QVERIFY(!QApplication::overrideCursor());
    // Afterwards 取消 closes the dialog again.
    r.click("Command4");
    // Closing may delete the dialog or hide it; either counts.
    QTRY_VERIFY(!r.dialog || !r.dialog->isVisible());
}

// While the batch runs its inputs and 确定 are off, 取消 stays on to stop it, and the
// dialog's own bar is the one progress shown.
void BatchGenerationDialogTest::buttonsAreOffWhileTheBatchRuns()
{
    Rig r;
    r.fillExample();
    // Left empty if the watcher never saw the second book, and then the comparisons below fail
    // instead of passing unnoticed.
    std::optional<bool> closeEnabled, confirmEnabled, inputsEnabled;
    std::optional<int> bars;
    QTimer watcher;
    connect(&watcher, &QTimer::timeout, r.dialog.data(), [&] {
        // closeEnabled doubles as the mark that the snapshot has been taken, so later ticks leave
        // it alone.
        if (r.get<QLabel>("Label2")->text() != u"共2本票据：正在生成第2本票据..." || closeEnabled)
            return;
        closeEnabled = r.get<QPushButton>("Command4")->isEnabled();
        confirmEnabled = r.get<QPushButton>("Command2")->isEnabled();
        inputsEnabled = r.get<QWidget>("Text5")->isEnabled();
        QSet<QProgressBar *> shown; // a dialog is a top-level window and its opener's child
        for (QWidget *top : QApplication::topLevelWidgets())
            for (QProgressBar *bar : top->findChildren<QProgressBar *>())
                if (bar->isVisible())
                    shown.insert(bar);
        bars = int(shown.size());
    });
    watcher.start(0);
    r.click("Command2");
    watcher.stop();
    QCOMPARE(r.prompt.texts(), QStringList{"票据生成完毕！"});
    QCOMPARE(closeEnabled, std::optional(true));
    QCOMPARE(confirmEnabled, std::optional(false));
    QCOMPARE(inputsEnabled, std::optional(false));
    QCOMPARE(bars, std::optional(1));
    // The run must give the controls back when it ends.
    QVERIFY(r.get<QPushButton>("Command4")->isEnabled());
    QVERIFY(r.get<QPushButton>("Command2")->isEnabled());
    QVERIFY(r.get<QWidget>("Text5")->isEnabled());
}

void BatchGenerationDialogTest::failureReportsWhatWasWritten()
{
    Rig r;
    r.fillExample();
    // Replaces the 50 that came with the type, so a whole book means 3 receipts.
    r.type("Text2", QStringLiteral("3"));
    // The duplicate queries of book and receipt numbers, the first book's two probes,
    // row and three receipts (one statement, as the server writes them), the second
    // book's two probes, and then its row.
    r.session.db().failStatementForTest(9);
    // 2 duplicate queries, 4 statements for the first book and 2 probes for the second make 8; the
    // ninth, the second book's row, fails.
    r.click("Command2");
    // Disarmed before the checks below run statements of their own.
    r.session.db().failStatementForTest(0);
    QCOMPARE(r.prompt.shown().size(), 2);
    // The error text comes first and the summary of what was written second.
    QVERIFY2(r.prompt.texts()[0].contains(QStringLiteral("测试注入的语句失败")), qPrintable(r.prompt.texts()[0]));
    QCOMPARE(r.prompt.texts()[1], QStringLiteral("票据生成已停止：已生成1本（PJ0005），未生成1本。"));
    QCOMPARE(r.prompt.shown()[1].icon, Prompt::Icon::Warning);
    QCOMPARE(r.books(), QStringList{"PJ0005"});
    // The receipts of the first book; the second left neither a row nor receipts.
    QCOMPARE(r.receipts(), 3);
    QVERIFY(!QApplication::overrideCursor());
}

void BatchGenerationDialogTest::generatesOnTheDemoCompany()
{
    DemoApplicationRig r(QStringLiteral("1002{}王海涛{}0101{}财务部{}CW04{}票据管理员{}02{}职能部门{}02{}专业技术岗"));
    QVERIFY(r.started);
    QMdiSubWindow *sub = r.open(QStringLiteral("票据入库"));
    QVERIFY(sub);
    auto *batch = byName<QPushButton>(sub->widget(), QStringLiteral("Command5"));
    QVERIFY(batch->isEnabled());
    QTest::mouseClick(batch, Qt::LeftButton);
    Dialog d{sub->widget()->findChild<BatchGenerationDialog *>()};
    QVERIFY(d.dialog);
    QCOMPARE(QApplication::activeModalWidget(), d.dialog.data());
    d.chooseType(QStringLiteral("物业服务费收据"));
    // The greatest number of digits alone is 00000021; the year-and-serial numbers do
    // not count.
    QCOMPARE(d.text("Text1(0)"), QStringLiteral("22"));
    d.type("Text6", QStringLiteral("CW-"));
    // Under this rule a book's number is the prefix followed by its first receipt number, so the
    // serial 22 plays no part.
    d.click("Option1(1)");
    d.type("Text4", QStringLiteral("0100301"));
    d.type("Text5", QStringLiteral("2"));
    // 100301 + 50 × 2 − 1 = 100400, kept at the seven digits of the first number.
    QCOMPARE(d.text("Text3"), QStringLiteral("0100400"));
    d.click("Command2");
    QCOMPARE(r.prompt.texts(), QStringList{"票据生成完毕！"});
    // Joining the receipts to their books shows that the rows hang together: a book without
    // receipts would drop out of the result.
    QSqlQuery q = r.session.db().exec(QStringLiteral(
        "SELECT b.\"入库单编号\", b.\"管理人ID\", b.\"起始编号\", b.\"终止编号\", b.\"状态\", COUNT(r.\"ID\") FROM \"票据入库单\" b"
        " JOIN \"票据\" r ON r.\"入库单编号\" = b.\"入库单编号\" WHERE b.\"入库单编号\" LIKE 'CW-%'"
        " GROUP BY b.\"ID\", b.\"入库单编号\", b.\"管理人ID\", b.\"起始编号\", b.\"终止编号\", b.\"状态\" ORDER BY b.\"ID\""));
    QStringList rows;
    while (q.next())
        rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                            q.value(4).toString(), q.value(5).toString()}
                    .join(u'|');
    QCOMPARE(rows, (QStringList{"CW-0100301|1|0100301|0100350|在库|50", "CW-0100351|1|0100351|0100400|在库|50"}));
    d.click("Command4");
    QTRY_VERIFY(!d.dialog);
}

NORVANE_TEST_CLASS(BatchGenerationDialogTest)
#include "BatchGenerationDialogTest.moc"
