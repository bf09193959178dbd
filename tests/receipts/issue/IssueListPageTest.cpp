#include "IssueListPage.h"
#include "PrintedColumns.h"
#include "RecordingSurface.h"
#include "TestRegistry.h"
#include "VbRules.h"

#include <QTest>

using Variant = IssueListPage::Variant;
Q_DECLARE_METATYPE(IssueListPage::Variant)

namespace {

const QString Face = QStringLiteral("宋体");

// Widths and heights as the list measures them, in the body font or the title's.
double width(const QString &text, double points = 10.5)
{
    RecordingSurface probe;
    probe.setOldFaceMetrics(true);
    probe.setFont(Face, points);
    return probe.textWidth(text);
}

double height(const QString &text, double points = 10.5)
{
    RecordingSurface probe;
    probe.setOldFaceMetrics(true);
    probe.setFont(Face, points);
    return probe.textHeight(text);
}

// A list of `books` books whose amount is `amount` each.
IssueListDocument listOf(int books, const QString &amount = QStringLiteral("1"), const QString &total = {})
{
    IssueListDocument d;
    d.department = QStringLiteral(" 江南花园管理处");
    d.recipient = QStringLiteral("孙伟");
    d.date = QStringLiteral("2025-03-09");
    d.number = QStringLiteral("PL-00000009");
    d.total = total;
    for (int i = 1; i <= books; ++i)
        d.books << QStringList{QString::number(i), QStringLiteral("物业服务费收据"), QStringLiteral("B-%1").arg(i),
                               QStringLiteral("2025-01-03"), QStringLiteral("0100101-0100150"), QStringLiteral("50"),
                               QStringLiteral("100101"), amount};
    return d;
}

const RecordingSurface::Text *drawn(const RecordingSurface &s, const QString &text)
{
    for (const RecordingSurface::Text &t : s.texts())
        if (t.text == text)
            return &t;
    QTest::qFail(qPrintable(QStringLiteral("not drawn: ") + text), __FILE__, __LINE__);
    static const RecordingSurface::Text none{0, qQNaN(), qQNaN(), {}, {}, 0, false};
    return &none;
}

bool near(double a, double b)
{
    return qAbs(a - b) < 0.01;
}

} // namespace

class IssueListPageTest : public QObject {
    Q_OBJECT
private slots:
    void eachVariantPlacesItsColumns_data();
    void eachVariantPlacesItsColumns();
    void headerAndClosingLine();
    void pageBreaks_data();
    void pageBreaks();
    void totals_data();
    void totals();
    void aBookNumberOfThirteenCharactersKeepsItsColumn_data();
    void aBookNumberOfThirteenCharactersKeepsItsColumn();
    void printedValuesStayInsideTheirColumns_data();
    void printedValuesStayInsideTheirColumns();
};

void IssueListPageTest::eachVariantPlacesItsColumns_data()
{
    QTest::addColumn<Variant>("variant");
    QTest::addColumn<double>("titleTop");
    // The column headings, then the anchors of columns 3 and 4, the right edge of
    // column 5, the anchor of column 6, the right edges of column 7 and the total.
    QTest::addColumn<QStringList>("layout");
    QTest::newRow("issue window print") << Variant::IssueWindowPrint << 10.0
        << QStringList{"序  票据类型       入库编号   入库时间   编号范围            份数  可用票据起始号           金额",
                       "序  票据类型       入库编号   ",
                       "序  票据类型       入库编号   入库时间   ",
                       "序  票据类型       入库编号   入库时间   编号范围            份数",
                       "序  票据类型       入库编号   入库时间   编号范围            份数  ",
                       "序  票据类型       入库编号   入库时间   编号范围            份数  可用票据起始号           金额",
                       "序  票据类型       入库编号   入库时间   编号范围            份数  可用票据起始号           金额"};
    QTest::newRow("records window print") << Variant::RecordsPrint << 500.0
        << QStringList{"序  票据类型       入库编号        入库时间     编号范围            份数  可用票据起始号        金额",
                       "序  票据类型       入库编号        ",
                       "序  票据类型       入库编号        入库时间     ",
                       "序  票据类型       入库编号        入库时间     编号范围            份数",
                       "序  票据类型       入库编号        入库时间     编号范围            份数  ",
                       "序  票据类型       入库编号        入库时间     编号范围            份数  可用票据起始号        金额",
                       "序  票据类型       入库编号        入库时间     编号范围            份数  可用票据起始号        金额"};
    QTest::newRow("preview") << Variant::Preview << 0.0
        << QStringList{"序  票据类型       入库编号      入库时间      编号范围         份数     可用票据起始号        金额",
                       "序  票据类型       入库编号      ",
                       "序  票据类型       入库编号      入库时间   ",
                       "序  票据类型       入库编号      入库时间   编号范围           份数",
                       "序  票据类型       入库编号      入库时间   编号范围           份数       ",
                       "序  票据类型       入库编号      入库时间   编号范围           份数        可用票据起始号           金额",
                       "序  票据类型       入库编号      入库时间   编号范围            份数    可用票据起始号           金额"};
}

void IssueListPageTest::eachVariantPlacesItsColumns()
{
    QFETCH(Variant, variant);
    QFETCH(double, titleTop);
    QFETCH(QStringList, layout);
    IssueListDocument list;
    list.books << QStringList{"1", "类型", "本号", "入库日", "范围", "7", "起始", "12.5"};
    list.total = QStringLiteral("99.00");
    RecordingSurface s;
    IssueListPage::draw(s, variant, list, QDate(2025, 4, 1));

    const RecordingSurface::Text *title = drawn(s, QStringLiteral("票据领用清单"));
    QCOMPARE(title->y, titleTop);
    QCOMPARE(title->fontSize, 18.0);
    QVERIFY(near(title->x, (s.scaleWidth() - width(QStringLiteral("票据领用清单"), 18)) / 2));
    const RecordingSurface::Text *headings = drawn(s, layout[0]);
    QCOMPARE(headings->x, 0.0);
    QCOMPARE(headings->fontSize, 10.5);

    const double rowY = drawn(s, QStringLiteral("1"))->y;
    QCOMPARE(drawn(s, QStringLiteral("1"))->x, 0.0);
    QVERIFY(near(drawn(s, QStringLiteral("类型"))->x, width(QStringLiteral("序  "))));
    QVERIFY(near(drawn(s, QStringLiteral("本号"))->x, width(QStringLiteral("序  票据类型       "))));
    QVERIFY(near(drawn(s, QStringLiteral("入库日"))->x, width(layout[1])));
    QVERIFY(near(drawn(s, QStringLiteral("范围"))->x, width(layout[2])));
    QVERIFY(near(drawn(s, QStringLiteral("7"))->x + width(QStringLiteral("7")), width(layout[3])));
    QVERIFY(near(drawn(s, QStringLiteral("起始"))->x, width(layout[4])));
    QVERIFY(near(drawn(s, QStringLiteral("12.50"))->x + width(QStringLiteral("12.50")), width(layout[5])));
    for (const char *cell : {"类型", "本号", "入库日", "范围", "7", "起始", "12.50"})
        QCOMPARE(drawn(s, QString::fromUtf8(cell))->y, rowY);
    const QString total = variant == Variant::RecordsPrint ? QStringLiteral("合计             12.50")
                                                           : QStringLiteral("合计             99.00");
    QVERIFY(near(drawn(s, total)->x + width(total), width(layout[6])));
    // Rows stand on whole twips.
    QCOMPARE(rowY, double(vbRound(rowY)));
}

void IssueListPageTest::headerAndClosingLine()
{
    RecordingSurface s;
    IssueListPage::draw(s, Variant::RecordsPrint, listOf(2), QDate(2025, 4, 1));
    const double top = vbRound(500 + 2 * height(QStringLiteral("票据领用清单"), 18));
    const QString labels = QStringLiteral("领用部门：                                领用人：         领用日期：               编号：");
    QCOMPARE(drawn(s, labels)->x, 0.0);
    QVERIFY(near(drawn(s, labels)->y, 500 + 2 * height(QStringLiteral("票据领用清单"), 18)));
    const QList<std::pair<QString, QString>> values = {
        {QStringLiteral(" 江南花园管理处"), QStringLiteral("领用部门：")},
        {QStringLiteral("孙伟"), QStringLiteral("领用部门：                                领用人：")},
        {QStringLiteral("2025-03-09"), QStringLiteral("领用部门：                                领用人：         领用日期：")},
        {QStringLiteral("PL-00000009"), labels}};
    for (const auto &[value, anchor] : values) {
        QCOMPARE(drawn(s, value)->y, top);
        QVERIFY2(near(drawn(s, value)->x, width(anchor)), qPrintable(value));
    }
    const QString closing = QStringLiteral("打印日期 2025/4/1                        签字：");
    const QString headings =
        QStringLiteral("序  票据类型       入库编号        入库时间     编号范围            份数  可用票据起始号        金额");
    QVERIFY(near(drawn(s, closing)->x, (s.scaleWidth() - width(headings)) / 2));
    // Under the header, under the headings, under the books, under the total: each
    // across the page, each above what follows it.
    QCOMPARE(s.lines().size(), 4);
    const double ys[] = {drawn(s, labels)->y, drawn(s, headings)->y, drawn(s, QStringLiteral("B-2"))->y,
                         drawn(s, QStringLiteral("合计             2.00"))->y, drawn(s, closing)->y};
    for (int i = 0; i < 4; ++i) {
        const RecordingSurface::Line &l = s.lines()[i];
        QCOMPARE((QList<double>{l.x1, l.x2, l.y1}), (QList<double>{0, s.scaleWidth(), l.y2}));
        QVERIFY2(l.y1 > ys[i] && l.y1 < ys[i + 1], qPrintable(QString::number(i)));
    }
}

void IssueListPageTest::pageBreaks_data()
{
    QTest::addColumn<Variant>("variant");
    QTest::addColumn<int>("books");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QStringList>("lastPage"); // what the last page begins with
    const QString closing = QStringLiteral("打印日期 2025/4/1                        签字：");
    QTest::newRow("50 books: the total alone on page 2")
        << Variant::RecordsPrint << 50 << 2 << QStringList{"合计             50.00", closing};
    QTest::newRow("51 books: book 51 opens page 2") << Variant::RecordsPrint << 51 << 2
                                                    << QStringList{"51", "物业服务费收据", "B-51"};
    QTest::newRow("100 books: breaks after 50 and 100")
        << Variant::IssueWindowPrint << 100 << 3 << QStringList{"合计             100.00", closing};
    QTest::newRow("the preview never breaks") << Variant::Preview << 51 << 1 << QStringList{"票据领用清单"};
}

void IssueListPageTest::pageBreaks()
{
    QFETCH(Variant, variant);
    QFETCH(int, books);
    QFETCH(int, pages);
    QFETCH(QStringList, lastPage);
    RecordingSurface s;
    IssueListPage::draw(s, variant, listOf(books, QStringLiteral("1"), QStringLiteral("100.00")), QDate(2025, 4, 1));
    QCOMPARE(s.pages(), pages);
    QCOMPARE(s.textsOnPage(pages).mid(0, lastPage.size()), lastPage);
    QVERIFY(!s.ended()); // the caller ends a printed document
    const QString headings = QStringLiteral("序  票据类型       入库编号        入库时间     编号范围            份数  可用票据起始号        金额");
    if (books == 51 && variant == Variant::RecordsPrint) {
        // A quarter of the headings' height below the top of the new page.
        QCOMPARE(drawn(s, QStringLiteral("B-51"))->y, double(vbRound(height(headings) / 4)));
        QCOMPARE(drawn(s, QStringLiteral("B-50"))->page, 1);
    }
}

void IssueListPageTest::totals_data()
{
    QTest::addColumn<Variant>("variant");
    QTest::addColumn<QStringList>("amounts");
    QTest::addColumn<QStringList>("printed");
    QTest::addColumn<QString>("total");
    QTest::newRow("the records print adds up the amounts as printed")
        << Variant::RecordsPrint << QStringList{"12.5", "0.005", "abc", ""} << QStringList{"12.50", "0.01", "abc"}
        << QStringLiteral("合计             12.51");
    QTest::newRow("the records print of no line") << Variant::RecordsPrint << QStringList{} << QStringList{}
                                                  << QStringLiteral("合计             0.00");
    QTest::newRow("the issue window prints the issue's total")
        << Variant::IssueWindowPrint << QStringList{"12.5"} << QStringList{"12.50"} << QStringLiteral("合计             512.50");
    QTest::newRow("the preview shows the record's total")
        << Variant::Preview << QStringList{"12.5", "7"} << QStringList{"12.50", "7.00"}
        << QStringLiteral("合计             512.50");
}

void IssueListPageTest::totals()
{
    QFETCH(Variant, variant);
    QFETCH(QStringList, amounts);
    QFETCH(QStringList, printed);
    QFETCH(QString, total);
    IssueListDocument list = listOf(0, {}, QStringLiteral("512.50"));
    for (const QString &a : amounts)
        list.books << QStringList{QString::number(list.books.size() + 1), "类型", "本号", "", "", "", "", a};
    RecordingSurface s;
    IssueListPage::draw(s, variant, list, QDate(2025, 4, 1));
    for (const QString &p : printed)
        QVERIFY2(drawn(s, p), qPrintable(p));
    QVERIFY(drawn(s, total));
}

void IssueListPageTest::aBookNumberOfThirteenCharactersKeepsItsColumn_data()
{
    QTest::addColumn<Variant>("variant");
    QTest::newRow("issue window print") << Variant::IssueWindowPrint;
    QTest::newRow("records window print") << Variant::RecordsPrint;
    QTest::newRow("preview") << Variant::Preview;
}

// The stock-in time starts at least a blank after the book number ends.
void IssueListPageTest::aBookNumberOfThirteenCharactersKeepsItsColumn()
{
    QFETCH(Variant, variant);
    IssueListDocument list;
    const QString book = QStringLiteral("2024-00000001");
    list.books << QStringList{"1", "物业服务费收据", book, "2024-01-10", "0200001-0200050", "50", "0200001", "50"};
    RecordingSurface s;
    IssueListPage::draw(s, variant, list, QDate(2025, 4, 1));
    const double bookEnd = drawn(s, book)->x + width(book);
    QVERIFY2(drawn(s, QStringLiteral("2024-01-10"))->x >= bookEnd + width(QStringLiteral(" ")) - 0.01,
             qPrintable(QString::number(drawn(s, QStringLiteral("2024-01-10"))->x - bookEnd)));
}

void IssueListPageTest::printedValuesStayInsideTheirColumns_data()
{
    QTest::addColumn<Variant>("variant");
    QTest::newRow("issue window print") << Variant::IssueWindowPrint;
    QTest::newRow("records window print") << Variant::RecordsPrint;
}

// Values as wide as they come, next to plain ones: each stays inside its column, as the
// headings give them room, and every text inside the page.
void IssueListPageTest::printedValuesStayInsideTheirColumns()
{
    QFETCH(Variant, variant);
    IssueListDocument list = listOf(1);
    list.books << QStringList{"2", "增值税普通发票", "2026-00000013", "2026-01-10", "03124001-03124050", "50",
                              "03124001", "12345.00"};
    list.books << QStringList{"3", "停车费定额发票", "2026-001", "2026-01-10", "0001-0100", "100", "0001", "0"};
    RecordingSurface s;
    IssueListPage::draw(s, variant, list, QDate(2025, 4, 1));
    const RecordingSurface::Text *headings = nullptr;
    for (const RecordingSurface::Text &t : s.texts()) {
        const double points = t.fontSize;
        QVERIFY2(t.x >= 0 && t.x + width(t.text, points) <= s.scaleWidth() + 0.01 && t.y >= 0
                     && t.y + height(t.text, points) <= s.scaleHeight(),
                 qPrintable(t.text));
        if (t.text.startsWith(QStringLiteral("序  ")))
            headings = &t;
    }
    QVERIFY(headings);
    const auto measure = [](const QString &t) { return width(t); };
    const QList<PrintedColumns::Span> room =
        PrintedColumns::roomOf(PrintedColumns::wordsOf(headings->text, headings->x, measure),
                               {false, false, false, false, false, true, false, true}, 0, s.scaleWidth());
    QCOMPARE(room.size(), 8);
    for (const QStringList &book : list.books) {
        const RecordingSurface::Text *number = drawn(s, book[2]);
        QStringList texts;
        QList<PrintedColumns::Span> cells;
        for (const RecordingSurface::Text &t : s.texts())
            if (t.page == number->page && t.y == number->y) {
                texts << t.text;
                cells << PrintedColumns::Span{t.x, t.x + width(t.text)};
            }
        QCOMPARE(texts.size(), 8);
        const QString outside = PrintedColumns::outsideItsColumn(texts, cells, room);
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
    }
}

NORVANE_TEST_CLASS(IssueListPageTest)
#include "IssueListPageTest.moc"
