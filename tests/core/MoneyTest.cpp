/*
 * Checks Money, an amount held as a whole number of ten-thousandths of a yuan in a signed 64-bit
 * integer. Text, database values and whole yuan are converted into these units, and toString and
 * plainText turn them back into text. The limits of the integer are tried from both sides
 * throughout: the last value that fits must be exact, and the next one must be refused, never
 * wrapped or clamped. Refusal is an empty result from parse and an exception from fromVariant and
 * the arithmetic.
 */
#include "Money.h"
#include "TestRegistry.h"

#include <QTest>

#include <limits>

class MoneyTest : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void format_data();
    void format();
    void plainText_data();
    void plainText();
    void fromVariant_data();
    void fromVariant();
    void unreadableVariantKeepsItsText();
    void sumsExactly();
    void arithmeticRefusesOverflow_data();
    void arithmeticRefusesOverflow();
    void overflowSaysSo();
};

void MoneyTest::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    // One yuan is 10000 units, so 12.3456 is 123456.
    QTest::addColumn<qlonglong>("units");
    QTest::newRow("integer") << "1234" << true << 12340000LL;
    QTest::newRow("fen") << "0.01" << true << 100LL;
    QTest::newRow("four decimals") << "12.3456" << true << 123456LL;
    QTest::newRow("negative") << "-5.5" << true << -55000LL;
    QTest::newRow("thousands") << "1,234,567.89" << true << 12345678900LL;
    QTest::newRow("blanks") << "  7.00 " << true << 70000LL;
    QTest::newRow("leading point") << ".5" << true << 5000LL;
    QTest::newRow("empty") << "" << false << 0LL;
    QTest::newRow("sign only") << "-" << false << 0LL;
    QTest::newRow("letters after") << "12abc" << false << 0LL;
    // A fifth decimal has no unit to hold it; typed text is refused where a double would be
    // rounded.
    QTest::newRow("five decimals") << "1.23456" << false << 0LL;
    QTest::newRow("two points") << "1.2.3" << false << 0LL;
    QTest::newRow("largest") << "922337203685476.9999" << true << 9223372036854769999LL;
    // Times 10000 this is 9223372036854780000, past the greatest 64-bit value,
    // 9223372036854775807.
    QTest::newRow("overflow") << "922337203685478" << false << 0LL;
    // The whole range of the fixed point, the server's money range, reads back.
    QTest::newRow("largest amount") << "922337203685477.5807" << true << std::numeric_limits<qlonglong>::max();
    QTest::newRow("largest whole yuan") << "922337203685477" << true << 9223372036854770000LL;
    QTest::newRow("beyond largest") << "922337203685477.5808" << false << 0LL;
    // The negative side reaches one unit further than the positive, so this amount cannot be read
    // as a positive number first and negated afterwards.
    QTest::newRow("most negative") << "-922337203685477.5808" << true << std::numeric_limits<qlonglong>::min();
    QTest::newRow("beyond most negative") << "-922337203685477.5809" << false << 0LL;
}

void MoneyTest::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qlonglong, units);
    const auto m = Money::parse(text);
    QCOMPARE(m.has_value(), valid);
    // A refused text has no amount to look at, so units is compared only for valid rows.
    if (valid)
        QCOMPARE(m->units(), units);
}

void MoneyTest::format_data()
{
    QTest::addColumn<qlonglong>("units");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    QTest::newRow("two") << 12345678LL << 2 << "1234.57";
    QTest::newRow("half up") << 125LL << 2 << "0.01";
    QTest::newRow("below half") << 49LL << 2 << "0.00";
    // -50 units is -0.0050, exactly half a fen, and rounds away from zero.
    QTest::newRow("negative half") << -50LL << 2 << "-0.01";
    // -0.0049 rounds to zero, and the minus sign has to go with it.
    QTest::newRow("negative rounds to zero") << -49LL << 2 << "0.00";
    // 25000 units is 2.5 yuan; with no decimals the point disappears too.
    QTest::newRow("whole") << 25000LL << 0 << "3";
    QTest::newRow("four") << -123456LL << 4 << "-12.3456";
    // This value has no positive counterpart in 64 bits, so formatting cannot simply negate it and
    // print the digits.
    QTest::newRow("most negative") << std::numeric_limits<qlonglong>::min() << 4 << "-922337203685477.5808";
}

void MoneyTest::format()
{
    QFETCH(qlonglong, units);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(Money::fromUnits(units).toString(decimals), text);
}

void MoneyTest::plainText_data()
{
    QTest::addColumn<qlonglong>("units");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 500000LL << "50";
    // Only zeros after the point may be dropped: 10 must not shrink to 1.
    QTest::newRow("ten") << 100000LL << "10";
    QTest::newRow("zero") << 0LL << "0";
    QTest::newRow("half") << 1255000LL << "125.5";
    QTest::newRow("fourth decimal") << 1LL << "0.0001";
    QTest::newRow("negative") << -55000LL << "-5.5";
    QTest::newRow("whole, zeros of its own kept") << 1200000LL << "120";
    QTest::newRow("four decimals") << 123456LL << "12.3456";
    QTest::newRow("negative fen") << -100LL << "-0.01";
}

void MoneyTest::plainText()
{
    QFETCH(qlonglong, units);
    QFETCH(QString, text);
    QCOMPARE(Money::fromUnits(units).plainText(), text);
}

void MoneyTest::fromVariant_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<qlonglong>("units");
    // The division drops the remainder, giving 922337203685477, the last whole yuan whose units
    // still fit.
    const qlonglong maxYuan = std::numeric_limits<qlonglong>::max() / Money::Scale;
    // A Null of whatever type reads as zero, so the typed Nulls below must not be taken for
    // unreadable text or numbers.
    QTest::newRow("no value") << QVariant() << true << 0LL;
    QTest::newRow("null text") << QVariant(QMetaType(QMetaType::QString)) << true << 0LL;
    QTest::newRow("null number") << QVariant(QMetaType(QMetaType::Double)) << true << 0LL;
    QTest::newRow("integer") << QVariant(12) << true << 120000LL;
    QTest::newRow("largest whole yuan") << QVariant(maxYuan) << true << maxYuan * Money::Scale;
    QTest::newRow("integer too large") << QVariant(maxYuan + 1) << false << 0LL;
    QTest::newRow("negative integer too large") << QVariant(-maxYuan - 1) << false << 0LL;
    // 2^63 read as a signed number would turn negative and pass for an amount.
    QTest::newRow("unsigned beyond signed") << QVariant(qulonglong(1) << 63) << false << 0LL;
    // The sum is slightly above 0.3 as a double; rounding to the nearest unit gives exactly 3000.
    QTest::newRow("double rounded") << QVariant(0.1 + 0.2) << true << 3000LL;
    // Half a unit below zero goes to -1, not to 0.
    QTest::newRow("double half away from zero") << QVariant(-0.00005) << true << -1LL;
    QTest::newRow("double too large") << QVariant(1e30) << false << 0LL;
    // NaN compares false with every limit, so a check for "too small or too large" alone would let
    // it through.
    QTest::newRow("not a number") << QVariant(std::numeric_limits<double>::quiet_NaN()) << false << 0LL;
    QTest::newRow("decimal text") << QVariant(QStringLiteral("99.99")) << true << 999900LL;
    QTest::newRow("text with separators") << QVariant(QStringLiteral("-1,234.5678")) << true << -12345678LL;
    QTest::newRow("largest decimal text") << QVariant(QStringLiteral("922337203685477.5807")) << true
                                          << std::numeric_limits<qlonglong>::max();
    QTest::newRow("text with letters") << QVariant(QStringLiteral("12abc")) << false << 0LL;
    QTest::newRow("empty text") << QVariant(QString(QLatin1String(""))) << false << 0LL;
    QTest::newRow("text too large") << QVariant(QStringLiteral("1e30")) << false << 0LL;
}

void MoneyTest::fromVariant()
{
    QFETCH(QVariant, value);
    QFETCH(bool, readable);
    QFETCH(qlonglong, units);
    if (readable)
        QCOMPARE(Money::fromVariant(value).units(), units);
    else
        QVERIFY_THROWS_EXCEPTION(Money::Unreadable, Money::fromVariant(value));
}

void MoneyTest::unreadableVariantKeepsItsText()
{
    try {
        Money::fromVariant(QVariant(QStringLiteral("12abc")));
        QFAIL("read as a number");
    } catch (const Money::Unreadable &e) {
        // The exception carries the text as it was given, so a message can quote the value that
        // could not be read.
        QCOMPARE(e.value(), QStringLiteral("12abc"));
    }
}

void MoneyTest::sumsExactly()
{
    // A thousand ten-fen items make exactly a hundred yuan, as doubles do not.
    Money total;
    // Each item is 1000 units, so the total is 1000 x 1000 = 1000000 units, or 100 yuan.
    for (int i = 0; i < 1000; ++i)
        total += *Money::parse(QStringLiteral("0.10"));
    QCOMPARE(total, Money::fromYuan(100));
    QCOMPARE(total.toString(), QStringLiteral("100.00"));
}

// Checked arithmetic still folds at compile time.
static_assert(Money::fromYuan(2) + Money::fromUnits(1) - Money::fromUnits(3) == Money::fromUnits(19998));
// In units this is -(30000 * 2) = -60000.
static_assert(-(Money::fromYuan(3) * 2) == Money::fromYuan(-6));

// The right operand is not used by "neg" and "yuan", and units is not looked at in rows that
// overflow.
void MoneyTest::arithmeticRefusesOverflow_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<qlonglong>("left");
    QTest::addColumn<qlonglong>("right");
    QTest::addColumn<bool>("overflows");
    QTest::addColumn<qlonglong>("units");
    constexpr qlonglong max = std::numeric_limits<qlonglong>::max();
    constexpr qlonglong min = std::numeric_limits<qlonglong>::min();
    QTest::newRow("max + 1") << "+" << max << 1LL << true << 0LL;
    QTest::newRow("sum that just fits") << "+" << max - 1 << 1LL << false << max;
    // Operands of opposite sign cannot overflow a sum, even at both extremes.
    QTest::newRow("min + max") << "+" << min << max << false << -1LL;
    QTest::newRow("min + -1") << "+" << min << -1LL << true << 0LL;
    QTest::newRow("min - 1") << "-" << min << 1LL << true << 0LL;
    QTest::newRow("difference that just fits") << "-" << min + 1 << 1LL << false << min;
    QTest::newRow("max - -1") << "-" << max << -1LL << true << 0LL;
    // The result would be one more than max. Subtraction cannot be checked as adding the negated
    // right side, since min itself cannot be negated.
    QTest::newRow("0 - min") << "-" << 0LL << min << true << 0LL;
    QTest::newRow("-min") << "neg" << min << 0LL << true << 0LL;
    QTest::newRow("-max") << "neg" << max << 0LL << false << -max;
    QTest::newRow("max * 2") << "*" << max << 2LL << true << 0LL;
    // Also one more than max; dividing the product back to test it would overflow in the same way.
    QTest::newRow("min * -1") << "*" << min << -1LL << true << 0LL;
    QTest::newRow("product that just fits") << "*" << min / 2 << 2LL << false << min;
    QTest::newRow("max += 1") << "+=" << max << 1LL << true << 0LL;
    // -1 + (min + 1) is exactly min.
    QTest::newRow("+= that just fits") << "+=" << -1LL << min + 1 << false << min;
    QTest::newRow("min -= 1") << "-=" << min << 1LL << true << 0LL;
    QTest::newRow("-= that just fits") << "-=" << -1LL << -max << false << max - 1;
    QTest::newRow("yuan too many") << "yuan" << max / Money::Scale + 1 << 0LL << true << 0LL;
    // Multiplying back gives 9223372036854770000; the 5807 units lost in the division are less
    // than one yuan.
    QTest::newRow("most yuan") << "yuan" << max / Money::Scale << 0LL << false << max / Money::Scale * Money::Scale;
}

void MoneyTest::arithmeticRefusesOverflow()
{
    QFETCH(QString, op);
    QFETCH(qlonglong, left);
    QFETCH(qlonglong, right);
    QFETCH(bool, overflows);
    QFETCH(qlonglong, units);
    const Money a = Money::fromUnits(left);
    const Money b = Money::fromUnits(right);
    // The compound operators change this copy, leaving a as the amount to compare with afterwards.
    Money target = a;
    // One callable serves both the comparison and the exception check. It is run once per row, as
    // a second += or -= would start from a changed target.
    auto run = [&]() -> Money {
        if (op == u"+")
            return a + b;
        if (op == u"-")
            return a - b;
        if (op == u"neg")
            return -a;
        // The factor is the plain number, not the amount b: money times money has no meaning here.
        if (op == u"*")
            return a * right;
        if (op == u"+=")
            return target += b;
        if (op == u"-=")
            return target -= b;
        return Money::fromYuan(left);
    };
    if (!overflows) {
        QCOMPARE(run().units(), units);
        return;
    }
    QVERIFY_THROWS_EXCEPTION(Money::Overflow, run());
    // For the other operators target is never touched, so the check holds by itself.
    QCOMPARE(target, a); // a refused += or -= leaves the amount as it was
}

void MoneyTest::overflowSaysSo()
{
    try {
        Money m = Money::fromUnits(std::numeric_limits<qlonglong>::max());
        // Caught below as std::overflow_error, so code that knows only the standard exception can
        // handle it and show its UTF-8 message.
        m += Money::fromUnits(1);
        QFAIL("no overflow");
    } catch (const std::overflow_error &e) {
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("金额超出范围"));
    }
}

NORVANE_TEST_CLASS(MoneyTest)
#include "MoneyTest.moc"
