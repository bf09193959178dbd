#include "PageSurface.h"
#include "PdfText.h"
#include "PrintedVoucherCheck.h"
#include "RecordingSurface.h"
#include "TestRegistry.h"
#include "VoucherPagePrint.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Song = QStringLiteral("宋体");

// The cells as the receipt voucher lists them, with one own-font array ahead.
VoucherPrintCells printedCells()
{
    VoucherPrintCells cells;
    cells.ownFontArrays = {QStringLiteral("Label3")};
    cells.textColumns = {QStringLiteral("txtZY"), QStringLiteral("txtKMDH"), QStringLiteral("txtKMMC")};
    cells.amountArrays = {QStringLiteral("lblJFJE"), QStringLiteral("lblDFJE")};
    cells.closingLabels = {{QStringLiteral("lblXXHJ"), 0}, {QStringLiteral("Label6"), 1}, {QStringLiteral("Label6"), 0}};
    return cells;
}

PageCell cellAt(const QString &text, double left, double top, double points = 10, bool visible = true)
{
    return {text, QRectF(left, top, 0, 0), {Song, points, false}, false, visible};
}

// Columns 1 to 3 of 40 mm each, one of every kind of element.
VoucherLayout samplePage()
{
    VoucherLayout page;
    page.paper = QSizeF(200, 100);
    page.lines << RuledLine{{10, 10}, {10, 90}, 2} << RuledLine{{50, 10}, {50, 90}, 1}
               << RuledLine{{90, 10}, {90, 90}, 1} << RuledLine{{130, 10}, {130, 90}, 1}
               << RuledLine{{10, 10}, {130, 10}, 3};
    page.grid = LayoutGrid::of(page.lines);
    page.texts << FixedText{QStringLiteral("收款凭证"), {80, 2}, {Song, 16, true}};
    page.fields << KeywordField{QStringLiteral("凭证编号"), QStringLiteral("凭证编号:A-01"), {10, 30}, 40, {Song, 10, false}, true}
                << KeywordField{QStringLiteral("报销人"), QStringLiteral("报销人"), {60, 4}, 30, {Song, 12, false}, false};
    page.cell(QStringLiteral("Label3"), 0) = cellAt(QStringLiteral("审批意见"), 10, 92, 11);
    page.cell(QStringLiteral("Label3"), 1) = cellAt(QStringLiteral("不印"), 10, 96, 10, false);
    page.cell(QStringLiteral("txtZY"), 1) = cellAt(QStringLiteral("房租"), 11, 12);
    page.cell(QStringLiteral("txtKMDH"), 1) = cellAt(QStringLiteral("5101"), 51, 12);
    page.cell(QStringLiteral("txtKMMC"), 1) = cellAt(QStringLiteral("收入"), 91, 12);
    page.cell(QStringLiteral("lblJFJE"), 1) = cellAt(QString(), 131, 12);
    page.cell(QStringLiteral("lblDFJE"), 2) = cellAt(QStringLiteral("12.50"), 131, 20, 10, false);
    page.cell(QStringLiteral("lblDFJE"), 1) = cellAt(QStringLiteral("80.00"), 131, 12);
    page.cell(QStringLiteral("lblXXHJ")) = cellAt(QStringLiteral("80.00"), 131, 80);
    page.cell(QStringLiteral("Label6"), 0) = cellAt(QStringLiteral("贷方总计：80.00元"), 10, 99);
    page.cell(QStringLiteral("Label6"), 1) = cellAt(QStringLiteral("借方总计：0.00元"), 10, 95);
    page.cell(QStringLiteral("never"), 1) = cellAt(QStringLiteral("不在清单"), 10, 50);
    return page;
}

// Every text recorded, with its place and font, to compare two prints.
QStringList described(const RecordingSurface &s)
{
    QStringList out;
    for (const RecordingSurface::Text &t : s.texts())
        out << QStringLiteral("%1 %2,%3 %4 %5 %6").arg(t.text).arg(t.x).arg(t.y).arg(t.fontName).arg(t.fontSize).arg(t.bold);
    return out;
}

const RecordingSurface::Text *recorded(const RecordingSurface &s, const QString &text)
{
    for (const RecordingSurface::Text &t : s.texts())
        if (t.text == text)
            return &t;
    return nullptr;
}

// The width of a text at 9 points of 宋体, in millimetres, as the voucher measures.
double widthAtNine(const QString &text)
{
    RecordingSurface s;
    s.setScaleMode(PageSurface::ScaleMode::Millimetres);
    s.setOldFaceMetrics(VoucherLayout::OldFaceMetrics);
    s.setFont(Song, 9);
    return s.textWidth(text);
}

double lineAtNine()
{
    RecordingSurface s;
    s.setScaleMode(PageSurface::ScaleMode::Millimetres);
    s.setOldFaceMetrics(VoucherLayout::OldFaceMetrics);
    s.setFont(Song, 9);
    return s.textHeight(QStringLiteral("高"));
}

// A page whose only element is one 摘要 cell of eight characters in a column of the
// given width, after a keyword field in `fieldPoints`.
VoucherLayout oneCellPage(double columnWidth, double fieldPoints = 9, double cellPoints = 10)
{
    VoucherLayout page;
    page.lines << RuledLine{{10, 10}, {10, 90}, 1} << RuledLine{{10 + columnWidth, 10}, {10 + columnWidth, 90}, 1};
    page.grid = LayoutGrid::of(page.lines);
    page.fields << KeywordField{QStringLiteral("凭证日期"), QStringLiteral("凭证日期:"), {10, 4}, 40,
                                {Song, fieldPoints, false}, true};
    page.cell(QStringLiteral("txtZY"), 1) = cellAt(QStringLiteral("一二三四五六七八"), 11, 12, cellPoints);
    return page;
}

} // namespace

class VoucherPagePrintTest : public QObject {
    Q_OBJECT
private slots:
    void printsInItsOrderWithoutHiddenFields()
    {
        RecordingSurface s;
        QVERIFY(PrintVoucherPage(s, samplePage(), printedCells()));
        QCOMPARE(s.textsOnPage(1),
                 (QStringList{"收款凭证", "凭证编号:A-01", "审批意见", "房租", "5101", "收入", "80.00", "12.50",
                              "80.00", "借方总计：0.00元", "贷方总计：80.00元"}));
        QCOMPARE(s.pages(), 1);
        QVERIFY(s.ended());
        QCOMPARE(s.lines().size(), 5);
        QCOMPARE(s.lines()[0].width, 2);
        QCOMPARE(s.lines()[4].width, 3);
        QCOMPARE(s.lines()[4].x2, 130.0);
        QCOMPARE(s.lines()[4].y1, 10.0);
    }

    void cellsWithoutFontPrintInTheFontInForce()
    {
        RecordingSurface s;
        PrintVoucherPage(s, samplePage(), printedCells());
        // The own-font array sets all of its font, the text cells only their size.
        const RecordingSurface::Text *approval = recorded(s, QStringLiteral("审批意见"));
        QCOMPARE(approval->fontSize, 11.0);
        const RecordingSurface::Text *code = recorded(s, QStringLiteral("5101"));
        QCOMPARE(code->fontSize, 10.0);
        QCOMPARE(code->x, 51.0);
        QCOMPARE(code->y, 12.0);
        // Amounts and closing labels keep what the last text cell left.
        const RecordingSurface::Text *total = recorded(s, QStringLiteral("借方总计：0.00元"));
        QCOMPARE(total->fontSize, 10.0);
        QCOMPARE(total->y, 95.0);
    }

    void fitIsMeasuredInTheFontBeforeTheCell_data()
    {
        QTest::addColumn<double>("fieldPoints");
        QTest::addColumn<double>("cellPoints");
        QTest::addColumn<bool>("oneLine");
        QTest::addColumn<double>("printedPoints");
        // The column holds the text at 9 and 10 points, not at 16.
        QTest::newRow("fits at the field's size") << 9.0 << 10.0 << true << 10.0;
        QTest::newRow("a 16-point field splits a text that fits at its own size") << 16.0 << 10.0 << false << 9.0;
        QTest::newRow("a 9-point field keeps a 16-point cell on one line") << 9.0 << 16.0 << true << 16.0;
    }
    void fitIsMeasuredInTheFontBeforeTheCell()
    {
        QFETCH(double, fieldPoints);
        QFETCH(double, cellPoints);
        QFETCH(bool, oneLine);
        QFETCH(double, printedPoints);
        const QString text = QStringLiteral("一二三四五六七八");
        const double column = widthAtNine(text) * 10 / 9 + 1;
        RecordingSurface s;
        PrintVoucherPage(s, oneCellPage(column, fieldPoints, cellPoints), printedCells());
        // At 9 points the column holds all of it: a split text is all on its first line.
        QCOMPARE(s.textsOnPage(1), (QStringList{"凭证日期:", text}));
        QCOMPARE(s.texts()[1].y, oneLine ? 12.0 : 12.5);
        QCOMPARE(s.texts()[1].fontSize, printedPoints);
    }

    void aCellAfterASplitIsMeasuredAtNinePoints()
    {
        // The first cell splits at 9 points; the second is wider than the column at its
        // own 12 points but not at 9, so it prints whole at 12.
        const QString wide = QStringLiteral("一二三四五六七八九十");
        const QString second = QStringLiteral("甲乙丙丁戊己庚辛");
        const double column = widthAtNine(second) + 1;
        VoucherLayout page = oneCellPage(column, 16);
        page.cell(QStringLiteral("txtZY"), 1).text = wide;
        page.cell(QStringLiteral("txtZY"), 2) = cellAt(second, 11, 20, 12);
        RecordingSurface s;
        PrintVoucherPage(s, page, printedCells());
        const RecordingSurface::Text *whole = recorded(s, second);
        QVERIFY(whole);
        QCOMPARE(whole->fontSize, 12.0);
        QCOMPARE(whole->y, 20.0);
    }

    void splitsAtNinePointsHalvesToEven_data()
    {
        QTest::addColumn<float>("averages");
        QTest::addColumn<int>("firstLine");
        // The count is the column in average characters less one: 2.5 goes to 2, 3.5
        // to 4, and a whole text of eight that fits at 9 points stays on the first line.
        QTest::newRow("2.5 to 2") << 3.5f << 2;
        QTest::newRow("3.5 to 4") << 4.5f << 4;
        QTest::newRow("4.4 to 4") << 5.4f << 4;
        QTest::newRow("all of it") << 9.5f << 8;
    }
    void splitsAtNinePointsHalvesToEven()
    {
        QFETCH(float, averages);
        QFETCH(int, firstLine);
        const QString text = QStringLiteral("一二三四五六七八");
        const float average = float(widthAtNine(text)) / 8;
        const double column = double(average * averages);
        // A field at 16 points makes the text too wide, whatever the column.
        RecordingSurface s;
        PrintVoucherPage(s, oneCellPage(column, 16), printedCells());
        const QList<RecordingSurface::Text> &t = s.texts();
        QCOMPARE(t[1].text, text.left(firstLine));
        QCOMPARE(t[1].fontSize, 9.0);
        QCOMPARE(t[1].x, 11.0);
        QCOMPARE(t[1].y, 12.5);
        if (firstLine < 8) {
            QCOMPARE(t[2].text, text.mid(firstLine));
            QCOMPARE(t[2].y, 12.5 + lineAtNine());
        } else {
            QCOMPARE(t.size(), 2); // nothing left for the second line
        }
    }

    // A 摘要 split as the fillers place it, 0.5 below its row's top rule, stands with
    // both of its lines between that rule and the next, 8 mm lower, as one line of 9
    // points is 9 points high.
    void twoLinesStayInsideTheirRow()
    {
        VoucherLayout page;
        page.lines << RuledLine{{15, 48}, {70, 48}, 1} << RuledLine{{15, 56}, {70, 56}, 1}
                   << RuledLine{{15, 48}, {15, 56}, 1} << RuledLine{{70, 48}, {70, 56}, 1};
        page.grid = LayoutGrid::of(page.lines);
        page.cell(QStringLiteral("txtZY"), 1) =
            cellAt(QStringLiteral("十二月物业服务费及公共能耗分摊（A座和B座）"), 16, 48.5, 9);
        RecordingSurface s;
        PrintVoucherPage(s, page, printedCells());
        QCOMPARE(s.texts().size(), 2);
        for (const RecordingSurface::Text &t : s.texts()) {
            const QRectF box = PrintedVoucherCheck::box(t);
            QVERIFY2(box.top() >= 48 && box.bottom() <= 56 && box.right() <= 70,
                     qPrintable(QStringLiteral("%1: %2 to %3").arg(t.text).arg(box.top()).arg(box.bottom())));
        }
        QCOMPARE(PrintedVoucherCheck::faults(s, QSizeF(240, 150)), QStringList());
    }

    void aColumnOfWidthZeroPrintsAllOnTheSecondLine()
    {
        VoucherLayout page = oneCellPage(0);
        RecordingSurface s;
        PrintVoucherPage(s, page, printedCells());
        QCOMPARE(s.textsOnPage(1), (QStringList{"凭证日期:", "一二三四五六七八"}));
        QCOMPARE(s.texts()[1].y, 12.5 + lineAtNine());
        QCOMPARE(s.texts()[1].fontSize, 9.0);
    }

    void withoutTextsAndFieldsCellsPrintInTheSurfacesFont()
    {
        VoucherLayout page = samplePage();
        page.texts.clear();
        page.fields.clear();
        RecordingSurface s;
        s.setFont(QStringLiteral("黑体"), 20, true);
        PrintVoucherPage(s, page, VoucherPrintCells{{}, printedCells().textColumns, {}, {}});
        const RecordingSurface::Text *summary = recorded(s, QStringLiteral("房租"));
        QCOMPARE(summary->fontName, QStringLiteral("黑体"));
        QVERIFY(summary->bold);
        QCOMPARE(summary->fontSize, 10.0);
    }

    void twoPrintsAreAlike()
    {
        const VoucherLayout page = samplePage();
        RecordingSurface first, second;
        PrintVoucherPage(first, page, printedCells());
        PrintVoucherPage(second, page, printedCells());
        QCOMPARE(described(second), described(first));
    }

    void printsToAPdfFileThatReadsBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("voucher.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        PrinterSurface surface(printer);
        QVERIFY(PrintVoucherPage(surface, samplePage(), printedCells()));
        const QStringList pages = pdfPages(path);
        QCOMPARE(pages.size(), 1);
        for (const char *text : {"收款凭证", "凭证编号:", "审批意见", "房租", "5101", "80.00"})
            QVERIFY2(pages[0].contains(asRead(QString::fromUtf8(text))), qPrintable(pages[0]));
        QVERIFY(!pages[0].contains(QStringLiteral("报销人")));
        QVERIFY(!pages[0].contains(QStringLiteral("不在清单")));
    }
};

NORVANE_TEST_CLASS(VoucherPagePrintTest)
#include "VoucherPagePrintTest.moc"
