/*
 * Checks that the page layout made for a paper size has just that size, and that a wide paper
 * keeps its width when printed. The second test prints one text through PrinterSurface into a PDF
 * file and reads its place back from there.
 */
#include "ChosenPrinter.h"
#include "PageSurface.h"
#include "PdfText.h"
#include "TestRegistry.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>


namespace {

// PDF measures in points, 72 to the inch of 25.4 mm, so 240 mm are about 680.3 points.
constexpr double PointsPerMillimetre = 72 / 25.4;

} // namespace

class ChosenPrinterTest : public QObject {
    Q_OBJECT
private slots:
    void theLayoutsPaperIsThePage_data()
    {
        QTest::addColumn<QSizeF>("paper");
        QTest::addColumn<QPageLayout::Orientation>("orientation");
        QTest::addColumn<QSizeF>("page");
        QTest::newRow("wider than high") << QSizeF(240, 140) << QPageLayout::Landscape << QSizeF(240, 140);
        QTest::newRow("higher than wide") << QSizeF(140, 240) << QPageLayout::Portrait << QSizeF(140, 240);
        // Neither side is longer, and the paper counts as upright.
        QTest::newRow("square") << QSizeF(200, 200) << QPageLayout::Portrait << QSizeF(200, 200);
        // A default QSizeF is not a valid size; the layout then falls back to upright A4.
        QTest::newRow("no size") << QSizeF() << QPageLayout::Portrait << QSizeF(210, 297);
    }
    void theLayoutsPaperIsThePage()
    {
        QFETCH(QSizeF, paper);
        QFETCH(QPageLayout::Orientation, orientation);
        QFETCH(QSizeF, page);
        const QPageLayout layout = paperPageLayout(paper);
        QCOMPARE(layout.orientation(), orientation);
        const QRectF full = layout.fullRect(QPageLayout::Millimeter);
        // The sides are compared with a tolerance, as millimetres need not come back exactly after
        // conversion between units.
        QVERIFY2(qAbs(full.width() - page.width()) < 0.1 && qAbs(full.height() - page.height()) < 0.1,
                 qPrintable(QStringLiteral("%1 x %2").arg(full.width()).arg(full.height())));
        // Nothing of the paper lies outside what the printer may draw on.
        QCOMPARE(layout.paintRect(QPageLayout::Millimeter), full);
    }

    // Printed into a PDF file, as a printer dialog may turn the printer to, a text at the
    // right edge of a wide paper stands on the page.
    void aWidePaperPrintsWhole()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("wide.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageLayout(paperPageLayout(QSizeF(240, 140)));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        {
            // The surface has a block of its own, so it is gone before the file is read.
            PrinterSurface surface(printer);
            surface.setScaleMode(PageSurface::ScaleMode::Millimetres);
            surface.setFont(QStringLiteral("宋体"), 10);
            // 220 mm lies beyond the 210 mm of an upright A4 page but inside 240 mm, so a lost
            // page layout would show.
            surface.setCurrentX(220);
            surface.setCurrentY(130);
            surface.printInline(QStringLiteral("制单人"));
            QVERIFY(surface.endDoc());
        }
        const QList<PdfWord> words = pdfWords(pdf);
        // The count comes first because the checks below read words[0].
        QCOMPARE(words.size(), 1);
        QCOMPARE(words[0].text, QStringLiteral("制单人"));
        QVERIFY(qAbs(words[0].pageWidth - 240 * PointsPerMillimetre) < 1);
        QVERIFY(qAbs(words[0].pageHeight - 140 * PointsPerMillimetre) < 1);
        // 220 mm are about 623.6 points; one point of difference is allowed.
        QVERIFY(qAbs(words[0].box.left() - 220 * PointsPerMillimetre) < 1);
        QVERIFY(words[0].box.right() < words[0].pageWidth);
    }
};

NORVANE_TEST_CLASS(ChosenPrinterTest)
#include "ChosenPrinterTest.moc"
