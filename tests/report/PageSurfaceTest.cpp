/*
 * Tests how a page surface keeps its drawing position, converts units, chooses fonts and finishes
 * its output. The position, scale and metrics checks read back what RecordingSurface noted, and
 * the image check looks at pixels. The failing-print checks go through printPdf, which draws
 * numbered lines on a PrinterSurface and returns the error text when endDoc fails, so that a test
 * can compare the message, the file's bytes and the folder's listing afterwards.
 */
#include "ChildProcess.h"
#include "PageSurface.h"
#include "RecordingSurface.h"
#include "TestRegistry.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

// Q_OBJECT in a .cpp file needs the generated .moc included below the class. A slot ending in
// _data fills the rows for the slot it is named after.
class PageSurfaceTest : public QObject {
    Q_OBJECT
private slots:
    void printingMovesThePosition();
    void millimetreScale();
    void fontNamesMapToInstalledFaces_data();
    void fontNamesMapToInstalledFaces();
    void oldFaceMetricsMeasureLikeTheOldFaces();
    void printerStartsNoDocumentUntilDrawn();
    void pdfFileIsReplacedOnlyWhenComplete();
    void fullDiskIsReportedForPdf();
    void imageCutsBelowThePage();
};

namespace {

// Hidden files are listed too, so a temporary file with a leading dot would show up in the
// comparison.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

// Prints pages of numbered lines to the PDF file; the error text, empty when printed.
QString printPdf(const QString &path, int pages)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // Declared after the printer it draws on, so it is destroyed first.
    PrinterSurface s(printer);
    for (int page = 1; page <= pages; ++page) {
        // Breaks go between pages: three pages take two newPage calls, and no blank sheet is added
        // at either end.
        if (page > 1)
            s.newPage();
        for (int line = 1; line <= 40; ++line)
            s.printLine(QStringLiteral("第%1页第%2行 合计 1,234.56 财务部").arg(page).arg(line));
    }
    return s.endDoc() ? QString() : s.errorText();
}

} // namespace

void PageSurfaceTest::printingMovesThePosition()
{
    RecordingSurface s;
    s.setFont(QStringLiteral("宋体"), 10.5);
    const double line = s.textHeight();
    QCOMPARE(s.textHeight(QStringLiteral("一\n二")), 2 * line);
    s.setCurrentX(100);
    s.setCurrentY(200);
    // printInline moves x on by the text's width and leaves y alone. The printLine after it starts
    // there, then returns x to 0 and goes one line down.
    s.printInline(QStringLiteral("合计"));
    QCOMPARE(s.currentX(), 100 + s.textWidth(QStringLiteral("合计")));
    QCOMPARE(s.currentY(), 200.0);
    s.printLine(QStringLiteral("100.00"));
    QCOMPARE(s.currentX(), 0.0);
    QCOMPARE(s.currentY(), 200 + line);
    s.printLine(); // an empty line draws nothing and moves on
    QCOMPARE(s.currentY(), 200 + 2 * line);
    QCOMPARE(s.texts().size(), 2);
    QCOMPARE(s.texts().at(1).x, 100 + s.textWidth(QStringLiteral("合计")));
    QCOMPARE(s.texts().at(1).fontSize, 10.5);
    QCOMPARE(s.pages(), 1);
    s.newPage();
    QCOMPARE(s.currentY(), 0.0);
    s.line(0, 0, 10, 0);
    QCOMPARE(s.lines().last().page, 2);
}

void PageSurfaceTest::millimetreScale()
{
    RecordingSurface s(11906, 16838); // A4 in twips
    s.setScaleMode(PageSurface::ScaleMode::Millimetres);
    // 11906 twips * 25.4 / 1440 is 210.01 mm, hence the rounding.
    QCOMPARE(qRound(s.scaleWidth()), 210);
    QCOMPARE(qRound(s.scaleHeight()), 297);
    s.setCurrentX(20);
    s.setCurrentY(30);
    s.printLine(QStringLiteral("凭证"));
    QCOMPARE(s.texts().first().x, 20.0);
    QCOMPARE(s.texts().first().y, 30.0);
    const double twipsWidth = [] {
        RecordingSurface t;
        return t.textWidth(QStringLiteral("凭证"));
    }();
    QCOMPARE(s.textWidth(QStringLiteral("凭证")), twipsWidth * 25.4 / 1440);
    s.setScaleMode(PageSurface::ScaleMode::Twips); // the position keeps its place
    QCOMPARE(qRound(s.currentX()), 0);
    // textHeight now answers in twips, so it is turned into millimetres, added to the 30 mm start,
    // and the sum is turned back. The 30 mm alone are about 1701 twips.
    QCOMPARE(qRound(s.currentY()), qRound((30 + s.textHeight() * 25.4 / 1440) * 1440 / 25.4));
}

void PageSurfaceTest::fontNamesMapToInstalledFaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("fixedPitch");
    QTest::addColumn<QString>("face");
    QTest::newRow("宋体") << "宋体" << false << "Noto Serif CJK SC";
    QTest::newRow("an installed face") << "Noto Sans CJK SC" << false << "Noto Sans CJK SC";
    QTest::newRow("not installed") << "微软雅黑" << false << "Noto Sans CJK SC";
    QTest::newRow("宋体 in fixed pitch") << "宋体" << true << "Noto Sans Mono CJK SC";
    // An installed face is kept even when fixed pitch is asked for; the request changes the
    // substitute, as for 宋体 in the row above.
    QTest::newRow("an installed face in fixed pitch") << "Noto Sans CJK SC" << true << "Noto Sans CJK SC";
}

void PageSurfaceTest::fontNamesMapToInstalledFaces()
{
    QFETCH(QString, name);
    QFETCH(bool, fixedPitch);
    QFETCH(QString, face);
    QCOMPARE(PageSurface::resolveFamily(name, fixedPitch), face);
}

void PageSurfaceTest::oldFaceMetricsMeasureLikeTheOldFaces()
{
    RecordingSurface s;
    s.setFont(QStringLiteral("宋体"), 10.5);
    const double ownLine = s.textHeight();
    s.setOldFaceMetrics(true);
    // Blanks, digits and letters half a Chinese character wide, so that blank-counted
    // columns line up; a line as high as the font's size.
    const double chinese = s.textWidth(QStringLiteral("中"));
    // 10.5 points at 20 twips each make 210, so a half-width character is 105.
    QCOMPARE(chinese, 210.0);
    for (const char *text : {" ", "1", "W", "i", "-"})
        QCOMPARE(s.textWidth(QString::fromUtf8(text)) * 2, chinese);
    // Five Chinese characters and two blanks of half a width: 5 + 2 * 0.5 = 6.
    QCOMPARE(s.textWidth(QStringLiteral("序  票据类型")), 6 * chinese);
    QCOMPARE(s.textHeight(), 210.0);
    QCOMPARE(s.textHeight(QStringLiteral("两行\n文字")), 420.0);
    s.printLine(QStringLiteral("文字"));
    QCOMPARE(s.currentY(), 210.0);
    QCOMPARE(s.texts().first().y, 0.0); // recorded where the caller put it
    // A face that is no old Chinese one keeps its own metrics.
    s.setFontName(QStringLiteral("Noto Sans CJK SC"));
    QVERIFY(s.textHeight() > 210);
    s.setFont(QStringLiteral("宋体"), 10.5);
    s.setOldFaceMetrics(false);
    QCOMPARE(s.textHeight(), ownLine);
    QVERIFY(s.textWidth(QStringLiteral(" ")) * 2 < chinese);
}

void PageSurfaceTest::printerStartsNoDocumentUntilDrawn()
{
    QTemporaryDir dir;
    for (const bool draw : {false, true}) {
        const QString path = dir.filePath(draw ? QStringLiteral("drawn.pdf") : QStringLiteral("empty.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        PrinterSurface s(printer);
        // Asking for the page width must not start a document: the pass without drawing ends well
        // and leaves no file.
        QVERIFY(s.scaleWidth() > 0);
        if (draw)
            s.printLine(QStringLiteral("打印"));
        QVERIFY(s.endDoc());
        QCOMPARE(QFile::exists(path), draw);
    }
}

void PageSurfaceTest::pdfFileIsReplacedOnlyWhenComplete()
{
    // The PDF is printed beside the old file and replaces it when the document is
    // complete. A print that fails (here: a file-size limit, as a full disk) leaves the
    // old file as it was, no temporary file behind, and names the file and the reason.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("报表.pdf"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("the old report");
    old.close();

    QCOMPARE(printPdf(path, 1), QString());
    const QByteArray printed = contentOf(path);
    QVERIFY(printed.startsWith("%PDF-"));
    QVERIFY(printed.trimmed().endsWith("%%EOF"));
    QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("报表.pdf")});

    QString error;
    {
        // The limit is the size of the one-page PDF just printed, which forty pages exceed. The
        // block destroys the limit before the checks that follow.
        const FileSizeLimit limit(printed.size());
        error = printPdf(path, 40);
    }
    // The reason is the system's own ("File too large"), not Qt's "Unknown error".
    QCOMPARE(error, QStringLiteral("无法保存“%1”：%2").arg(path, QString::fromLocal8Bit(std::strerror(EFBIG))));
    QCOMPARE(contentOf(path), printed);
    QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("报表.pdf")});
}

void PageSurfaceTest::fullDiskIsReportedForPdf()
{
    // A disk of its own with 4 KiB left: the print says the disk is full and the old
    // file stays.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("报表.pdf"));
    // The lambda packs its findings into one string: the error text, the old file's content and
    // the file names, a line apiece. A disk that cannot be set up comes back as "no disk", which
    // skips the test.
    const std::optional<QString> out = ChildProcess::run([&] {
        if (!ChildProcess::mountDisk(dir.path(), 1024 * 1024))
            return QStringLiteral("no disk");
        QFile old(path);
        // 14 is the length of "the old report". The flush puts those bytes on the disk before it
        // is filled; left in the buffer, they would be written at close into the 4096 bytes meant
        // for the print.
        if (!old.open(QIODevice::WriteOnly) || old.write("the old report") != 14 || !old.flush()
            || !ChildProcess::fillDiskLeaving(dir.path(), 4096))
            return QStringLiteral("no disk");
        old.close();
        return QStringList{printPdf(path, 10), QString::fromLatin1(contentOf(path)), filesIn(dir.path()).join(u' ')}
            .join(u'\n');
    });
    QVERIFY(out);
    if (*out == u"no disk")
        QSKIP("no tmpfs of its own for a child process here");
    QCOMPARE(out->split(u'\n'), (QStringList{QStringLiteral("无法保存“%1”：磁盘已满").arg(path),
                                             QStringLiteral("the old report"), QStringLiteral("filler 报表.pdf")}));
}

void PageSurfaceTest::imageCutsBelowThePage()
{
    // 1440 twips are one inch, so at 96 dots per inch the page is 96 by 96 pixels.
    ImageSurface s(QSizeF(1440, 1440), 96, Qt::white, Qt::black);
    QCOMPARE(s.image().size(), QSize(96, 96));
    // 2000 and 3000 twips lie below the page's 1440, and neither the text nor the line may leave a
    // mark on it.
    s.setCurrentY(2000);
    s.printLine(QStringLiteral("页外"));
    s.line(0, 3000, 1440, 3000);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x)
            QCOMPARE(s.image().pixel(x, y), QColor(Qt::white).rgb());
    // 720 twips are 48 pixels, so this line crosses the centre. It proves that the surface does
    // draw, which the blank page above could not.
    s.line(0, 720, 1440, 720);
    QVERIFY(s.image().pixel(48, 48) != QColor(Qt::white).rgb());
}

NORVANE_TEST_CLASS(PageSurfaceTest)
#include "PageSurfaceTest.moc"
