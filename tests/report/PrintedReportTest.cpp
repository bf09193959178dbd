/*
 * Prints grid reports to PDF through PrintGridReport and checks the text read back, then two ways
 * of getting no report: a path that cannot be written and a cancelled dialog. ScriptedPrompt
 * answers the printer dialog and records the messages. Both of these cases return false, so it is
 * the prompt's texts that tell them apart.
 */
#include "FlexGrid.h"
#include "GridReport.h"
#include "PdfText.h"
#include "ScriptedPrompt.h"
#include "TestRegistry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Grid reports printed to PDF and read back by an independent reader.
class PrintedReportTest : public QObject {
    Q_OBJECT
private slots:
    void pdfReadsBack();
    void printerFailureIsReported();
    void cancelledPrinterDialogPrintsNothing();
};

namespace {

void fill(FlexGrid &grid, int rows)
{
    // Four columns with headings and, after the last bar, a fifth without one. Columns count from
    // 0, so key column 4 is that fifth one and takes the ID value.
    grid.setFormatString(QStringLiteral("序号  |<部门名称            |<报销人    |>金额        |"));
    grid.setKeyColumn(4);
    QList<QStringList> data;
    for (int i = 1; i <= rows; ++i)
        data << QStringList{QString::number(i), QStringLiteral("财务部%1").arg(i % 7), QStringLiteral("张三%1").arg(i),
                            QStringLiteral("%1.50").arg(i * 10), QStringLiteral("ID%1").arg(i)};
    grid.setRows(data);
}

} // namespace

void PrintedReportTest::pdfReadsBack()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("报表.pdf"));
    ScriptedPrompt prompt;
    FlexGrid grid;
    fill(grid, 120);
    prompt.answerPrinterWithPdf(pdf);
    GridReport report(grid, QStringLiteral("滨江物业总公司"), QStringLiteral("报销支付清单"), QStringLiteral("2019年7月"),
                      true, 1);
    QVERIFY(PrintGridReport(prompt, report));
    QVERIFY(prompt.texts().isEmpty());
    const QString text = pdfText(pdf);
    QVERIFY2(!text.isEmpty(), "pdftotext read nothing");
    for (const char *t : {"滨江物业总公司", "报销支付清单", "2019年7月", "序号", "部门名称", "报销人", "金额", "张三1",
                          "张三120", "1200.50", "审核", "制单", "打印日期"})
        QVERIFY2(text.contains(QString::fromUtf8(t)), t);
    QVERIFY(!text.contains(QStringLiteral("ID1"))); // the key column is left off
    // pdftotext ends each page with a form feed, so their number is the number of pages, which the
    // footers below must agree with.
    const int pages = int(text.count(u'\f'));
    QVERIFY(pages >= 2);
    for (int p = 1; p <= pages; ++p)
        QVERIFY2(text.contains(QStringLiteral("第%1页 共%2页").arg(p).arg(pages)), qPrintable(QString::number(p)));
}

void PrintedReportTest::printerFailureIsReported()
{
    QTemporaryDir dir;
    ScriptedPrompt prompt;
    FlexGrid grid;
    fill(grid, 3);
    // The folders in this path do not exist, so the output file cannot be created.
    prompt.answerPrinterWithPdf(dir.filePath(QStringLiteral("no/such/folder/x.pdf")));
    GridReport report(grid, QString(), QStringLiteral("标题"), {}, false, 0);
    QVERIFY(!PrintGridReport(prompt, report));
    QCOMPARE(prompt.shown().size(), 2); // the printer dialog, then the message
    QVERIFY(prompt.texts().first().startsWith(QStringLiteral("打印失败：")));
    QCOMPARE(prompt.shown().last().icon, Prompt::Icon::Critical);
}

void PrintedReportTest::cancelledPrinterDialogPrintsNothing()
{
    ScriptedPrompt prompt;
    FlexGrid grid;
    fill(grid, 3);
    // Set before the report is built, so that a report which moved the grid's current row would be
    // noticed at the end.
    grid.setCurrentCell(2, 1);
    // An empty path plays the user cancelling the dialog.
    prompt.answerPrinterWithPdf({});
    GridReport report(grid, QString(), QStringLiteral("标题"), {}, false, 0);
    QVERIFY(!PrintGridReport(prompt, report));
    QVERIFY(prompt.texts().isEmpty());
    QCOMPARE(grid.row(), 2);
}

NORVANE_TEST_CLASS(PrintedReportTest)
#include "PrintedReportTest.moc"
