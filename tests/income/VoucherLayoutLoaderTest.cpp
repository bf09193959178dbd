/*
 * Checks how the loader turns the rows of the four layout tables into a page, and what it reports
 * when it cannot. Tests fill a TestDatabase with SQL from LayoutRows, then take one of two paths.
 * load() returns a result holding either a layout or a refusal text, and is used where the page
 * itself is examined. loadForWindow() puts the refusal into a prompt, which ScriptedPrompt records
 * for comparison. Broken layouts are paired with ones that have just enough lines, so both sides
 * of each limit tested there are held.
 */
#include "VoucherLayoutLoader.h"
#include "Database.h"
#include "DemoDatabase.h"
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "VoucherLayoutFixture.h"

#include <QTemporaryDir>
#include <QTest>

using namespace LayoutRows;

namespace {

using Loader = VoucherLayoutLoader;

// Layout 3 is the first by ID although layout 5 is stored before it. Layout 5's rows
// would each refuse the layout if they were read: a line without X1, a text without a
// font and a detail field that no ruling of layout 3 serves.
QString twoLayouts()
{
    // The rows with NULL are written out because line() and text() take plain numbers and quoted
    // strings. The 凭证编号 row is written out too, since field() fixes the font at 宋体, 10 points, not
    // bold.
    return layout(5, 90, 180) + layout(3, 140, 240)
        + QStringLiteral(
               "INSERT INTO \"凭证自定义格式线\" (\"ID\", \"格式ID\", \"X1\", \"Y1\", \"X2\", \"Y2\", \"W\")"
               " VALUES (1, 5, NULL, 1, 1, 1, 1);\n"
               "INSERT INTO \"凭证自定义格式文字\" (\"ID\", \"格式ID\", \"内容\", \"L\", \"T\", \"字体\", \"字号\", \"粗体\")"
               " VALUES (2, 5, '旧格式', 1, 1, NULL, 9, 0);\n")
        + field(3, 5, QStringLiteral("合计"))
        // Layout 3, its rows stored out of ID order.
        + line(12, 3, 30, 40, 30, 100, 2) + line(11, 3, 10, 40, 200, 40, 1) + line(13, 3, 10, 60, 180, 90, 1)
        + text(22, 3, QStringLiteral("收 款 凭 证"), 100, 10, 18, 1) + text(21, 3, QStringLiteral("单位：元"), 200, 30)
        + field(32, 3, QStringLiteral("凭证日期"), 90, 26, 50)
        + QStringLiteral("INSERT INTO \"凭证自定义格式内容\" (\"ID\", \"格式ID\", \"内容\", \"L\", \"T\", \"W\", \"行\","
                         " \"字体\", \"字号\", \"粗体\") VALUES (31, 3, '凭证编号', 165, 26.5, 60, 0, '黑体', 12.5, 1);\n");
}

// One complete layout whose rows the refusal cases break one at a time.
QString oneLayout()
{
    // Each table gets exactly one row, with IDs 1, 11, 21 and 31, which the expected refusals
    // name. The single line is enough because 凭证编号 is a header keyword and needs no ruling.
    return layout(1, 100, 200) + line(11, 1, 10, 10, 190, 10) + text(21, 1, QStringLiteral("收款凭证"), 80, 2, 16, 1)
        + field(31, 1, QStringLiteral("凭证编号"), 150, 5, 40);
}

// Reads "10 45.5 90" as three values and an empty string as an empty list. Skipping empty parts
// also absorbs the blank that follows a ";" in the line data. A word that is no number becomes 0
// without an error.
QList<double> numbers(const QString &text)
{
    QList<double> out;
    for (const QString &n : text.split(u' ', Qt::SkipEmptyParts))
        out << n.toDouble();
    return out;
}

} // namespace

// Qt Test runs the private slots in the order declared and calls a slot's _data partner first to
// fill its table. Every test sets up its own database, so none depends on what another left
// behind.
class VoucherLayoutLoaderTest : public QObject {
    Q_OBJECT
private slots:
    void takesTheFirstLayoutAndOnlyItsRows();
    void derivesTheGrid_data();
    void derivesTheGrid();
    void refusesALayoutItCannotUse_data();
    void refusesALayoutItCannotUse();
    void acceptsJustEnoughLines_data();
    void acceptsJustEnoughLines();
    void reportsAMissingTable_data();
    void reportsAMissingTable();
    void reportsThatNoLayoutIsSet();
    void showsADatabaseError();
    void demoLayoutServesEveryKeyword();
};

void VoucherLayoutLoaderTest::takesTheFirstLayoutAndOnlyItsRows()
{
    TestDatabase t(twoLayouts());
    const auto result = Loader(t.db()).load();
    // A failed check leaves the test here, so the layout is dereferenced only when there is one.
    // The refusal text then says why it is absent.
    QVERIFY2(result.layout, qPrintable(result.refusal));
    const VoucherLayout &page = *result.layout;
    QCOMPARE(page.id, 3);
    QCOMPARE(page.paper, QSizeF(240, 140));

    QCOMPARE(page.lines.size(), 3);
    QCOMPARE(page.lines[0].from, QPointF(10, 40));
    QCOMPARE(page.lines[0].to, QPointF(200, 40));
    QCOMPARE(page.lines[1].width, 2);
    QCOMPARE(page.lines[2].to, QPointF(180, 90));

    QCOMPARE(page.texts.size(), 2);
    QCOMPARE(page.texts[0].text, QStringLiteral("单位：元"));
    QCOMPARE(page.texts[0].font.bold, false);
    QCOMPARE(page.texts[1].text, QStringLiteral("收 款 凭 证"));
    QCOMPARE(page.texts[1].topLeft, QPointF(100, 10));
    QCOMPARE(page.texts[1].font.name, QStringLiteral("宋体"));
    QCOMPARE(page.texts[1].font.points, 18.0);
    QCOMPARE(page.texts[1].font.bold, true);

    QCOMPARE(page.fields.size(), 2);
    const KeywordField &number = page.fields[0];
    QCOMPARE(number.keyword, QStringLiteral("凭证编号"));
    // A freshly loaded field has its own keyword as its text.
    QCOMPARE(number.text, QStringLiteral("凭证编号"));
    QCOMPARE(number.topLeft, QPointF(165, 26.5));
    QCOMPARE(number.width, 60.0);
    QCOMPARE(number.font.name, QStringLiteral("黑体"));
    QCOMPARE(number.font.points, 12.5);
    QCOMPARE(number.font.bold, true);
    QVERIFY(number.visible);
    QCOMPARE(page.fields[1].keyword, QStringLiteral("凭证日期"));
    // Loading creates no cells, even though the page has fields.
    QVERIFY(page.cells().empty());
}

void VoucherLayoutLoaderTest::derivesTheGrid_data()
{
    QTest::addColumn<QString>("lines"); // "x1 y1 x2 y2" per line, lines split by ";"
    QTest::addColumn<QString>("columnX");
    QTest::addColumn<QString>("columnWidth");
    QTest::addColumn<QString>("rowY");
    QTest::newRow("no lines") << "" << "" << "" << "";
    // A column's width is the distance to the next vertical line, so there is always one width
    // fewer than there are X values, and a lone line has none.
    QTest::newRow("one vertical line") << "30 5 30 90" << "30" << "" << "";
    // The widths are taken after sorting: 45.5 - 10 = 35.5 and 90 - 45.5 = 44.5. Taken in stored
    // order, the differences would be negative or wrong.
    QTest::newRow("verticals sorted by X") << "90 5 90 80; 10 5 10 80; 45.5 5 45.5 80" << "10 45.5 90"
                                           << "35.5 44.5" << "";
    // Equal X values are not merged. The line at 50 counts twice and leaves a column of width 0
    // between 40 and 20, so the columns after it move up by one number.
    QTest::newRow("one X drawn in two pieces") << "10 5 10 80; 50 5 50 40; 50 40 50 80; 70 5 70 80"
                                               << "10 50 50 70" << "40 0 20" << "";
    // Rulings only 0.25 apart stay two rows; there is no tolerance that joins them.
    QTest::newRow("horizontals sorted by Y") << "5 60 90 60; 5 20 90 20; 5 20.25 90 20.25" << "" << ""
                                             << "20 20.25 60";
    QTest::newRow("a diagonal takes no part") << "10 10 80 80; 10 5 10 80; 5 30 90 30" << "10" << "" << "30";
    // With X1 = X2 and Y1 = Y2 the line meets the test for vertical and for horizontal, so it adds
    // 40 to both lists, and the column width becomes 40 - 10 = 30.
    QTest::newRow("a point is both") << "40 40 40 40; 10 5 10 80" << "10 40" << "30" << "40";
}

void VoucherLayoutLoaderTest::derivesTheGrid()
{
    QFETCH(QString, lines);
    QFETCH(QString, columnX);
    QFETCH(QString, columnWidth);
    QFETCH(QString, rowY);
    QString sql = layout(1, 100, 100);
    int id = 1;
    for (const QString &l : lines.split(u';', Qt::SkipEmptyParts)) {
        const QList<double> p = numbers(l);
        // IDs rise in the order the lines are written, so reading by ID alone does not sort the
        // coordinates. The grid has to do that itself.
        sql += line(id++, 1, p[0], p[1], p[2], p[3]);
    }
    TestDatabase t(sql);
    const auto result = Loader(t.db()).load();
    QVERIFY2(result.layout, qPrintable(result.refusal));
    const LayoutGrid &grid = result.layout->grid;
    QCOMPARE(grid.columnX, numbers(columnX));
    QCOMPARE(grid.columnWidth, numbers(columnWidth));
    QCOMPARE(grid.rowY, numbers(rowY));
}

void VoucherLayoutLoaderTest::refusesALayoutItCannotUse_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("message");
    const QString fix = QStringLiteral("请先完善凭证自定义格式设置!");
    // Every refusal has two parts: what is wrong, then the same request to complete the settings,
    // parted by a carriage return and line feed.
    const auto row = [&](const char *name, const QString &sql, const char *message) {
        QTest::newRow(name) << sql << QString::fromUtf8(message) + QStringLiteral("\r\n") + fix;
    };
    // A complete layout with one value taken away.
    const auto without = [](const char *change) { return oneLayout() + QString::fromUtf8(change); };
    // A paper with only the ruling and the fields given.
    const auto ruled = [](int verticals, int horizontals, const QString &fields) {
        return layout(1, 100, 200) + ruling(verticals, horizontals) + fields;
    };
    // The updates carry no WHERE clause, because oneLayout() has a single row in each table. They
    // come last in the script, so they need no closing semicolon.
    row("no height", without("UPDATE \"凭证自定义格式\" SET \"高\" = NULL"), "凭证自定义格式中ID为1的记录缺少有效的高值!");
    row("width 0", without("UPDATE \"凭证自定义格式\" SET \"宽\" = 0"), "凭证自定义格式中ID为1的记录缺少有效的宽值!");
    row("line without X1", without("UPDATE \"凭证自定义格式线\" SET \"X1\" = NULL"),
        "凭证自定义格式线中ID为11的记录缺少有效的X1值!");
    row("line width no number", without("UPDATE \"凭证自定义格式线\" SET \"W\" = 'abc'"),
        "凭证自定义格式线中ID为11的记录缺少有效的W值!");
    // 40000 is a proper integer but lies above 32767, the largest signed 16-bit value, and is
    // refused like a missing one.
    row("line width past 16 bits", without("UPDATE \"凭证自定义格式线\" SET \"W\" = 40000"),
        "凭证自定义格式线中ID为11的记录缺少有效的W值!");
    row("text without content", without("UPDATE \"凭证自定义格式文字\" SET \"内容\" = NULL"),
        "凭证自定义格式文字中ID为21的记录缺少有效的内容值!");
    // A font name made only of blanks counts as missing.
    row("text with a blank font", without("UPDATE \"凭证自定义格式文字\" SET \"字体\" = ' '"),
        "凭证自定义格式文字中ID为21的记录缺少有效的字体值!");
    row("text without size", without("UPDATE \"凭证自定义格式文字\" SET \"字号\" = NULL"),
        "凭证自定义格式文字中ID为21的记录缺少有效的字号值!");
    row("text without bold flag", without("UPDATE \"凭证自定义格式文字\" SET \"粗体\" = NULL"),
        "凭证自定义格式文字中ID为21的记录缺少有效的粗体值!");
    row("field without keyword", without("UPDATE \"凭证自定义格式内容\" SET \"内容\" = NULL"),
        "凭证自定义格式内容中ID为31的记录缺少有效的内容值!");
    row("field without top", without("UPDATE \"凭证自定义格式内容\" SET \"T\" = NULL"),
        "凭证自定义格式内容中ID为31的记录缺少有效的T值!");
    row("field without width", without("UPDATE \"凭证自定义格式内容\" SET \"W\" = NULL"),
        "凭证自定义格式内容中ID为31的记录缺少有效的W值!");

    // The seven detail lines lie below horizontal lines 2 to 8; column c lies between
    // vertical lines c and c + 1.
    row("summary, seven horizontal lines", ruled(8, 7, field(40, 1, QStringLiteral("摘要"))),
        "凭证自定义格式内容中ID为40的“摘要”需要至少8条水平线，该格式只有7条!");
    row("account code, one vertical line", ruled(1, 8, field(40, 1, QStringLiteral("科目代码"))),
        "凭证自定义格式内容中ID为40的“科目代码”需要至少3条竖线，该格式只有1条!");
    row("credit, five vertical lines", ruled(5, 8, field(40, 1, QStringLiteral("贷方金额"))),
        "凭证自定义格式内容中ID为40的“贷方金额”需要至少6条竖线，该格式只有5条!");
    row("tax, six vertical lines", ruled(6, 8, field(40, 1, QStringLiteral("税额"))),
        "凭证自定义格式内容中ID为40的“税额”需要至少7条竖线，该格式只有6条!");
    row("line total, seven vertical lines", ruled(7, 8, field(40, 1, QStringLiteral("合计"))),
        "凭证自定义格式内容中ID为40的“合计”需要至少8条竖线，该格式只有7条!");
    // No horizontal line exists here, yet the message asks for vertical ones: 合计(大写) depends on
    // the verticals alone.
    row("total line, seven vertical lines", ruled(7, 0, field(40, 1, QStringLiteral("合计(大写)"))),
        "凭证自定义格式内容中ID为40的“合计(大写)”需要至少8条竖线，该格式只有7条!");
    // Five vertical lines are enough for 借方金额, so field 40 passes and the message must name field
    // 41.
    row("the first field short of lines is named",
        ruled(5, 8, field(40, 1, QStringLiteral("借方金额")) + field(41, 1, QStringLiteral("合计"))),
        "凭证自定义格式内容中ID为41的“合计”需要至少8条竖线，该格式只有5条!");
}

void VoucherLayoutLoaderTest::refusesALayoutItCannotUse()
{
    QFETCH(QString, sql);
    QFETCH(QString, message);
    TestDatabase t(sql);
    ScriptedPrompt prompt;
    QVERIFY(!Loader(t.db()).loadForWindow(prompt));
    // Exactly one message may appear, even if a layout has more than one thing wrong.
    QCOMPARE(prompt.shown().size(), 1);
    QCOMPARE(prompt.shown()[0].text, message);
    QCOMPARE(prompt.shown()[0].title, QStringLiteral("系统提示"));
    QCOMPARE(prompt.shown()[0].icon, Prompt::Icon::Information);
}

void VoucherLayoutLoaderTest::acceptsJustEnoughLines_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("every detail column, eight lines each way")
        << ruling(8, 8) + field(40, 1, QStringLiteral("摘要")) + field(41, 1, QStringLiteral("合计"))
            + field(42, 1, QStringLiteral("合计(大写)"));
    // The counterpart of the refusal with five vertical lines: six is the lowest count accepted.
    QTest::newRow("credit, six vertical lines") << ruling(6, 8) + field(40, 1, QStringLiteral("贷方金额"));
    QTest::newRow("the total line needs no rows") << ruling(8, 0) + field(40, 1, QStringLiteral("合计(大写)"));
    QTest::newRow("header keywords need no lines")
        << field(40, 1, QStringLiteral("凭证类型")) + field(41, 1, QStringLiteral("审批"))
            + field(42, 1, QStringLiteral("报销人"));
    // Keywords are compared exactly. "合计 " with its blank is not 合计, so it asks for no lines, and
    // 金额, which is no detail keyword either, does not stop the load.
    QTest::newRow("a keyword with a trailing blank is no detail keyword")
        << field(40, 1, QStringLiteral("合计 ")) + field(41, 1, QStringLiteral("金额"));
}

void VoucherLayoutLoaderTest::acceptsJustEnoughLines()
{
    QFETCH(QString, sql);
    // The layout must have ID 1, since ruling() and the fields in the data all refer to layout 1.
    TestDatabase t(layout(1, 100, 200) + sql);
    ScriptedPrompt prompt;
    const auto page = Loader(t.db()).loadForWindow(prompt);
    QVERIFY(page);
    QVERIFY(prompt.shown().isEmpty());
}

void VoucherLayoutLoaderTest::reportsAMissingTable_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("message");
    const QString create = QStringLiteral("请先创建凭证自定义格式的相关数据表!");
    QTest::newRow("layouts") << "凭证自定义格式" << "数据库中【凭证自定义格式】表没有建立!\r\n" + create;
    QTest::newRow("lines") << "凭证自定义格式线" << "数据库中【凭证自定义格式线】表没有建立!\r\n" + create;
    QTest::newRow("texts") << "凭证自定义格式文字" << "数据库中【凭证自定义格式文字】表没有建立!\r\n" + create;
    QTest::newRow("fields") << "凭证自定义格式内容" << "数据库中【凭证自定义格式内容】表没有建立!\r\n" + create;
}

void VoucherLayoutLoaderTest::reportsAMissingTable()
{
    QFETCH(QString, table);
    QFETCH(QString, message);
    // The drop comes after a complete layout is stored, so the missing table is the only possible
    // reason for the refusal.
    TestDatabase t(oneLayout() + QStringLiteral("DROP TABLE \"%1\"").arg(table));
    ScriptedPrompt prompt;
    QVERIFY(!Loader(t.db()).loadForWindow(prompt));
    QCOMPARE(prompt.shown().size(), 1);
    QCOMPARE(prompt.shown()[0].text, message);
    QCOMPARE(prompt.shown()[0].title, QStringLiteral("系统提示"));
    QCOMPARE(prompt.shown()[0].icon, Prompt::Icon::Information);
}

void VoucherLayoutLoaderTest::reportsThatNoLayoutIsSet()
{
    // Lines of a layout that is not there make no layout.
    TestDatabase t(line(1, 1, 10, 10, 90, 10));
    ScriptedPrompt prompt;
    QVERIFY(!Loader(t.db()).loadForWindow(prompt));
    QCOMPARE(prompt.shown().size(), 1);
    // An empty layout table has its own message, distinct from the one for a table that does not
    // exist.
    QCOMPARE(prompt.shown()[0].text, QStringLiteral("您还没有设置凭证自定义格式!\r\n请先进行凭证自定义格式设置!"));
    QCOMPARE(prompt.shown()[0].title, QStringLiteral("系统提示"));
    QCOMPARE(prompt.shown()[0].icon, Prompt::Icon::Information);
}

// A failing statement anywhere in the load is shown as a database error, and no layout
// comes back.
void VoucherLayoutLoaderTest::showsADatabaseError()
{
    TestDatabase t(oneLayout());
    // Four tests that a table exists, the layout, then its lines, texts and fields.
    const int statements = 8;
    for (int failing = 1; failing <= statements; ++failing) {
        ScriptedPrompt prompt;
        t.db().failStatementForTest(failing);
        // The number of the failing statement is printed, because the loop would not otherwise
        // show which step went wrong.
        QVERIFY2(!Loader(t.db()).loadForWindow(prompt), qPrintable(QString::number(failing)));
        QCOMPARE(prompt.shown().size(), 1);
        QVERIFY(prompt.shown()[0].text.startsWith(QStringLiteral("测试注入的语句失败: ")));
        // The title tells a database error from a refusal, which is shown under 系统提示.
        QCOMPARE(prompt.shown()[0].title, QStringLiteral("norvane-finance"));
        QCOMPARE(prompt.shown()[0].icon, Prompt::Icon::Information);
    }
    // With the failure set at statement 9 the load must succeed, which proves that it runs no more
    // than eight. A statement added to the loader makes this check fail until the count above is
    // raised.
    t.db().failStatementForTest(statements + 1);
    ScriptedPrompt prompt;
    QVERIFY(Loader(t.db()).loadForWindow(prompt));
    QVERIFY(prompt.shown().isEmpty());
    // The failure at statement 9 was never reached, so it is reset before the database goes out of
    // use.
    t.db().failStatementForTest(0);
}

// The demo company's layout in use is the complete one, with every keyword and the
// ruling they need, not the draft stored beside it.
void VoucherLayoutLoaderTest::demoLayoutServesEveryKeyword()
{
    // Declared before the database so that it is destroyed after it: the directory holds the file
    // the connection has open.
    QTemporaryDir dir;
    Database db(ConnectionTarget::sqlite(DemoDatabase::ensure(dir.path())));
    QVERIFY(db.open());
    const auto result = Loader(db).load();
    QVERIFY2(result.layout, qPrintable(result.refusal));
    QCOMPARE(result.layout->id, 1);
    QStringList keywords;
    for (const KeywordField &f : result.layout->fields)
        keywords << f.keyword;
    // Both lists are sorted because only the set of keywords matters here, not the field order.
    // Comparing whole lists also catches a keyword that is stored twice.
    keywords.sort();
    QStringList expected{"凭证类型", "凭证日期", "凭证编号", "附件张数", "核算单位", "单位(个人)",
                         "收/付款方式", "制单人", "报销人", "审批", "摘要", "科目代码",
                         "科目名称", "借方金额", "贷方金额", "税额", "合计", "合计(大写)"};
    expected.sort();
    QCOMPARE(keywords, expected);
    // Eight verticals bound the seven detail columns, and eight horizontals give the seven detail
    // lines, which start below the second.
    QVERIFY(result.layout->grid.columnX.size() >= 8);
    QVERIFY(result.layout->grid.rowY.size() >= 8);
}

// The class with Q_OBJECT is declared in a .cpp, so its generated moc code has to be included
// after it.
NORVANE_TEST_CLASS(VoucherLayoutLoaderTest)
#include "VoucherLayoutLoaderTest.moc"
