/*
 * Drives RecordBrowser over an in-memory reader and checks which record it prints and previews.
 * Choosing a row reads that record's lines, fills the line grid and keeps record and lines
 * together as the chosen one; printing and previewing hand it to two callbacks. The callbacks
 * ignore the page surface and append a short text to the rig's drawings, so a test compares
 * strings instead of pages. Printer dialogs go through a scripted prompt, whose answer has to be
 * set before the call that asks for it.
 */
#include "FlexGrid.h"
#include "PageSurface.h"
#include "PrintPreview.h"
#include "PrintPreviewWindow.h"
#include "RecordBrowser.h"
#include "RecordingShell.h"
#include "ScriptedPrompt.h"
#include "Session.h"
#include "TestRegistry.h"
#include "Widgets.h"

#include <QAction>
#include <QMap>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A records reader of two fields a record and one a line, whose line reads can be made
// to fail.
struct Reader {
    struct Record {
        QString number;
        QString person;
    };
    struct Line {
        QString book;
    };
    QMap<QString, QList<Line>> linesOf;
    bool failing = false;

    QList<Line> lines(const QString &number) const
    {
        if (failing)
            throw DbError(QStringLiteral("disk I/O error"));
        // An unknown number gives an empty list, the same as R3 with its stored empty one, so a
        // missing record is no error here.
        return linesOf.value(number);
    }
};
using Browser = RecordBrowser<Reader>;

QStringList recordCells(const Reader::Record &r, int index)
{
    return {QString::number(index), r.number, r.person};
}

QStringList lineCells(const Reader::Line &l, int index)
{
    return {QString::number(index), l.book};
}

// What a drawing did: the variant and the record with its books, "print R1 B1 B2".
QString drawn(const char *variant, const Browser::Chosen &chosen)
{
    QStringList words{QString::fromUtf8(variant), chosen.record.number};
    for (const Reader::Line &l : chosen.lines)
        words << l.book;
    return words.join(u' ');
}

// A records window: the browser's grids are its children and the preview's print
// button comes back to it.
class RecordWindow final : public QWidget, public PreviewSource {
public:
    QString printPreviewed() override { return browser->printPreviewed(); }
    Browser *browser = nullptr;
};

struct Rig {
    // Declaration order matters: the session takes the prompt and shell, and the browser takes the
    // window, session and reader, so those must be built first and destroyed last. The drawings
    // come before the browser because its callbacks append to them.
    ScriptedPrompt prompt;
    RecordingShell shell;
    Session session{prompt, shell};
    Reader reader{{{"R1", {{"B1"}, {"B2"}}}, {"R2", {{"B3"}}}, {"R3", {}}}};
    QStringList drawings; // every drawing, in turn
    RecordWindow window;
    Browser browser{&window, session, reader,
                    {{QStringLiteral("序|<编号|<领用人"), recordCells, 100},
                     {QStringLiteral("序|<票据本编号"), lineCells, 100},
                     PrintPreview::issueRecordsTag(),
                     [this](PageSurface &, const Browser::Chosen &c) { drawings << drawn("print", c); },
                     [this](PageSurface &, const Browser::Chosen &c) { drawings << drawn("preview", c); }}};
    Rig()
    {
        // The window is built before the browser, so the link back is made here; printPreviewed()
        // uses it unchecked.
        window.browser = &browser;
        browser.list({{"R1", "孙伟"}, {"R2", "吴磊"}});
    }
    // The preview is free-standing: it goes before the session it was made with.
    ~Rig() { delete preview.data(); }
    // Stays null in a test that never calls previewWindow(), and turns null if the window is
    // destroyed elsewhere; deleting it then does nothing.
    QPointer<PrintPreviewWindow> preview;
    PrintPreviewWindow &previewWindow()
    {
        preview = &PrintPreviewWindow::instance(session);
        return *preview;
    }

    QList<QStringList> rows(FlexGrid *grid)
    {
        // Row 0 is the heading, so a grid with one row gives an empty list.
        QList<QStringList> out;
        for (int r = 1; r < grid->rows(); ++r)
            out << grid->rowTexts(r);
        return out;
    }
    QStringList books()
    {
        QStringList out;
        for (const QStringList &row : rows(browser.lineGrid()))
            out << row[1];
        return out;
    }
    // Prints into a PDF file, as a printer dialog answered with it.
    void printChosen(const QTemporaryDir &dir)
    {
        prompt.answerPrinterWithPdf(dir.filePath(QStringLiteral("chosen.pdf")));
        browser.printChosen();
    }
    void pressPreviewPrint(const QString &pdf)
    {
        // The answer is queued first because trigger() runs the print at once; an empty path
        // stands for a cancelled dialog.
        prompt.answerPrinterWithPdf(pdf);
        byName<QAction>(&previewWindow(), QStringLiteral("打印"))->trigger();
    }
};

} // namespace

class RecordBrowserTest : public QObject {
    Q_OBJECT
private slots:
    void listsEachRecordUnderTheHeading();
    void clickedRowChoosesItsRecord_data();
    void clickedRowChoosesItsRecord();
    void failedLinesKeepTheRecordChosenBefore();
    void printAndPreviewTakeTheRecordClickedLast();
    void previewPrintsThePreviewedRecord();
    void forgottenRecordPrintsNothing();
};

void RecordBrowserTest::listsEachRecordUnderTheHeading()
{
    Rig r;
    QCOMPARE(r.rows(r.browser.recordGrid()), (QList<QStringList>{{"1", "R1", "孙伟"}, {"2", "R2", "吴磊"}}));
    QCOMPARE(r.browser.recordGrid()->objectName(), QStringLiteral("MSFlexGrid1"));
    QCOMPARE(r.browser.lineGrid()->objectName(), QStringLiteral("MSFlexGrid2"));
    QCOMPARE(r.browser.lineGrid()->rows(), 1);
    QVERIFY(!r.browser.chosen());
}

void RecordBrowserTest::clickedRowChoosesItsRecord_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("chosen"); // none: nothing chosen
    QTest::addColumn<QStringList>("books");
    // Two records are listed, so rows 1 and 2 are valid and rows 0 and 3 are the nearest misses on
    // either side.
    QTest::newRow("the heading") << 0 << "" << QStringList{};
    QTest::newRow("the first record") << 1 << "R1" << QStringList{"B1", "B2"};
    QTest::newRow("the last record") << 2 << "R2" << QStringList{"B3"};
    QTest::newRow("below the last record") << 3 << "" << QStringList{};
}

void RecordBrowserTest::clickedRowChoosesItsRecord()
{
    QFETCH(int, row);
    QFETCH(QString, chosen);
    QFETCH(QStringList, books);
    Rig r;
    QCOMPARE(r.browser.choose(row), !chosen.isEmpty());
    // With nothing chosen, the null string compares equal to the empty one in the table.
    QCOMPARE(r.browser.chosen() ? r.browser.chosen()->record.number : QString(), chosen);
    QCOMPARE(r.books(), books);
    if (!chosen.isEmpty()) {
        QCOMPARE(r.rows(r.browser.lineGrid()).first().first(), QStringLiteral("1"));
        QCOMPARE(r.browser.recordGrid()->row(), row);
        QVERIFY(r.browser.recordGrid()->isSelected(row, 2));
    }
    QCOMPARE(r.prompt.texts(), QStringList());
}

void RecordBrowserTest::failedLinesKeepTheRecordChosenBefore()
{
    Rig r;
    // The good read of R1 comes first so that the failed one has something to damage: the chosen
    // record and the line grid must both still show R1 afterwards, not a mix of the two records.
    QVERIFY(r.browser.choose(1));
    r.reader.failing = true;
    QVERIFY(!r.browser.choose(2));
    QCOMPARE(r.prompt.shown().size(), 1);
    QVERIFY(r.prompt.texts().first().contains(QStringLiteral("disk I/O error")));
    QCOMPARE(r.browser.chosen()->record.number, QStringLiteral("R1"));
    QCOMPARE(r.books(), (QStringList{"B1", "B2"}));
}

void RecordBrowserTest::printAndPreviewTakeTheRecordClickedLast()
{
    Rig r;
    QVERIFY(r.browser.choose(2));
    // The list moves on; the record clicked stays the one printed and previewed.
    r.browser.list({{"R3", "王芳"}});
    QTemporaryDir dir;
    r.printChosen(dir);
    r.browser.previewChosen(&r.window);
    // R2 is no longer in the list, which now holds only R3, so both drawings must come from the
    // record kept when it was clicked.
    QCOMPARE(r.drawings, (QStringList{"print R2 B3", "preview R2 B3"}));
    PrintPreviewWindow &preview = r.previewWindow();
    QVERIFY(preview.isVisible());
    QCOMPARE(preview.tag(), PrintPreview::issueRecordsTag());
    QCOMPARE(r.prompt.texts(), QStringList());
}

void RecordBrowserTest::previewPrintsThePreviewedRecord()
{
    Rig r;
    QVERIFY(r.browser.choose(1));
    r.browser.previewChosen(&r.window);
    // Moves the choice on to R2 while the preview still shows R1. A preview that printed the
    // current choice would add "print R2 B3" below.
    QVERIFY(r.browser.choose(2));
    QTemporaryDir dir;
    r.pressPreviewPrint(dir.filePath(QStringLiteral("previewed.pdf")));
    QCOMPARE(r.drawings, (QStringList{"preview R1 B1 B2", "print R1 B1 B2"}));
    // A cancelled printer dialog prints nothing and says nothing.
    r.pressPreviewPrint({});
    QCOMPARE(r.drawings.size(), 2);
    QCOMPARE(r.prompt.texts(), QStringList());
}

void RecordBrowserTest::forgottenRecordPrintsNothing()
{
    Rig r;
    QVERIFY(r.browser.choose(1));
    // Forgetting empties the line grid as well, so neither the screen nor a later print holds on
    // to R1.
    r.browser.forget();
    QVERIFY(!r.browser.chosen());
    QCOMPARE(r.browser.lineGrid()->rows(), 1);
    // No printer is asked for (the scripted prompt would fail the test) and no page drawn.
    r.browser.printChosen();
    r.browser.previewChosen(&r.window);
    QCOMPARE(r.drawings, QStringList());
}

NORVANE_TEST_CLASS(RecordBrowserTest)
#include "RecordBrowserTest.moc"
