/*
 * Checks how salary lines are divided into a card list and a cash list, and how both are turned
 * into grid cells. Lines go into a SalaryListBuilder one at a time, and their order matters for
 * merging; take is called after the last one and hands over both lists. SalaryListCells then makes
 * the rows, closed by a total row. Cases are written as pipe-joined text to keep input and result
 * readable side by side.
 */
#include "SalaryLists.h"
#include "TestRegistry.h"

#include <QTest>

namespace {

// Only for amounts that parse, as the result is dereferenced straight away.
Money yuan(const char *text)
{
    return *Money::parse(QString::fromUtf8(text));
}

// A line "employee|name|net|toCard|card|whole".
SalaryLine line(const char *fields)
{
    // Empty parts are kept by split, so "E9||200.50|0||0" still yields six fields, with name and
    // card empty.
    const QStringList f = QString::fromUtf8(fields).split(u'|');
    return {f[0], f[1], yuan(f[2].toUtf8()), yuan(f[3].toUtf8()), f[4], f[5] == u"1"};
}

QStringList joined(const QList<QStringList> &rows)
{
    QStringList out;
    for (const QStringList &r : rows)
        out << r.join(u'|');
    return out;
}

} // namespace

class SalaryListsTest : public QObject {
    Q_OBJECT
private slots:
    void split_data();
    void split();
    void storedAmountsShowAsStored();
    void columnsCarryABlankKeyHeading();
};

void SalaryListsTest::split_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("card");
    QTest::addColumn<QStringList>("cash");

    // With the whole flag set, the full net pay goes to the card and the card amount of 0 is
    // ignored: 1000 + 1200 = 2200, with nothing left for cash.
    QTest::newRow("whole card over two sheets, one card")
        << QStringList{"E1|张三|1000.00|0|X|1", "E1|张三|1200.00|0|X|1"}
        << QStringList{"1|E1|张三|X|2200.00|", "|||合计|2200.00"} << QStringList{"||合计|0.00"};
    // The cash is what the card leaves over: 1000 - 800 = 200, and 500 from the second line make
    // 700.
    QTest::newRow("part card then cash only")
        << QStringList{"E1|张三|1000.00|800.00|X|0", "E1|张三|500.00|0||0"}
        << QStringList{"1|E1|张三|X|800.00|", "|||合计|800.00"} << QStringList{"1|E1|张三|700.00|", "||合计|700.00"};
    QTest::newRow("part card twice to one card")
        << QStringList{"E1|张三|1000.00|800.00|X|0", "E1|张三|1200.00|1000.00|X|0"}
        << QStringList{"1|E1|张三|X|1800.00|", "|||合计|1800.00"} << QStringList{"1|E1|张三|400.00|", "||合计|400.00"};
    // Only neighbouring lines with the same card merge, so returning to X opens a third row. Cash
    // is summed per employee regardless of card: 3 × 40 = 120.
    QTest::newRow("cards change within one employee")
        << QStringList{"E1|张三|100.00|60.00|X|0", "E1|张三|100.00|60.00|Y|0", "E1|张三|100.00|60.00|X|0"}
        << QStringList{"1|E1|张三|X|60.00|", "2|E1|张三|Y|60.00|", "3|E1|张三|X|60.00|", "|||合计|180.00"}
        << QStringList{"1|E1|张三|120.00|", "||合计|120.00"};
    // The first line leaves 1000 - 1200 = -200, which is set off against the 300 of the second:
    // 100 in cash.
    QTest::newRow("card above the net pay: negative cash part")
        << QStringList{"E1|张三|1000.00|1200.00|X|0", "E1|张三|300.00|0||0"}
        << QStringList{"1|E1|张三|X|1200.00|", "|||合计|1200.00"} << QStringList{"1|E1|张三|100.00|", "||合计|100.00"};
    // With nothing to set it off, 500 - 700.25 = -200.25 stays as a negative row and is not
    // dropped.
    QTest::newRow("negative cash alone") << QStringList{"E2|李四|500.00|700.25|Y|0"}
                                          << QStringList{"1|E2|李四|Y|700.25|", "|||合计|700.25"}
                                          << QStringList{"1|E2|李四|-200.25|", "||合计|-200.25"};
    // A card number alone makes no row: zero amounts leave only the totals.
    QTest::newRow("zero line adds nothing")
        << QStringList{"E1|张三|0|0|X|0"} << QStringList{"|||合计|0.00"} << QStringList{"||合计|0.00"};
    QTest::newRow("missing employee record keeps its line")
        << QStringList{"E9||200.50|0||0", "E9||100.00|100.00|Z|0"}
        << QStringList{"1|E9||Z|100.00|", "|||合计|100.00"} << QStringList{"1|E9||200.50|", "||合计|200.50"};
    // The same card under two employees is not merged. Numbering runs within each list, so E2 is
    // second by card but first in cash.
    QTest::newRow("employees each get their rows")
        << QStringList{"E1|张三|100.00|0|X|1", "E2|李四|100.00|0|X|1", "E2|李四|50.00|0||0"}
        << QStringList{"1|E1|张三|X|100.00|", "2|E2|李四|X|100.00|", "|||合计|200.00"}
        << QStringList{"1|E2|李四|50.00|", "||合计|50.00"};
    QTest::newRow("no lines") << QStringList{} << QStringList{"|||合计|0.00"} << QStringList{"||合计|0.00"};
}

void SalaryListsTest::split()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, card);
    QFETCH(QStringList, cash);
    SalaryListBuilder builder;
    for (const QString &l : lines)
        builder.add(line(l.toUtf8()));
    const SalaryLists lists = builder.take();
    // With false the key cell is left empty, which is the trailing bar in the expected rows; the
    // total row has no key cell at all.
    QCOMPARE(joined(SalaryListCells::cardRows(lists, false)), card);
    QCOMPARE(joined(SalaryListCells::cashRows(lists, false)), cash);
}

void SalaryListsTest::storedAmountsShowAsStored()
{
    SalaryLists lists;
    // Filled by hand, without the builder, with 7 and 9 as the keys that true makes visible in the
    // last cell.
    lists.card << CardRow{"E1", "张三", "X", yuan("1234.5"), 7};
    lists.cash << CashRow{"E2", "李四", yuan("50"), 9};
    // The row shows 1234.5 as it was given, while the total is brought to two decimals.
    QCOMPARE(joined(SalaryListCells::cardRows(lists, true)), (QStringList{"1|E1|张三|X|1234.5|7", "|||合计|1234.50"}));
    QCOMPARE(joined(SalaryListCells::cashRows(lists, true)), (QStringList{"1|E2|李四|50|9", "||合计|50.00"}));
}

void SalaryListsTest::columnsCarryABlankKeyHeading()
{
    const QStringList card = SalaryListCells::cardFormat().split(u'|');
    // The format must name exactly as many columns as the enum counts, or cells would land under
    // the wrong heading.
    QCOMPARE(card.size(), int(SalaryListCells::CardColumns));
    // In a FlexGrid format string "<" aligns left and ">" right, and the trailing blanks widen the
    // column.
    QCOMPARE(card[SalaryListCells::CardNumber], QStringLiteral("<卡号") + QString(39, u' '));
    QCOMPARE(card[SalaryListCells::CardKey].trimmed(), QString());
    const QStringList cash = SalaryListCells::cashFormat().split(u'|');
    QCOMPARE(cash.size(), int(SalaryListCells::CashColumns));
    QCOMPARE(cash[SalaryListCells::CashAmount], QStringLiteral(">金额") + QString(14, u' '));
    QCOMPARE(cash[SalaryListCells::CashKey].trimmed(), QString());
}

NORVANE_TEST_CLASS(SalaryListsTest)
#include "SalaryListsTest.moc"
