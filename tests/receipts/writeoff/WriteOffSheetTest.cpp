#include "PrintedColumns.h"
#include "RecordingSurface.h"
#include "TestRegistry.h"
#include "WriteOffSheet.h"

#include <QTest>

namespace {

// A text's width in the sheet's body font, as the sheet measures it.
double widthOf(const QString &text, double points = 9)
{
    RecordingSurface probe;
    probe.setOldFaceMetrics(true);
    probe.setFont(QStringLiteral("宋体"), points);
    return probe.textWidth(text);
}

// The sheet of two books from a list whose columns are narrower than the widest values
// print: a book number of 13 characters, a long receipt type, five-digit amounts.
WriteOffSheetContent narrowList()
{
    WriteOffSheetContent c;
    c.department = QStringLiteral("02 江南花园管理处");
    c.date = QStringLiteral("2026/06/01");
    c.number = QStringLiteral("00001");
    c.headings = QStringList{"票据本（箱）编号", "票据类型", "领用日期", "票据起始号码", "票据终止号码", "份数",
                             "已开票数", "作废数", "未用数", "开票金额合计", "未收款数", "未收款金额合计"};
    for (int k = 0; k < WriteOffSheetContent::Columns; ++k)
        c.columnLeft << 700 + 900.0 * k;
    c.rows << QStringList{"2026-00000013", "增值税普通发票", "2026/06/01", "03124001", "03124050", "50", "48", "1",
                          "1", "12345.00", "2", "12000.00"}
           << QStringList{"HB-01", "物业服务费收据", "2026/06/01", "0001", "0004", "4", "2", "1", "1", "150.00", "1",
                          "50.00"};
    c.totals = QStringList{"50", "2", "2", "12495.00", "3", "12050.00"};
    c.printedOn = QStringLiteral("2026/6/1");
    return c;
}

const RecordingSurface::Text *drawn(const RecordingSurface &s, const QString &text)
{
    for (const RecordingSurface::Text &t : s.texts())
        if (t.text == text)
            return &t;
    return nullptr;
}

} // namespace

class WriteOffSheetTest : public QObject {
    Q_OBJECT
private slots:
    void everyValueStaysInsideItsColumn();
};

// The row numbers and the totals' label "合计" stand under "序", inside the rules; each
// value inside its column, as the headings give them room; every text on the page.
void WriteOffSheetTest::everyValueStaysInsideItsColumn()
{
    const WriteOffSheetContent c = narrowList();
    RecordingSurface s(16118, 11186); // A4 landscape, a quarter inch all round
    WriteOffSheet::draw(s, c);
    for (const RecordingSurface::Text &t : s.texts())
        QVERIFY2(t.x >= 0 && t.x + widthOf(t.text, t.fontSize) <= s.scaleWidth() && t.y >= 0, qPrintable(t.text));

    QVERIFY(!s.lines().isEmpty());
    const double ruleStart = s.lines().first().x1;
    const double ruleEnd = s.lines().first().x2;
    QList<PrintedColumns::Span> headings{{widthOf(QStringLiteral("  ")), widthOf(QStringLiteral("  序"))}};
    QList<bool> rightAligned{false};
    for (int k = 0; k < WriteOffSheetContent::Columns; ++k) {
        const RecordingSurface::Text *h = drawn(s, c.headings[k]);
        QVERIFY2(h, qPrintable(c.headings[k]));
        headings << PrintedColumns::Span{h->x, h->x + widthOf(h->text)};
        rightAligned << (k >= WriteOffSheetContent::LeftAligned);
    }
    const QList<PrintedColumns::Span> room = PrintedColumns::roomOf(headings, rightAligned, ruleStart, ruleEnd);

    // Each row by the y of a text of its own: its number's column first.
    const auto rowAt = [&](double y) {
        QStringList texts(WriteOffSheetContent::Columns + 1);
        QList<PrintedColumns::Span> cells(WriteOffSheetContent::Columns + 1);
        int k = 0;
        for (const RecordingSurface::Text &t : s.texts())
            if (t.y == y && k <= WriteOffSheetContent::Columns) {
                texts[k] = t.text;
                cells[k++] = PrintedColumns::Span{t.x, t.x + widthOf(t.text)};
            }
        return std::pair{texts, cells};
    };
    for (int n = 0; n < 2; ++n) {
        const auto [texts, cells] = rowAt(drawn(s, c.rows[n][0])->y);
        QCOMPARE(texts, QStringList{QString::number(n + 1)} + c.rows[n]);
        QVERIFY2(cells[0].left >= ruleStart, qPrintable(QString::number(cells[0].left)));
        const QString outside = PrintedColumns::outsideItsColumn(texts, cells, room);
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
    }
    const RecordingSurface::Text *label = drawn(s, QStringLiteral("合计"));
    QVERIFY(label);
    QCOMPARE(label->y, drawn(s, QStringLiteral("12495.00"))->y);
    // The totals stand under the last six columns.
    const auto [written, spans] = rowAt(label->y);
    QCOMPARE(written.mid(0, 7), QStringList{"合计"} + c.totals);
    QStringList totals(WriteOffSheetContent::Columns + 1);
    QList<PrintedColumns::Span> totalCells(WriteOffSheetContent::Columns + 1);
    totals[0] = written[0];
    totalCells[0] = spans[0];
    for (int i = 0; i < c.totals.size(); ++i) {
        const int k = WriteOffSheetContent::Columns - int(c.totals.size()) + i + 1;
        totals[k] = written[i + 1];
        totalCells[k] = spans[i + 1];
    }
    const QString outside = PrintedColumns::outsideItsColumn(totals, totalCells, room);
    QVERIFY2(outside.isEmpty(), qPrintable(outside));
}

NORVANE_TEST_CLASS(WriteOffSheetTest)
#include "WriteOffSheetTest.moc"
