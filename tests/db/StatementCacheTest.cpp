/*
 * Checks how a cache lends out move-only statements by their SQL text: take() hands over ownership
 * and leaves nothing idle behind, give() returns a statement together with the generation it
 * belongs to. Each test builds its own cache, so no state passes between them, and the number
 * behind the pointer tells which statement came back. A generation read before clear() is no
 * longer accepted after it.
 */
#include "StatementCache.h"
#include "TestRegistry.h"

#include <QTest>

#include <memory>

// A prepared statement stood in for by a number: only who holds it matters here.
using Kept = std::unique_ptr<int>;

class StatementCacheTest : public QObject {
    Q_OBJECT
private slots:
    void givesBackWhatWasKept();
    void keepsOneIdleStatementPerText();
    void dropsTheLeastRecentlyUsedWhenFull();
    void clearingRefusesStatementsOfTheOldGeneration();
};

void StatementCacheTest::givesBackWhatWasKept()
{
    StatementCache<Kept> cache;
    QVERIFY(!cache.take(QStringLiteral("a")));
    cache.give(QStringLiteral("a"), std::make_unique<int>(1), cache.generation());
    std::optional<Kept> taken = cache.take(QStringLiteral("a"));
    QVERIFY(taken);
    QCOMPARE(**taken, 1);
    QVERIFY(!cache.take(QStringLiteral("a"))); // in use until it comes back
}

void StatementCacheTest::keepsOneIdleStatementPerText()
{
    StatementCache<Kept> cache;
    cache.give(QStringLiteral("a"), std::make_unique<int>(1), cache.generation());
    // An idle statement for this text is already there, so the newcomer is dropped: the value
    // found below is 1, not 2.
    cache.give(QStringLiteral("a"), std::make_unique<int>(2), cache.generation());
    QCOMPARE(cache.size(), std::size_t(1));
    QCOMPARE(**cache.take(QStringLiteral("a")), 1);
}

void StatementCacheTest::dropsTheLeastRecentlyUsedWhenFull()
{
    StatementCache<Kept> cache;
    const auto text = [](std::size_t i) { return QStringLiteral("SELECT %1").arg(i); };
    // Filling in index order makes 0 the oldest entry, with the cache exactly full when the loop
    // ends.
    for (std::size_t i = 0; i < StatementCache<Kept>::Capacity; ++i)
        cache.give(text(i), std::make_unique<int>(int(i)), cache.generation());
    // Statement 0 is used again, so 1 is now the one used longest ago.
    cache.give(text(0), *cache.take(text(0)), cache.generation());
    // One entry more than Capacity, so one has to go while the size stays the same.
    cache.give(QStringLiteral("new"), std::make_unique<int>(-1), cache.generation());
    QCOMPARE(cache.size(), StatementCache<Kept>::Capacity);
    // A successful take() removes its entry, which is why the size is compared before these
    // checks.
    QVERIFY(cache.take(text(0)));
    QVERIFY(!cache.take(text(1)));
    QVERIFY(cache.take(text(2)));
    QVERIFY(cache.take(QStringLiteral("new")));
}

void StatementCacheTest::clearingRefusesStatementsOfTheOldGeneration()
{
    StatementCache<Kept> cache;
    cache.give(QStringLiteral("idle"), std::make_unique<int>(1), cache.generation());
    // Saved before clear(), because generation() gives another value afterwards.
    const std::uint64_t before = cache.generation();
    std::optional<Kept> inUse = cache.take(QStringLiteral("idle"));
    // Stays idle while "idle" is lent out, so clear() meets both cases: one statement to drop and
    // one still in use.
    cache.give(QStringLiteral("other"), std::make_unique<int>(2), before);
    cache.clear();
    QCOMPARE(cache.size(), std::size_t(0));
    cache.give(QStringLiteral("idle"), std::move(*inUse), before);
    QVERIFY(!cache.take(QStringLiteral("idle")));
    // The same text is accepted under the current generation, so the refusal above hung on the
    // generation and not on the text.
    cache.give(QStringLiteral("idle"), std::make_unique<int>(3), cache.generation());
    QCOMPARE(**cache.take(QStringLiteral("idle")), 3);
}

NORVANE_TEST_CLASS(StatementCacheTest)
#include "StatementCacheTest.moc"
