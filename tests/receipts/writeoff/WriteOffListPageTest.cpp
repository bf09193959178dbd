/*
 * Draws the write-off list on a surface that records each text with its page, place and font, then
 * finds texts by their exact wording and checks where they landed. Sizes are measured on a
 * separate probe surface, set to the font of the list, and compared with the recorded places.
 * Between them the tests cover the page break after 50 books, the gap between rows, the preview
 * against the print, and wide values in their columns.
 */
#include "PrintPreviewWindow.h"
#include "PrintedColumns.h"
#include "RecordingSurface.h"
#include "TestRegistry.h"
#include "WriteOffListPage.h"

#include <QTest>

namespace {

// A list of `books` books, numbered B-1 ….
WriteOffListDocument listOf(int books)
{
    WriteOffListDocument d{QStringLiteral("江南花园管理处"), QStringLiteral("孙伟"), QStringLiteral("2025/04/02"),
                           QStringLiteral("HX00050"), QStringLiteral("50.00"), {}};
    // Only the row number and the book number change from row to row, so the text B-7 leads to the
    // row of the seventh book.
    for (int i = 1; i <= books; ++i)
        d.books << QStringList{QString::number(i), QStringLiteral("物业服务费收据"), QStringLiteral("B-%1").arg(i),
                               QStringLiteral("2025-01-03"), QStringLiteral("0100101-0100150"), QStringLiteral("50"),
                               QStringLiteral("50"), QStringLiteral("1")};
    return d;
}

// Gives the first text with exactly this wording, or null. Later texts with the same wording are
// never reached, so look up a wording that is drawn once, such as a book number.
const RecordingSurface::Text *drawn(const RecordingSurface &s, const QString &text)
{
    for (const RecordingSurface::Text &t : s.texts())
        if (t.text == text)
            return &t;
    return nullptr;
}

// The height of a line of the body, as the list measures it.
double bodyLine()
{
    // Measuring on a surface of its own leaves the recording under test, with its texts and its
    // current font, untouched.
    RecordingSurface probe;
    probe.setOldFaceMetrics(true);
    probe.setFont(QStringLiteral("宋体"), 12);
    return probe.textHeight();
}

// A text's width in its font, as the list measures it.
double widthOf(const QString &text, double points = 12)
{
    // The default of 12 points is the body's size; texts in another size have to be measured with
    // their own.
    RecordingSurface probe;
    probe.setOldFaceMetrics(true);
    probe.setFont(QStringLiteral("宋体"), points);
    return probe.textWidth(text);
}

} // namespace

class WriteOffListPageTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs private slots as tests, and calls the slot with the suffix _data first to fill
    // the rows that QFETCH reads.
    void everyLineStandsInsideThePage_data();
    void everyLineStandsInsideThePage();
    void booksAQuarterLineApartWhereThePageHasRoom();
    void thePreviewHoldsItsColumnsOnItsPage();
    void printedValuesStayInsideTheirColumns();
};

void WriteOffListPageTest::everyLineStandsInsideThePage_data()
{
    QTest::addColumn<int>("books");
    QTest::addColumn<int>("pages");
    // A page takes 50 books. With 49 the closing lines still fit below them; a full page, at 50 or
    // 100 books, pushes them on to a page of their own.
    QTest::newRow("49 books and the closing lines") << 49 << 1;
    QTest::newRow("50 books, the closing lines on page 2") << 50 << 2;
    QTest::newRow("99 books") << 99 << 2;
    QTest::newRow("100 books, the closing lines on page 3") << 100 << 3;
}

// On the printable area of a printer's A4 sheet, smaller than the PDF file's.
void WriteOffListPageTest::everyLineStandsInsideThePage()
{
    QFETCH(int, books);
    QFETCH(int, pages);
    RecordingSurface s;
    WriteOffListPage::draw(s, WriteOffListPage::Variant::Print, listOf(books), QDate(2025, 4, 2));
    QCOMPARE(s.pages(), pages);
    const double line = bodyLine();
    // A text's y is its top, so its foot is taken as one body line lower.
    for (const RecordingSurface::Text &t : s.texts())
        QVERIFY2(t.y >= 0 && t.y + line <= s.scaleHeight(), qPrintable(t.text));
    for (int book = 1; book <= books; ++book) {
        const RecordingSurface::Text *t = drawn(s, QStringLiteral("B-%1").arg(book));
        QVERIFY2(t, qPrintable(QString::number(book)));
        // Whole-number division gives the page: book 50 is on 49 / 50 + 1 = 1, book 51 on 50 / 50
        // + 1 = 2.
        QCOMPARE(t->page, (book - 1) / 50 + 1);
    }
}

void WriteOffListPageTest::booksAQuarterLineApartWhereThePageHasRoom()
{
    const double line = bodyLine();
    // Two books would fit either height with full gaps. The lower page must still set them closer,
    // which shows that the step follows from the page's height and not from the number of books in
    // the list.
    for (double height : {16121.0, 30000.0}) {
        RecordingSurface s(11186, height);
        WriteOffListPage::draw(s, WriteOffListPage::Variant::Print, listOf(2), QDate(2025, 4, 2));
        const double step = drawn(s, QStringLiteral("B-2"))->y - drawn(s, QStringLiteral("B-1"))->y;
        if (height > 20000)
            QCOMPARE(step, line + line / 4);
        else
            QVERIFY2(step > line && step < line + line / 4, qPrintable(QString::number(step)));
    }
    // The preview has no pages to fill: a quarter line, however short its page.
    RecordingSurface s(11186, 8000);
    // This page is even lower than the lower one above, yet the preview keeps the full gap.
    WriteOffListPage::draw(s, WriteOffListPage::Variant::Preview, listOf(2), QDate(2025, 4, 2));
    QCOMPARE(drawn(s, QStringLiteral("B-2"))->y - drawn(s, QStringLiteral("B-1"))->y, line + line / 4);
}

// The preview shows the page that prints: on a page of the preview's size its cells
// stand where the printed ones do, each whole and inside the page, the widest values
// included.
void WriteOffListPageTest::thePreviewHoldsItsColumnsOnItsPage()
{
    WriteOffListDocument d = listOf(1);
    // The eight values all differ, which the lookup by wording needs. The row made by listOf holds
    // both "1" and "50" twice, and the first of each would be found both times.
    d.books[0] = QStringList{"50", "增值税普通发票", "HX-000001", "2024-01-10", "03124001-03124025", "25", "24",
                             "12345.00"};
    const QSize page = PrintPreviewWindow::pageTwips();
    RecordingSurface previewed(page.width(), page.height()), printed(page.width(), page.height());
    WriteOffListPage::draw(previewed, WriteOffListPage::Variant::Preview, d, QDate(2025, 4, 2));
    WriteOffListPage::draw(printed, WriteOffListPage::Variant::Print, d, QDate(2025, 4, 2));
    RecordingSurface probe;
    probe.setOldFaceMetrics(true);
    // Starting below zero lets the first cell stand at x = 0 and still pass the strict comparison.
    double previousEnd = -1;
    for (const QString &cell : d.books[0]) {
        const RecordingSurface::Text *t = drawn(previewed, cell);
        QVERIFY2(t, qPrintable(cell));
        // Only x is compared, because the distance between rows differs between preview and print.
        QCOMPARE(t->x, drawn(printed, cell)->x);
        probe.setFont(t->fontName, t->fontSize, t->bold);
        const double end = t->x + probe.textWidth(t->text);
        // Each cell must start to the right of where the one before it ended, so neighbours may
        // not even touch.
        QVERIFY2(t->x > previousEnd && end <= page.width(),
                 qPrintable(QStringLiteral("%1 at %2 to %3").arg(cell).arg(t->x).arg(end)));
        previousEnd = end;
    }
    QVERIFY(drawn(previewed, QStringLiteral("票据核销记录")));
    QCOMPARE(drawn(previewed, QStringLiteral("票据核销记录"))->y, 0.0);
}

// Values as wide as they come, next to plain ones: each stays inside its column of the
// centred table, as the headings give them room, and every text inside the page.
void WriteOffListPageTest::printedValuesStayInsideTheirColumns()
{
    WriteOffListDocument d = listOf(1);
    d.books << QStringList{"2", "增值税普通发票", "2026-00000013", "2026-01-10", "03124001-03124050", "50", "48",
                           "12345.00"};
    RecordingSurface s;
    WriteOffListPage::draw(s, WriteOffListPage::Variant::Print, d, QDate(2025, 4, 2));
    const RecordingSurface::Text *headings = nullptr;
    for (const RecordingSurface::Text &t : s.texts()) {
        // The 0.01 allows for rounding in a text that reaches exactly to the right edge.
        QVERIFY2(t.x >= 0 && t.x + widthOf(t.text, t.fontSize) <= s.scaleWidth() + 0.01 && t.y >= 0, qPrintable(t.text));
        // The headings are drawn as one long text, recognised by its beginning; the columns are
        // worked out from the words in it.
        if (t.text.startsWith(QStringLiteral("序  ")))
            headings = &t;
    }
    QVERIFY(headings);
    const auto measure = [](const QString &t) { return widthOf(t); };
    // The table is centred, so both margins are equal: on a width of 11186, headings 10000 wide
    // would start at 593.
    const double left = (s.scaleWidth() - widthOf(headings->text)) / 2;
    // The flags mark the right-aligned columns, here the sixth and the eighth.
    const QList<PrintedColumns::Span> room =
        PrintedColumns::roomOf(PrintedColumns::wordsOf(headings->text, left, measure),
                               {false, false, false, false, false, true, false, true}, left, s.scaleWidth() - left);
    QCOMPARE(room.size(), 8);
    for (const QStringList &book : d.books) {
        const RecordingSurface::Text *number = drawn(s, book[2]);
        QVERIFY(number);
        QStringList texts;
        QList<PrintedColumns::Span> cells;
        // A row is whatever shares the page and the exact y of its book number. The page counts
        // too, since the same y can occur on another page.
        for (const RecordingSurface::Text &t : s.texts())
            if (t.page == number->page && t.y == number->y) {
                texts << t.text;
                cells << PrintedColumns::Span{t.x, t.x + widthOf(t.text)};
            }
        QCOMPARE(texts.size(), 8);
        const QString outside = PrintedColumns::outsideItsColumn(texts, cells, room);
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
    }
}

// The class with Q_OBJECT is defined in this .cpp, so its generated moc code has to be included
// after it.
NORVANE_TEST_CLASS(WriteOffListPageTest)
#include "WriteOffListPageTest.moc"
