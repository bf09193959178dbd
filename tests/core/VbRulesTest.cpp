/*
 * Checks vbRound, vbIntDiv, vbValText, vbIsNumeric and vbZeroPad against tables of inputs and
 * expected results. Qt Test runs a slot once for each row added by the slot of the same name
 * ending in _data, and QFETCH picks up the row's cells by column name. A column's name and type
 * must therefore agree in both slots, or the run aborts. The slots share no state and can run in
 * any order.
 */
#include "TestRegistry.h"
#include "VbRules.h"

#include <QTest>

class VbRulesTest : public QObject {
    Q_OBJECT
private slots:
    void roundsHalfToEven_data();
    void roundsHalfToEven();
    void intDiv_data();
    void intDiv();
    void valText_data();
    void valText();
    void isNumeric_data();
    void isNumeric();
    void zeroPad_data();
    void zeroPad();
};

void VbRulesTest::roundsHalfToEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qlonglong>("rounded");
    // 2.5 is exact in binary, so this is a true tie between 2 and 3, and the even neighbour 2
    // wins. By the same rule 3.5 goes up to 4 and 0.5 down to 0.
    QTest::newRow("half down to even") << 2.5 << 2LL;
    QTest::newRow("half up to even") << 3.5 << 4LL;
    QTest::newRow("zero point five") << 0.5 << 0LL;
    QTest::newRow("negative half") << -2.5 << -2LL;
    // Just past the half there is no tie, so the nearer 3 wins although 2 is even.
    QTest::newRow("above half") << 2.5000001 << 3LL;
    QTest::newRow("below half") << 14999.49 << 14999LL;
}

void VbRulesTest::roundsHalfToEven()
{
    QFETCH(double, value);
    QFETCH(qlonglong, rounded);
    QCOMPARE(vbRound(value), rounded);
}

void VbRulesTest::intDiv_data()
{
    QTest::addColumn<double>("dividend");
    QTest::addColumn<double>("divisor");
    QTest::addColumn<qlonglong>("quotient");
    QTest::newRow("plain") << 100.0 << 30.0 << 3LL;
    // 12.5 rounds to 12 before dividing, 2.5 to 2.
    QTest::newRow("operands rounded first") << 12.5 << 2.5 << 6LL;
    // -7 / 2 is -3.5. Cutting the fraction gives -3, where rounding down would give -4.
    QTest::newRow("truncates towards zero") << -7.0 << 2.0 << -3LL;
}

void VbRulesTest::intDiv()
{
    QFETCH(double, dividend);
    QFETCH(double, divisor);
    QFETCH(qlonglong, quotient);
    QCOMPARE(vbIntDiv(dividend, divisor), std::optional<qint64>(quotient));
    // Runs for each row whatever its dividend: a divisor that becomes zero gives no quotient
    // instead of a division by zero.
    QCOMPARE(vbIntDiv(dividend, 0.4), std::nullopt); // 0.4 rounds to 0
}

void VbRulesTest::valText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");
    QTest::newRow("integer") << "1234" << "1234";
    QTest::newRow("decimal") << "12.30" << "12.3";
    QTest::newRow("blanks anywhere") << " 1 2 . 5 " << "12.5";
    // The comma ends the number here, while vbIsNumeric accepts "1,234.5" as a whole. The two
    // functions do not agree on what a number looks like.
    QTest::newRow("stops at comma") << "1,234.50" << "1";
    QTest::newRow("stops at letter") << "12abc" << "12";
    QTest::newRow("second point stops") << "1.2.3" << "1.2";
    QTest::newRow("leading point") << ".5" << "0.5";
    QTest::newRow("negative") << "-12" << "-12";
    QTest::newRow("negative zero") << "-0.00" << "0";
    QTest::newRow("leading zeros") << "000101" << "101";
    QTest::newRow("exponent") << "1.5e3" << "1500";
    QTest::newRow("negative exponent") << "25E-3" << "0.025";
    // An exponent mark without digits is dropped and the 7 before it kept, while vbIsNumeric
    // refuses "1e".
    QTest::newRow("exponent without digits") << "7e" << "7";
    QTest::newRow("not a number") << "abc" << "0";
    QTest::newRow("empty") << "" << "0";
    QTest::newRow("sign only") << "-" << "0";
    // These 25 digits are more than a double can hold, so the text must not pass through one on
    // its way to the result.
    QTest::newRow("many digits kept") << "123456789012345678.1234567" << "123456789012345678.1234567";
}

void VbRulesTest::valText()
{
    QFETCH(QString, text);
    QFETCH(QString, value);
    QCOMPARE(vbValText(text), value);
}

void VbRulesTest::isNumeric_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("numeric");
    QTest::newRow("integer") << "12" << true;
    QTest::newRow("blanks around") << " 12.50 " << true;
    QTest::newRow("thousands") << "1,234.5" << true;
    QTest::newRow("negative") << "-0.01" << true;
    QTest::newRow("exponent") << "1e3" << true;
    QTest::newRow("trailing letters") << "12abc" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("point only") << "." << false;
    QTest::newRow("leading comma") << ",12" << false;
    QTest::newRow("bad exponent") << "1e" << false;
    // Blanks are accepted around a number but not inside it, whereas vbValText joins " 1 2 . 5 "
    // to 12.5.
    QTest::newRow("two numbers") << "1 2" << false;
}

void VbRulesTest::isNumeric()
{
    QFETCH(QString, text);
    QFETCH(bool, numeric);
    QCOMPARE(vbIsNumeric(text), numeric);
}

void VbRulesTest::zeroPad_data()
{
    QTest::addColumn<qlonglong>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");
    QTest::newRow("padded") << 150LL << 6 << "000150";
    QTest::newRow("wider is kept") << 100LL << 2 << "100";
    QTest::newRow("zero width") << 7LL << 0 << "7";
    // The width counts digits, not the sign: -5 at width 3 becomes four characters.
    QTest::newRow("negative") << -5LL << 3 << "-005";
}

void VbRulesTest::zeroPad()
{
    QFETCH(qlonglong, value);
    QFETCH(int, width);
    QFETCH(QString, text);
    QCOMPARE(vbZeroPad(value, width), text);
}

NORVANE_TEST_CLASS(VbRulesTest)
#include "VbRulesTest.moc"
