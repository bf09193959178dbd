/*
 * Drives the window that writes a grid into a workbook, from choosing columns to the finished
 * file. Each test builds a Rig, hands its grid to the window with setGrid, works the controls by
 * name, and then looks at the recorded messages, the opened files and the workbook read back as
 * JSON. A successful export closes the window, while a refused one leaves it open with its texts.
 * Since a closed window is deleted only when deferred events are delivered, tests ask windowGone
 * before they rely on it being gone.
 */
#include "AppInfo.h"
#include "ExportWindow.h"
#include "FlexGrid.h"
#include "GridExportTestBook.h"
#include "RecordingShell.h"
#include "ScriptedPrompt.h"
#include "Session.h"
#include "TestRegistry.h"
#include "Widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QJsonArray>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace GridExportTestBook;

namespace {

// The file types the last file dialog offered.
QString offeredFilter(const ScriptedPrompt &prompt)
{
    // Goes backwards, as other messages may have been recorded after the dialog. The index is
    // signed, so an empty list starts at -1 and the loop is skipped.
    for (qsizetype i = prompt.shown().size() - 1; i >= 0; --i)
        if (prompt.shown()[i].kind == ScriptedPrompt::Kind::SaveFile)
            return prompt.shown()[i].filter;
    return {};
}

// The source grid: a heading of two fixed rows (部门 over both, 领用 over 数量 and 金额),
// a column with no heading at all, one headed only in its second row, a hidden key
// column and a column left to the General alignment.
void fillIssueGrid(FlexGrid &g, int dataRows = 2)
{
    const QStringList upper = {"部门", "领用", "领用", "", "", "编号", "说明"};
    const QStringList lower = {"部门", "数量", "金额", "", "备注", "编号", "说明"};
    // In twips. Width 0 is what hides column 5, the key column.
    const int widths[] = {1500, 1200, 2000, 800, 900, 0, 1700};
    g.setFixedRows(2);
    g.setColCount(int(upper.size()));
    for (int c = 0; c < upper.size(); ++c) {
        g.setText(0, c, upper[c]);
        g.setText(1, c, lower[c]);
        g.setColWidthTwips(c, widths[c]);
        g.setColAlignment(c, c == 6 ? FlexGrid::General : FlexGrid::LeftCenter);
    }
    QList<QStringList> rows;
    // Values follow from the row number: row 1 holds 部门1, 2, 1.50 and K1, which the export test
    // looks for again.
    for (int r = 0; r < dataRows; ++r)
        rows << QStringList{QStringLiteral("部门%1").arg(r), QString::number(r + 1), QStringLiteral("%1.50").arg(r),
                            QStringLiteral("无标题"), QStringLiteral("急"), QStringLiteral("K%1").arg(r),
                            QStringLiteral("说明%1").arg(r)};
    // Filling the same grid again replaces its data rows, so a later call with one row makes it
    // shorter.
    g.setRows(rows);
}

// Everything one export test needs: the scripted prompt and recording shell behind a session, a
// work window with the source grid, and the export window. The order of the members matters, since
// the session is built from the prompt and the shell, the grid from its work window, and the
// export window from the session.
struct Rig {
    ScriptedPrompt prompt;
    RecordingShell shell;
    Session session{prompt, shell};
    QTemporaryDir dir;
    std::unique_ptr<QWidget> workWindow = std::make_unique<QWidget>();
    // Owned by workWindow: once that is reset, this pointer must not be used any more.
    FlexGrid *grid = new FlexGrid(workWindow.get());
    // A QPointer, because the window deletes itself after closing; it then turns null instead of
    // dangling.
    QPointer<ExportWindow> window = new ExportWindow(session);

    Rig() { fillIssueGrid(*grid); }
    // Runs before the members are destroyed, so the window goes while its session still exists.
    // After a finished export data() is null and the delete does nothing.
    ~Rig() { delete window.data(); }

    template <class T>
    T *control(const char *name) { return byName<T>(window.data(), QString::fromUtf8(name)); }
    FlexGrid *chooser() { return control<FlexGrid>("Grid1"); }
    // Text1(0) is the path, Text1(1) the title and Text1(2) the sheet name.
    QLineEdit *text(int i) { return byName<QLineEdit>(window.data(), QStringLiteral("Text1(%1)").arg(i)); }
    // Row 0 of the chooser holds the headings and row 1 the marks.
    QStringList chooserRow(int row)
    {
        QStringList out;
        for (int c = 0; c < chooser()->cols(); ++c)
            out << chooser()->text(row, c);
        return out;
    }
    QPoint cellCentre(int row, int col)
    {
        // visualRect counts from the viewport's corner, so clicks at this point must be sent to
        // the viewport, not to the grid itself.
        return chooser()->visualRect(chooser()->model()->index(row, col)).center();
    }
    // Config, the path, and the export button.
    void exportTo(const QString &path, const QString &sheetName, const QString &title = QStringLiteral("票据领用"))
    {
        // setGrid takes the sheet name before the title, the reverse of the order of the text
        // boxes.
        window->setGrid(grid, sheetName, title);
        text(0)->setText(path);
        control<QAction>("输出")->trigger();
    }
    // Closed windows go at the next turn of the event loop.
    bool windowGone()
    {
        // A test function does not return to the event loop between its steps, so the pending
        // deletion is delivered by hand; without this the pointer would still be set.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.isNull();
    }
};

} // namespace

class ExportWindowTest : public QObject {
    Q_OBJECT
private slots:
    void configFillsChooser();
    void clicksMarkAndUnmarkColumns();
    void exportsMarkedColumnsAndOpensFile();
    void keepsOtherSheetsOfWorkbook();
    void refusesWithMessages_data();
    void refusesWithMessages();
    void refusesOnceSourceWindowClosed();
    void oneWindowCentredOverMainWindow();
};

void ExportWindowTest::configFillsChooser()
{
    Rig r;
    r.window->setSubtitle(QStringLiteral("票据本编号A01"));
    r.window->setGrid(r.grid, QStringLiteral("领用"), QStringLiteral("票据领用"));
    QCOMPARE(r.window->objectName(), QStringLiteral("frmToExcel"));
    QCOMPARE(r.window->windowTitle(), QStringLiteral("输出到Excel表"));
    // The two heading rows become one text: equal texts are written once (部门), different ones as
    // "领用(数量)", and a lower text alone stays in brackets as "(备注)".
    QCOMPARE(r.chooserRow(0), (QStringList{"部门", "领用(数量)", "领用(金额)", "", "(备注)", "编号", "说明"}));
    // Columns with a heading start marked, the hidden key among them; the one without a heading
    // has no mark.
    QCOMPARE(r.chooserRow(1), (QStringList{"√", "√", "√", "", "√", "√", "√"}));
    FlexGrid *chooser = r.chooser();
    QCOMPARE(chooser->rows(), 2);
    QCOMPARE(chooser->fixedRows(), 1);
    QCOMPARE(chooser->colWidthTwips(3), 0);      // nothing to name it by
    QVERIFY(chooser->colWidthTwips(5) > 0);      // the hidden key column is shown at its text's width
    QCOMPARE(chooser->colWidthTwips(6), 1700);   // the General alignment keeps the grid's width
    const int keyWidth = chooser->colWidthTwips(5);
    QVERIFY(chooser->colWidthTwips(1) > keyWidth); // "领用(数量)" is wider than "编号"
    QCOMPARE(r.text(0)->text(), QString());
    QCOMPARE(r.text(1)->text(), QStringLiteral("票据领用"));
    QCOMPARE(r.text(2)->text(), QStringLiteral("领用"));
    QCOMPARE(r.control<QCheckBox>("Check1")->text(), QStringLiteral("输出时启动Microsoft Excel程序"));
    QVERIFY(r.control<QToolButton>("Command1"));
    QVERIFY(r.control<QAction>("退出"));

    // A second request while the window is open replaces the grid and both texts; the
    // path, the tick and the subtitle stay.
    r.text(0)->setText(QStringLiteral("/tmp/a.xlsx"));
    r.control<QCheckBox>("Check1")->setChecked(true);
    FlexGrid other;
    // In the format string "|" separates the columns, and "<" and ">" set the alignment and are
    // not part of the heading.
    other.setFormatString(QStringLiteral("<姓名|>金额"));
    r.window->setGrid(&other, QStringLiteral("工资"), QStringLiteral("工资发放"));
    QCOMPARE(r.chooserRow(0), (QStringList{"姓名", "金额"}));
    QCOMPARE(r.chooserRow(1), (QStringList{"√", "√"}));
    QCOMPARE(r.text(0)->text(), QStringLiteral("/tmp/a.xlsx"));
    QCOMPARE(r.text(1)->text(), QStringLiteral("工资发放"));
    QCOMPARE(r.text(2)->text(), QStringLiteral("工资"));
    QVERIFY(r.control<QCheckBox>("Check1")->isChecked());
    QCOMPARE(r.window->subtitle(), QStringLiteral("票据本编号A01"));
}

void ExportWindowTest::clicksMarkAndUnmarkColumns()
{
    Rig r;
    r.window->setGrid(r.grid, QStringLiteral("领用"), QStringLiteral("票据领用"));
    r.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(r.window));
    // The marks start out set, so the first click takes this one away and the double click after
    // it must not bring it back.
    QWidget *cells = r.chooser()->viewport();
    // A double click arrives after a click: the column ends unmarked.
    QTest::mouseClick(cells, Qt::LeftButton, {}, r.cellCentre(1, 1));
    QTest::mouseDClick(cells, Qt::LeftButton, {}, r.cellCentre(1, 1));
    QTest::mouseRelease(cells, Qt::LeftButton, {}, r.cellCentre(1, 1)); // the button comes up
    QCOMPARE(r.chooser()->text(1, 1), QString());
    QTest::mouseClick(cells, Qt::LeftButton, {}, r.cellCentre(1, 1));
    // A single click on the empty cell sets the mark again, so clicking works in both directions.
    QCOMPARE(r.chooser()->text(1, 1), QStringLiteral("√"));
    QCOMPARE(r.chooser()->cellAlignment(1, 1), int(FlexGrid::CenterCenter));
}

void ExportWindowTest::exportsMarkedColumnsAndOpensFile()
{
    Rig r;
    r.window->setSubtitle(QStringLiteral("票据本编号A01"));
    r.window->setGrid(r.grid, QStringLiteral("领用"), QStringLiteral("票据领用"));
    // The file dialog offers workbooks only; a name without extension becomes one.
    r.prompt.answerSaveFile(r.dir.filePath(QStringLiteral("领用明细")));
    // The answer has to be queued before this click, as the dialog is asked for while the click is
    // handled.
    r.control<QToolButton>("Command1")->click();
    const QString path = r.dir.filePath(QStringLiteral("领用明细.xlsx"));
    QCOMPARE(r.text(0)->text(), path);
    QVERIFY(offeredFilter(r.prompt).contains(QStringLiteral("(*.xlsx)")));
    // The closing bracket is part of the search, because "*.xls" alone would also be found in
    // "*.xlsx)".
    QVERIFY(!offeredFilter(r.prompt).contains(QStringLiteral("*.xls)")));
    r.prompt.answerSaveFile(QString()); // cancelled: the path stays
    r.control<QToolButton>("Command1")->click();
    QCOMPARE(r.text(0)->text(), path);

    // An empty cell in the mark row means that the column is not exported, just as after a click
    // on it.
    r.chooser()->setText(1, 6, QString()); // 说明 is not chosen
    r.control<QCheckBox>("Check1")->setChecked(true);
    r.control<QAction>("输出")->trigger();
    // Success shows no message; the closed window and the opened file are the signs of it.
    QCOMPARE(r.prompt.texts(), QStringList());
    QVERIFY(r.windowGone());
    QCOMPARE(r.shell.opened, QStringList{path});

    const QJsonObject s = sheet(read(path), QStringLiteral("领用"));
    // Rows 1 to 3 hold title, subtitle and date, rows 4 and 5 the two heading rows, and data
    // starts in row 6. Row 7 is therefore the grid's second data row.
    const QJsonObject c = cells(s);
    QCOMPARE(c.value(QStringLiteral("A1")).toString(), QStringLiteral("票据领用"));
    QCOMPARE(c.value(QStringLiteral("A2")).toString(), QStringLiteral("票据本编号A01"));
    QCOMPARE(c.value(QStringLiteral("A3")).toString(),
             QStringLiteral("打印日期：") + QDate::currentDate().toString(u"yyyy年MM月dd日"));
    // Columns 部门, 数量, 金额, 备注 and the key; the headless column and 说明 are left out.
    QCOMPARE(c.value(QStringLiteral("B5")).toString(), QStringLiteral("数量"));
    // The left-out column lies between 金额 and 备注, so the columns behind it move up: 备注, fifth in
    // the grid, stands in D and the key in E.
    QCOMPARE(c.value(QStringLiteral("C5")).toString(), QStringLiteral("金额"));
    QCOMPARE(c.value(QStringLiteral("D5")).toString(), QStringLiteral("备注"));
    // Counts and amounts are numbers a spreadsheet can sum; the rest stays text.
    const QJsonArray row7 = {QStringLiteral("部门1"), 2, 1.5, QStringLiteral("急"), QStringLiteral("K1")};
    // Column 0 gives A7 and column 4 gives E7.
    for (int col = 0; col < row7.size(); ++col)
        QCOMPARE(c.value(QChar(u'A' + col) + QStringLiteral("7")), row7[col]);
    QVERIFY(!c.contains(QStringLiteral("F7")));
    // Looks through all cells, so a left-out column would be found wherever it had slipped in.
    for (const QJsonValue &v : c)
        QVERIFY(!v.toString().startsWith(QStringLiteral("说明")) && v.toString() != QStringLiteral("无标题"));
    // The top three lines span the five exported columns. 部门 and 编号 join their two heading rows,
    // 领用 joins its two columns, and D4:D5 is not joined because only its lower cell has a text.
    QCOMPARE(merges(s), (QStringList{"A1:E1", "A2:E2", "A3:E3", "A4:A5", "B4:C4", "E4:E5"}));
    // The key is exported but stays hidden, as in the source grid.
    QVERIFY(column(s, QStringLiteral("E")).value(QStringLiteral("hidden")).toBool());
    // The 1500 twips of 部门, expressed in the workbook's own unit for column widths.
    QCOMPARE(column(s, QStringLiteral("A")).value(QStringLiteral("width")).toDouble(), 15.7109375);
}

void ExportWindowTest::keepsOtherSheetsOfWorkbook()
{
    Rig r;
    const QString path = r.dir.filePath(QStringLiteral("book.xlsx"));
    makeForeignWorkbook(path);
    const QJsonObject before = read(path);
    // Without this, a workbook that could not be read would make the comparisons below pass on
    // empty objects.
    QVERIFY(!before.isEmpty());
    // Each successful export ends with the window gone, so the next one needs a new window; the
    // grid and the session are kept.
    const auto exportAgain = [&r](const QString &path, const QString &sheetName) {
        if (!r.window)
            r.window = new ExportWindow(r.session);
        r.exportTo(path, sheetName);
        QCOMPARE(r.prompt.texts(), QStringList());
        QVERIFY(r.windowGone());
    };

    exportAgain(path, QStringLiteral("清单"));
    const QJsonObject added = read(path);
    QCOMPARE(sheetNames(added), (QStringList{"数据", "Other", "清单"}));
    QCOMPARE(sheet(added, QStringLiteral("数据")), sheet(before, QStringLiteral("数据")));
    QCOMPARE(sheet(added, QStringLiteral("Other")), sheet(before, QStringLiteral("Other")));
    // A7 is the second data row, which the shorter export below must not leave behind.
    QVERIFY(cells(sheet(added, QStringLiteral("清单"))).contains(QStringLiteral("A7")));

    // The same sheet again, from a shorter grid: nothing of the first table remains.
    fillIssueGrid(*r.grid, 1);
    exportAgain(path, QStringLiteral("清单"));
    const QJsonObject shorter = read(path);
    QCOMPARE(sheetNames(shorter), (QStringList{"数据", "Other", "清单"}));
    QCOMPARE(cells(sheet(shorter, QStringLiteral("清单"))).value(QStringLiteral("A6")).toString(), QStringLiteral("部门0"));
    QVERIFY(!cells(sheet(shorter, QStringLiteral("清单"))).contains(QStringLiteral("A7")));
    QCOMPARE(sheet(shorter, QStringLiteral("数据")), sheet(before, QStringLiteral("数据")));
    QCOMPARE(sheet(shorter, QStringLiteral("Other")), sheet(before, QStringLiteral("Other")));

    // One of the workbook's own sheets replaced: the formatted one stays as it was.
    exportAgain(path, QStringLiteral("Other"));
    const QJsonObject replaced = read(path);
    // The replaced sheet keeps its place between the two others.
    QCOMPARE(sheetNames(replaced), (QStringList{"数据", "Other", "清单"}));
    QCOMPARE(cells(sheet(replaced, QStringLiteral("Other"))).value(QStringLiteral("A6")).toString(), QStringLiteral("部门0"));
    QCOMPARE(sheet(replaced, QStringLiteral("数据")), sheet(before, QStringLiteral("数据")));
    // Compared with the state after the second export, since 清单 was not yet in the workbook at the
    // start.
    QCOMPARE(sheet(replaced, QStringLiteral("清单")), sheet(shorter, QStringLiteral("清单")));
}

void ExportWindowTest::refusesWithMessages_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("sheetName");
    QTest::addColumn<QString>("file");       // empty: no path typed
    QTest::addColumn<QString>("existing");   // "", "text" or "workbook"
    QTest::addColumn<bool>("noneMarked");
    QTest::addColumn<QStringList>("messages"); // each shown text starts with its entry
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("reason");       // found in the last message
    const QString app = AppInfo::title();
    const QString failed = QStringLiteral("输出到Execl失败: ");
    QTest::newRow("no title") << "" << "领用" << "a.xlsx" << "" << false << QStringList{"请输入标题内容"}
                              << QStringList{app} << "";
    QTest::newRow("no sheet name") << "票据领用" << "" << "a.xlsx" << "" << false << QStringList{"请输入标题内容"}
                                   << QStringList{app} << "";
    // The only row with two messages: first the request for a file name, under its own caption,
    // then the failure itself.
    QTest::newRow("no path") << "票据领用" << "领用" << "" << "" << false
                             << QStringList{"请确定输出的文件名", failed} << QStringList{AppInfo::fileName(), app} << "";
    QTest::newRow("no column marked") << "票据领用" << "领用" << "a.xlsx" << "" << true << QStringList{failed}
                                      << QStringList{app} << "没有选择要输出的列";
    QTest::newRow("not a workbook") << "票据领用" << "领用" << "a.xlsx" << "text" << false << QStringList{failed}
                                    << QStringList{app} << "不是可读的";
    QTest::newRow("old binary format") << "票据领用" << "领用" << "a.xls" << "" << false << QStringList{failed}
                                       << QStringList{app} << ".xls";
    // The prepared workbook has a sheet "Other". Spreadsheet programs do not tell sheet names
    // apart by letter case, so "other" can neither be added beside it nor count as the same name.
    QTest::newRow("sheet name differing in letter case") << "票据领用" << "other" << "a.xlsx" << "workbook" << false
                                                          << QStringList{failed} << QStringList{app} << "大小写";
}

void ExportWindowTest::refusesWithMessages()
{
    QFETCH(QString, title);
    QFETCH(QString, sheetName);
    QFETCH(QString, file);
    QFETCH(QString, existing);
    QFETCH(bool, noneMarked);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, captions);
    QFETCH(QString, reason);
    Rig r;
    // An empty name is kept apart, because filePath would turn it into the path of the folder.
    const QString path = file.isEmpty() ? QString() : r.dir.filePath(file);
    if (existing == u"text") {
        // The file object lives only in this block, so the text is written out and the file closed
        // before the export reads it.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("name,amount\n");
    } else if (existing == u"workbook") {
        makeForeignWorkbook(path);
    }
    // Taken before the export, so that the comparison at the end shows an existing file unchanged.
    // It is empty where no file exists.
    const QByteArray before = contentOf(path);
    r.window->setGrid(r.grid, sheetName, title);
    if (noneMarked)
        for (int c = 0; c < r.chooser()->cols(); ++c)
            r.chooser()->setText(1, c, QString());
    r.text(0)->setText(path);
    r.window->show();
    r.control<QAction>("输出")->trigger();

    const QList<ScriptedPrompt::Shown> &shown = r.prompt.shown();
    // The count is checked before the entries are read, so a missing message ends the test here
    // and not at shown[i] or last().
    QCOMPARE(shown.size(), messages.size());
    for (int i = 0; i < messages.size(); ++i) {
        QVERIFY2(shown[i].text.startsWith(messages[i]), qPrintable(shown[i].text));
        QCOMPARE(shown[i].title, captions[i]);
    }
    // Export failures carry the information icon; the requests for a title or sheet name come
    // without one.
    QCOMPARE(shown.last().icon, messages.last().startsWith(u"输出到") ? Prompt::Icon::Information : Prompt::Icon::None);
    QVERIFY2(shown.last().text.contains(reason), qPrintable(shown.last().text));
    QCOMPARE(contentOf(path), before);
    // Counts the files in the folder, so a half-written or temporary file left behind would be
    // noticed too.
    QCOMPARE(QDir(r.dir.path()).entryList(QDir::Files).size(), before.isEmpty() ? 0 : 1);
    QVERIFY(r.window->isVisible()); // open to correct and try again
    QCOMPARE(r.text(0)->text(), path);
}

void ExportWindowTest::refusesOnceSourceWindowClosed()
{
    Rig r;
    r.window->setGrid(r.grid, QStringLiteral("领用"), QStringLiteral("票据领用"));
    r.window->show();
    // This destroys the source grid with its window, so r.grid is not used below.
    r.workWindow.reset(); // the work window closes; the export window stays
    const QString path = r.dir.filePath(QStringLiteral("a.xlsx"));
    r.text(0)->setText(path);
    r.control<QAction>("输出")->trigger();
    QCOMPARE(r.prompt.texts(), QStringList{QStringLiteral("输出到Execl失败: 表格所在的窗口已经关闭，请重新打开该窗口再输出")});
    QVERIFY(!QFile::exists(path));
    QVERIFY(r.window->isVisible());
    // The chooser still answers, and a new grid makes the export work again.
    QTest::mouseClick(r.chooser()->viewport(), Qt::LeftButton, {}, r.cellCentre(1, 0));
    FlexGrid other;
    fillIssueGrid(other);
    r.window->setGrid(&other, QStringLiteral("领用"), QStringLiteral("票据领用"));
    // The path typed before the refusal is still there, so only the grid had to be given again.
    r.control<QAction>("输出")->trigger();
    QVERIFY(r.windowGone());
    // The refused attempt wrote nothing, so the new workbook has this one sheet alone.
    QCOMPARE(sheetNames(read(path)), QStringList{QStringLiteral("领用")});
}

void ExportWindowTest::oneWindowCentredOverMainWindow()
{
    Rig r;
    QMainWindow main;
    auto *area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.resize(1000, 700);
    // The area takes over the work window, hence release(): two owners would delete it twice. The
    // grid lives on in it as long as main does.
    area->addSubWindow(r.workWindow.release());
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));

    ExportWindow &w = ExportWindow::instance(r.session);
    // While the window is open, a second request gives the same object.
    QCOMPARE(&ExportWindow::instance(r.session), &w);
    w.setGrid(r.grid, QStringLiteral("领用"), QStringLiteral("票据领用"));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The centre of the work area, not of the whole main window, in screen coordinates like those
    // of frameGeometry.
    const QPoint areaCentre = area->viewport()->mapToGlobal(area->viewport()->rect().center());
    // Halving odd sizes may shift each centre a little, so a distance of two pixels is accepted.
    QVERIFY2((w.frameGeometry().center() - areaCentre).manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(w.frameGeometry().center().x()).arg(areaCentre.x())));
    QVERIFY(!w.parentWidget()); // free-standing: closing the work windows leaves it

    // Closing discards it; the next request loads it afresh.
    w.setSubtitle(QStringLiteral("x"));
    byName<QLineEdit>(&w, QStringLiteral("Text1(0)"))->setText(QStringLiteral("/tmp/a.xlsx"));
    // Only this pointer may be used for the old window after it closes, as the reference w will
    // dangle.
    QPointer<ExportWindow> first = &w;
    byName<QAction>(&w, QStringLiteral("退出"))->trigger();
    // Asked for before the deferred deletion is delivered: a closed window must not be handed out
    // again even while it still exists.
    ExportWindow &next = ExportWindow::instance(r.session);
    QVERIFY(&next != first.data());
    QCOMPARE(next.subtitle(), QString());
    QCOMPARE(byName<QLineEdit>(&next, QStringLiteral("Text1(0)"))->text(), QString());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first.isNull());
    // It has no parent and was never closed, and the Rig deletes only its own window, so the test
    // removes this one itself.
    delete &next;
}

NORVANE_TEST_CLASS(ExportWindowTest)
#include "ExportWindowTest.moc"
