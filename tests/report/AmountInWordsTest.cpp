/*
 * Checks the Chinese capital wording of amounts given as text, one table row for each rule: units,
 * zeros, decimals, rounding and input that is no plain number. An amount that cannot be worded, or
 * is zero, gives an empty text.
 */
#include "AmountInWords.h"
#include "TestRegistry.h"

#include <QTest>

class AmountInWordsTest : public QObject {
    Q_OBJECT
private slots:
    void words_data();
    void words();
};

void AmountInWordsTest::words_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("words");
    QTest::newRow("every position") << "1234.56" << "壹仟贰佰叁拾肆圆伍角陆分";
    QTest::newRow("whole hundred") << "100.00" << "壹佰圆整";
    QTest::newRow("ten") << "10" << "壹拾圆整";
    QTest::newRow("one hundred ten") << "110" << "壹佰壹拾圆整";
    QTest::newRow("no 整 after 角") << "12.30" << "壹拾贰圆叁角";
    QTest::newRow("zero inside") << "101" << "壹佰零壹圆整";
    QTest::newRow("run of zeros") << "1005" << "壹仟零伍圆整";
    QTest::newRow("zero under 佰 and 圆") << "1010" << "壹仟零壹拾圆整";
    // The zeros of 拾, 圆 and 角 shrink to a single 零, written after 圆.
    QTest::newRow("zero under 圆 and 角") << "100.05" << "壹佰圆零伍分";
    QTest::newRow("ten and five fen") << "10.05" << "壹拾圆零伍分";
    QTest::newRow("ten thousand") << "10000" << "壹万圆整";
    QTest::newRow("zero under 万") << "205000" << "贰拾万伍仟圆整";
    QTest::newRow("zeros across 万") << "1000005" << "壹佰万零伍圆整";
    QTest::newRow("万 and 角") << "100000.50" << "壹拾万圆伍角";
    // Digits are read in groups of four from the right: 1234 takes 亿, 5678 takes 万, and 9012 has a
    // 零 for its empty 佰.
    QTest::newRow("亿 group") << "123456789012.34" << "壹仟贰佰叁拾肆亿伍仟陆佰柒拾捌万玖仟零壹拾贰圆叁角肆分";
    QTest::newRow("empty 万 group") << "100000000" << "壹亿圆整";
    QTest::newRow("亿 and one") << "100000001" << "壹亿零壹圆整";
    QTest::newRow("万亿") << "1000000000000" << "壹万亿圆整";
    // The empty 万 group leaves no 零 here, as the next group, 5000, starts with a digit in 仟; in
    // 100000001 that place is empty and 零 is written.
    QTest::newRow("亿 and thousands") << "100005000" << "壹亿伍仟圆整";
    QTest::newRow("largest amount") << "999999999999999.9999"
                                    << "玖佰玖拾玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖圆玖角玖分玖厘玖毫";
    // Sixteen digits before the point are one more than the largest amount above.
    QTest::newRow("beyond the units") << "1000000000000000" << "";
    QTest::newRow("below one") << "0.50" << "伍角";
    QTest::newRow("leading 零 removed") << "0.05" << "伍分";
    QTest::newRow("厘") << "0.005" << "伍厘";
    QTest::newRow("毫") << "0.0001" << "壹毫";
    QTest::newRow("fifth decimal rounds up") << "0.00005" << "壹毫";
    // Rounding to four decimals carries through to 10.0000, so no decimals remain and 整 is
    // written.
    QTest::newRow("rounding carries") << "9.99995" << "壹拾圆整";
    QTest::newRow("zero") << "0" << "";
    QTest::newRow("zero with decimals") << "0.00" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("not a number") << "abc" << "";
    QTest::newRow("sign dropped") << "-12" << "壹拾贰圆整";
    QTest::newRow("stops at comma") << "1,234.50" << "壹圆整";
    QTest::newRow("blanks ignored") << " 1 2.5 " << "壹拾贰圆伍角";
}

void AmountInWordsTest::words()
{
    QFETCH(QString, amount);
    QFETCH(QString, words);
    QCOMPARE(AmountInWords(amount), words);
}

NORVANE_TEST_CLASS(AmountInWordsTest)
#include "AmountInWordsTest.moc"
