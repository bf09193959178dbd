/*
 * Checks how the NORVANE_BENCH_SIZE environment variable selects the small or full benchmark size,
 * and that unknown words are refused. The variable belongs to the whole process, so each case sets
 * or clears it before asking for a size.
 */
#include "BenchSize.h"
#include "TestRegistry.h"

#include <QTest>

#include <stdexcept>

namespace {

// A size that says which of its two makers gave it.
struct Picked {
    QString made;
    static Picked small() { return {QStringLiteral("small")}; }
    static Picked full() { return {QStringLiteral("full")}; }
};

} // namespace

class BenchSizeTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function and data row, even a failed one, so no value
    // leaks into the next.
    void cleanup() { qunsetenv("NORVANE_BENCH_SIZE"); }
    void sizeNamed_data();
    void sizeNamed();
    void unsetIsSmall();
    void unknownSizeThrows_data();
    void unknownSizeThrows();
};

void BenchSizeTest::sizeNamed_data()
{
    QTest::addColumn<QByteArray>("wanted");
    QTest::addColumn<QString>("made");
    QTest::newRow("small") << QByteArray("small") << QStringLiteral("small");
    QTest::newRow("full") << QByteArray("full") << QStringLiteral("full");
    // A variable set to nothing counts as small, just as an unset one does.
    QTest::newRow("empty") << QByteArray("") << QStringLiteral("small");
}

void BenchSizeTest::sizeNamed()
{
    QFETCH(QByteArray, wanted);
    QFETCH(QString, made);
    qputenv("NORVANE_BENCH_SIZE", wanted);
    QCOMPARE(sizeFromEnvironment<Picked>().made, made);
}

void BenchSizeTest::unsetIsSmall()
{
    qunsetenv("NORVANE_BENCH_SIZE");
    QCOMPARE(sizeFromEnvironment<Picked>().made, QStringLiteral("small"));
}

void BenchSizeTest::unknownSizeThrows_data()
{
    QTest::addColumn<QByteArray>("wanted");
    // Words must match exactly: another word, a capital letter or a leading blank throws and does
    // not fall back to small.
    QTest::newRow("other word") << QByteArray("medium");
    QTest::newRow("capitalised") << QByteArray("Full");
    QTest::newRow("padded") << QByteArray(" small");
}

void BenchSizeTest::unknownSizeThrows()
{
    QFETCH(QByteArray, wanted);
    qputenv("NORVANE_BENCH_SIZE", wanted);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, sizeFromEnvironment<Picked>());
}

NORVANE_TEST_CLASS(BenchSizeTest)

#include "BenchSizeTest.moc"
