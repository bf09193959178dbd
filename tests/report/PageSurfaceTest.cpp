#include "PageSurface.h"
#include "RecordingSurface.h"
#include "TestRegistry.h"

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

class PageSurfaceTest : public QObject {
    Q_OBJECT
private slots:
    void printingMovesThePosition();
    void millimetreScale();
    void fontNamesMapToInstalledFaces_data();
    void fontNamesMapToInstalledFaces();
    void printerStartsNoDocumentUntilDrawn();
    void imageCutsBelowThePage();
};

void PageSurfaceTest::printingMovesThePosition()
{
    RecordingSurface s;
    s.setFont(QStringLiteral("宋体"), 10.5);
    const double line = s.textHeight();
    QCOMPARE(s.textHeight(QStringLiteral("一\n二")), 2 * line);
    s.setCurrentX(100);
    s.setCurrentY(200);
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
    QCOMPARE(qRound(s.currentY()), qRound((30 + s.textHeight() * 25.4 / 1440) * 1440 / 25.4));
}

void PageSurfaceTest::fontNamesMapToInstalledFaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("face");
    QTest::newRow("宋体") << "宋体" << "Noto Serif CJK SC";
    QTest::newRow("an installed face") << "Noto Sans CJK SC" << "Noto Sans CJK SC";
    QTest::newRow("not installed") << "微软雅黑" << "Noto Sans CJK SC";
}

void PageSurfaceTest::fontNamesMapToInstalledFaces()
{
    QFETCH(QString, name);
    QFETCH(QString, face);
    QCOMPARE(PageSurface::resolveFamily(name), face);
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
        QVERIFY(s.scaleWidth() > 0);
        if (draw)
            s.printLine(QStringLiteral("打印"));
        QVERIFY(s.endDoc());
        QCOMPARE(QFile::exists(path), draw);
    }
}

void PageSurfaceTest::imageCutsBelowThePage()
{
    ImageSurface s(QSizeF(1440, 1440), 96, Qt::white, Qt::black);
    QCOMPARE(s.image().size(), QSize(96, 96));
    s.setCurrentY(2000);
    s.printLine(QStringLiteral("页外"));
    s.line(0, 3000, 1440, 3000);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x)
            QCOMPARE(s.image().pixel(x, y), QColor(Qt::white).rgb());
    s.line(0, 720, 1440, 720);
    QVERIFY(s.image().pixel(48, 48) != QColor(Qt::white).rgb());
}

NORVANE_TEST_CLASS(PageSurfaceTest)
#include "PageSurfaceTest.moc"
