/*
 * Works the write-off records window as a user would, finding its controls by name and reading
 * back its grids, its messages and the PDF it prints. The usual path is to set the range and
 * group, refresh, then click a record: that fills the second grid and enables Command2, the
 * preview, and Command4, the print. Another refresh takes the choice back. The rig answers the
 * prompts and keeps their texts, so a test can also show that none came up.
 */
#include "DemoWindowRig.h"
#include "FlexGrid.h"
#include "PdfText.h"
#include "PreviewPrint.h"
#include "../records/PreviewedRecord.h"
#include "PrintPreviewWindow.h"
#include "TestRegistry.h"
#include "WriteOffRecordsFixture.h"
#include "WriteOffRecordsWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QPageSize>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Record HX-50 of 2 April 2025, of 02, with `books` lines K-01 …, the i-th of i yuan.
QString recordOfBooks(int books)
{
    return QStringLiteral(R"sql(
INSERT INTO "票据核销记录" ("核销记录编号", "流水号", "管理人ID", "核销日期", "核销部门代号", "核销人", "核销数量", "开票金额")
    VALUES ('HX-50', 50, 1, '2025-04-02 10:00:00', '02', '1006', %1, 1);
INSERT INTO "票据入库单" ("入库单编号", "管理人ID", "票据类型编号", "份数", "起始编号", "终止编号", "入库时间", "状态")
WITH RECURSIVE n (i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)
SELECT printf('K-%02d', i), 1, 'SJ01', 50, printf('%07d', i * 100 + 1), printf('%07d', i * 100 + 50), '2025-04-01', '在库'
FROM n;
INSERT INTO "票据核销" ("核销记录编号", "入库单编号", "核销份数", "开票份数", "开票金额合计")
WITH RECURSIVE n (i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)
SELECT 'HX-50', printf('K-%02d', i), 50, 50, i FROM n;
)sql").arg(books);
}

// Each Rig starts from a fresh fixture and a new window, so a test may add records or close the
// window freely.
struct Rig : DemoWindowRig<WriteOffRecordsWindow> {
    Rig() : DemoWindowRig(Fixture{WriteOffRecordsFixture}) {}

    FlexGrid *records() { return get<FlexGrid>("MSFlexGrid1"); }
    FlexGrid *lines() { return get<FlexGrid>("MSFlexGrid2"); }
    bool enabled(const char *name) { return get<QWidget>(name)->isEnabled(); }
    // Only fills in the two fields; the list changes at the next refresh.
    void setRange(const QString &from, const QString &to)
    {
        get<QLineEdit>("Text1(0)")->setText(from);
        get<QLineEdit>("Text1(1)")->setText(to);
    }
    // As the write-off window opens it, on the first half of 2025.
    void open(int group, const QString &department = {})
    {
        setRange(QStringLiteral("2025/01/01"), QStringLiteral("2025/06/30"));
        window->setManagerId(group);
        if (!department.isEmpty())
            window->handOverDepartment(department);
        // Comes last, so that it lists with the range, the group and any department already in
        // place.
        window->refresh();
    }
    // Row 0 holds the headings and column 1 the record number, so an empty list gives no entries.
    QStringList listed()
    {
        QStringList out;
        for (int r = 1; r < records()->rows(); ++r)
            out << records()->text(r, 1);
        return out;
    }
    void clickRecord(const QString &number)
    {
        // A number that is not listed gives -1 + 1 = 0, the heading row, which the check below
        // turns into a failure.
        const int row = int(listed().indexOf(number)) + 1;
        // On failure this leaves only the helper; the calling test runs on, though it is already
        // marked as failed.
        QVERIFY2(row > 0, qPrintable(number));
        clickCell(records(), row, 2);
    }
    QStringList print(const QString &pdf)
    {
        // The answer has to be ready before the click, because printing asks for the printer at
        // once.
        prompt.answerPrinterWithPdf(pdf);
        click("Command4");
        return pdfPages(pdf);
    }
};

// Compares headings by their wording alone, whatever blanks pad them.
QStringList trimmed(const QStringList &texts)
{
    QStringList out;
    for (const QString &t : texts)
        out << t.trimmed();
    return out;
}

// The lowest point of the A4 sheet's printable area that the list is printed on, a
// quarter inch above the sheet's edge, in points from the top of the sheet.
double printableBottom()
{
    // 6.35 mm are 18 points, so on a sheet 842 points high the printable area ends at 824.
    return QPageSize(QPageSize::A4).size(QPageSize::Point).height() - 6.35 * 72 / 25.4;
}

QStringList nonEmptyLines(const QString &page)
{
    QStringList out;
    for (const QString &line : page.split(u'\n'))
        if (!line.trimmed().isEmpty())
            out << line;
    return out;
}

} // namespace

class WriteOffRecordsWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensOnTheCurrentYearWithNothingChosen();
    void listsEveryDepartmentOrTheHandedOne();
    void refusesWhatItCannotList_data();
    void refusesWhatItCannotList();
    void clickedRecordShowsItsLinesUntilARefresh();
    void printBreaksThePageAfterFiftyLines_data();
    void printBreaksThePageAfterFiftyLines();
    void previewPrintsThePreviewedRecord();
};

void WriteOffRecordsWindowTest::opensOnTheCurrentYearWithNothingChosen()
{
    Rig r;
    QCOMPARE(r.window->windowTitle(), QStringLiteral("票据核销记录"));
    // The window takes the year from the clock, so the expected dates are built from it too.
    const QString year = QString::number(QDate::currentDate().year());
    QCOMPARE(r.get<QLineEdit>("Text1(0)")->text(), year + QStringLiteral("/01/01"));
    QCOMPARE(r.get<QLineEdit>("Text1(1)")->text(), year + QStringLiteral("/12/31"));
    QVERIFY(!r.get<QCheckBox>("Check1")->isChecked());
    for (const char *off : {"Command2", "Command4", "Combo1"})
        QVERIFY2(!r.enabled(off), off);
    QCOMPARE(trimmed(r.records()->rowTexts(0)),
             (QStringList{"序", "编号", "核销日期", "核销部门", "核销人", "核销数量", "核销票面金额"}));
    QCOMPARE(trimmed(r.lines()->rowTexts(0)),
             (QStringList{"序", "票据类型", "票据本编号", "入库时间", "票据号码范围", "核销份数", "开票份数", "作废份数",
                          "未用份数", "预开份数", "预开金额合计", "开票金额合计", "查看"}));
}

void WriteOffRecordsWindowTest::listsEveryDepartmentOrTheHandedOne()
{
    Rig r;
    r.open(1);
    QCOMPARE(r.listed(), (QStringList{"HX-01", "HX-02", "HX-03"}));
    QCOMPARE(r.records()->rowTexts(2),
             (QStringList{"2", "HX-02", "2025/03/09", "滨江大厦管理处", "超级用户", "1", "20.00"}));
    // Handing over a department enables the combo box and selects that department by name; the
    // click on Command1 then lists it.
    r.window->handOverDepartment(QStringLiteral("02"));
    QVERIFY(r.enabled("Combo1"));
    QCOMPARE(r.get<QComboBox>("Combo1")->currentText(), QStringLiteral("江南花园管理处"));
    r.click("Command1");
    QCOMPARE(r.listed(), (QStringList{"HX-01", "HX-03"}));
    QCOMPARE(r.prompt.texts(), QStringList());
}

void WriteOffRecordsWindowTest::refusesWhatItCannotList_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("filterOn");
    QTest::addColumn<QString>("message");
    // Has the form of a date, but February has no 30th day.
    QTest::newRow("no such first day") << "2025/02/30" << "2025/06/30" << false << "请输入正确的日期，例如 2025/01/31";
    QTest::newRow("last day not a date") << "2025/01/01" << "六月底" << false << "请输入正确的日期，例如 2025/01/31";
    // The filter is switched on while no department was ever handed over.
    QTest::newRow("filter without department") << "2025/01/01" << "2025/06/30" << true << "请选择部门";
}

void WriteOffRecordsWindowTest::refusesWhatItCannotList()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, filterOn);
    QFETCH(QString, message);
    Rig r;
    r.open(1);
    r.setRange(from, to);
    r.get<QCheckBox>("Check1")->setChecked(filterOn);
    r.click("Command1");
    QCOMPARE(r.prompt.texts(), QStringList{message});
    // A refusal leaves the earlier list standing.
    QCOMPARE(r.listed(), (QStringList{"HX-01", "HX-02", "HX-03"}));
}

void WriteOffRecordsWindowTest::clickedRecordShowsItsLinesUntilARefresh()
{
    Rig r;
    r.open(1);
    r.clickRecord(QStringLiteral("HX-01"));
    // The heading row and three lines; the fourth line in the fixture, B-9, is not listed.
    QCOMPARE(r.lines()->rows(), 4);
    QCOMPARE(r.lines()->rowTexts(2), (QStringList{"2", "物业服务费收据", "B-2", "2025-01-03 09:30:00",
                                                  "0100101-0100150", "50", "0", "50", "0", "0", "0", "0", "…"}));
    QVERIFY(r.enabled("Command2"));
    QVERIFY(r.enabled("Command4"));
    r.click("Command1");
    // Only the heading row is left: with no record chosen there is nothing to preview or print, so
    // both buttons go off again.
    QCOMPARE(r.lines()->rows(), 1);
    QVERIFY(!r.enabled("Command2"));
    QVERIFY(!r.enabled("Command4"));
}

void WriteOffRecordsWindowTest::printBreaksThePageAfterFiftyLines_data()
{
    QTest::addColumn<int>("books");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("firstOnPage2"); // none: only the total and the closing line
    // The break falls after the 50th line even when no line follows it, so the total then moves to
    // page 2 by itself.
    QTest::newRow("49 lines and the total on one page") << 49 << 1 << "";
    QTest::newRow("50 lines: the total alone on the next page") << 50 << 2 << "";
    QTest::newRow("51 lines: the 51st opens the next page") << 51 << 2 << "K-51";
}

void WriteOffRecordsWindowTest::printBreaksThePageAfterFiftyLines()
{
    QFETCH(int, books);
    QFETCH(int, pages);
    QFETCH(QString, firstOnPage2);
    Rig r;
    // The record has to be in the database before the window lists it.
    r.fixtureDb->run(recordOfBooks(books));
    r.open(1, QStringLiteral("02"));
    r.clickRecord(QStringLiteral("HX-50"));
    // The folder is deleted together with this object, so it must live until the PDF has been read
    // for the last time.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
    const QStringList printed = r.print(pdf);
    QCOMPARE(printed.size(), pages);
    QVERIFY(printed[0].contains(QStringLiteral("票据核销清单")));
    QVERIFY(printed[0].contains(QStringLiteral("HX-50")));

    // A word found more than once keeps the page where it was last seen. The book numbers are
    // looked up here, and each is in one line only.
    QMap<QString, int> pageOf;
    const double bottom = printableBottom();
    for (const PdfWord &word : pdfWords(pdf)) {
        pageOf.insert(word.text, word.page);
        // The reader boxes a word by its face's own line, which the list centres on its
        // 12-point line.
        const double lineBottom = word.box.center().y() + 12.0 / 2;
        QVERIFY2(lineBottom <= bottom, qPrintable(QStringLiteral("%1 ends at %2 pt, below %3 pt")
                                                      .arg(word.text).arg(lineBottom).arg(bottom)));
    }
    // The number is padded to two digits, as the inserted lines are: 7 gives K-07.
    for (int book = 1; book <= books; ++book) { // 50 to a page
        const QString number = QStringLiteral("K-%1").arg(book, 2, 10, QChar(u'0'));
        // A book missing from the PDF gives 0, which is neither page, so it fails here as well.
        QCOMPARE(pageOf.value(number), book <= 50 ? 1 : 2);
    }
    // The first line with text on page 2 must already be the 51st book: no heading is repeated
    // above it.
    if (!firstOnPage2.isEmpty()) {
        QVERIFY(nonEmptyLines(printed.last()).first().contains(firstOnPage2));
        return;
    }
    // Counted from the end: the closing line with the date and the signature comes last, the total
    // just before it.
    const QStringList last = nonEmptyLines(printed.last());
    QVERIFY(last.last().contains(QRegularExpression(QStringLiteral("打印日期\\s+") + QDate::currentDate().toString(QStringLiteral("yyyy/M/d"))
                                                    + asRead(QStringLiteral("\\s+签字：")))));
    // This is the total stored with the record, 1.00, and not the sum of the lines, which would be
    // 1225 for 49 of them.
    QVERIFY(last[last.size() - 2].contains(QRegularExpression(QStringLiteral("合计\\s+1\\.00"))));
    if (pages == 2) // nothing repeated: the total and the closing line alone
        QCOMPARE(last.size(), 2);
}

void WriteOffRecordsWindowTest::previewPrintsThePreviewedRecord()
{
    Rig r;
    r.open(1);
    PreviewedRecord previewed(r, "Command2", QStringLiteral("HX-02"));
    PrintPreviewWindow &preview = previewed.window();
    // Another record is chosen while the preview is open; the print must still be of HX-02.
    r.clickRecord(QStringLiteral("HX-01"));
    const QString text = printFromPreview(preview, r.prompt);
    QVERIFY(text.contains(QStringLiteral("票据核销清单")));
    QVERIFY(text.contains(QStringLiteral("HX-02")));
    QVERIFY(!text.contains(QStringLiteral("HX-01")));
    // Written under the super-user login, which has no employee row: its code stands
    // after the operator's label.
    QVERIFY(text.contains(QRegularExpression(asRead(QStringLiteral("核销人：")) + QStringLiteral("\\s*超级用户"))));
    QCOMPARE(r.prompt.texts(), QStringList());
    // The records window gone, the preview says so instead of printing.
    r.window.reset();
    byName<QAction>(&preview, QStringLiteral("打印"))->trigger();
    // No message had come up before, so this one must be the only one.
    QCOMPARE(r.prompt.texts(), QStringList{"记录窗口已经关闭，无法打印。请重新打开记录窗口并预览后再打印。"});
}

NORVANE_TEST_CLASS(WriteOffRecordsWindowTest)
#include "WriteOffRecordsWindowTest.moc"
