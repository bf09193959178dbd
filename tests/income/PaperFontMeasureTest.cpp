#include "PageSurface.h"
#include "PaperFontMeasure.h"
#include "RecordingSurface.h"
#include "TestRegistry.h"

#include <QTest>

class PaperFontMeasureTest : public QObject {
    Q_OBJECT
private slots:
    // What fits a column on screen fits it on paper: the paper's font measures as the
    // printed page measures 宋体 at 9 points, with the voucher's metrics.
    void measuresAsThePrintedPage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("Chinese") << QStringLiteral("宽物业管理费");
        QTest::newRow("digits and letters") << QStringLiteral("款5101-02 abc");
        QTest::newRow("empty") << QString();
    }
    void measuresAsThePrintedPage()
    {
        QFETCH(QString, text);
        RecordingSurface paper;
        paper.setScaleMode(PageSurface::ScaleMode::Millimetres);
        paper.setOldFaceMetrics(VoucherLayout::OldFaceMetrics);
        paper.setFont(QStringLiteral("宋体"), 9);
        const PaperFontMeasure measure;
        QCOMPARE(measure.width(text), paper.textWidth(text));
        QCOMPARE(measure.height(QStringLiteral("高")), paper.textHeight(QStringLiteral("高")));
    }

    void aChineseCharacterIsOneEmWide()
    {
        // 9 points are 3.175 mm.
        QVERIFY(qAbs(PaperFontMeasure().width(QStringLiteral("宽")) - 3.175) < 0.01);
        QCOMPARE(PaperFontMeasure::font().name, QStringLiteral("宋体"));
        QCOMPARE(PaperFontMeasure::font().points, 9.0);
        // A line is as high as the font's size, as it was in 宋体.
        QCOMPARE(PaperFontMeasure().height(QStringLiteral("高")), 3.175);
    }
};

NORVANE_TEST_CLASS(PaperFontMeasureTest)
#include "PaperFontMeasureTest.moc"
