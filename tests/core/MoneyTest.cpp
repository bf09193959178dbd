#include "Money.h"
#include "TestRegistry.h"

#include <QTest>

class MoneyTest : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void format_data();
    void format();
    void fromVariant();
    void sumsExactly();
};

void MoneyTest::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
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
    QTest::newRow("five decimals") << "1.23456" << false << 0LL;
    QTest::newRow("two points") << "1.2.3" << false << 0LL;
    QTest::newRow("largest") << "922337203685476.9999" << true << 9223372036854769999LL;
    QTest::newRow("overflow") << "922337203685478" << false << 0LL;
}

void MoneyTest::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qlonglong, units);
    const auto m = Money::parse(text);
    QCOMPARE(m.has_value(), valid);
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
    QTest::newRow("negative half") << -50LL << 2 << "-0.01";
    QTest::newRow("negative rounds to zero") << -49LL << 2 << "0.00";
    QTest::newRow("whole") << 25000LL << 0 << "3";
    QTest::newRow("four") << -123456LL << 4 << "-12.3456";
    QTest::newRow("most negative") << std::numeric_limits<qlonglong>::min() << 4 << "-922337203685477.5808";
}

void MoneyTest::format()
{
    QFETCH(qlonglong, units);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(Money::fromUnits(units).toString(decimals), text);
}

void MoneyTest::fromVariant()
{
    QCOMPARE(Money::fromVariant(QVariant()).units(), 0);
    QCOMPARE(Money::fromVariant(QVariant(12)).units(), 120000);
    QCOMPARE(Money::fromVariant(QVariant(0.1 + 0.2)).units(), 3000);
    QCOMPARE(Money::fromVariant(QVariant(QStringLiteral("99.99"))).units(), 999900);
}

void MoneyTest::sumsExactly()
{
    // A thousand ten-fen items make exactly a hundred yuan, as doubles do not.
    Money total;
    for (int i = 0; i < 1000; ++i)
        total += *Money::parse(QStringLiteral("0.10"));
    QCOMPARE(total, Money::fromYuan(100));
    QCOMPARE(total.toString(), QStringLiteral("100.00"));
}

NORVANE_TEST_CLASS(MoneyTest)
#include "MoneyTest.moc"
