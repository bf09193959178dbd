/*
 * Checks that AppPaths::safeFileName turns a text into one plain file name, with an underscore for
 * each character it refuses, and that programFolder gives the application's own directory when
 * that can be written.
 */
#include "AppPaths.h"
#include "TestRegistry.h"

#include <QCoreApplication>
#include <QTest>

class AppPathsTest : public QObject {
    Q_OBJECT
private slots:
    void safeFileNameKeepsTheNameInTheFolder_data();
    void safeFileNameKeepsTheNameInTheFolder();
    void programFolderIsTheProgramsWhenWritable();
};

void AppPathsTest::safeFileNameKeepsTheNameInTheFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("safe");
    QTest::newRow("plain") << QStringLiteral("现金_20261227_现金-2026-00001.TXT")
                           << QStringLiteral("现金_20261227_现金-2026-00001.TXT");
    // The dots stay here: once both separators are underscores, they are just part of a longer
    // name and lead nowhere.
    QTest::newRow("separators") << QStringLiteral("../a\\b") << QStringLiteral(".._a_b");
    QTest::newRow("refused characters") << QStringLiteral("a:b*c?d\"e<f>g|h") << QStringLiteral("a_b_c_d_e_f_g_h");
    QTest::newRow("control characters") << QStringLiteral("a\nb\tc") << QStringLiteral("a_b_c");
    // A name of two dots alone still means the parent folder, without any separator, so here the
    // dots themselves are replaced.
    QTest::newRow("parent folder") << QStringLiteral("..") << QStringLiteral("__");
}

void AppPathsTest::safeFileNameKeepsTheNameInTheFolder()
{
    QFETCH(QString, name);
    QFETCH(QString, safe);
    QCOMPARE(AppPaths::safeFileName(name), safe);
}

void AppPathsTest::programFolderIsTheProgramsWhenWritable()
{
    // The test runs from its build folder, which it may write.
    QCOMPARE(AppPaths::programFolder(), QCoreApplication::applicationDirPath());
}

NORVANE_TEST_CLASS(AppPathsTest)

#include "AppPathsTest.moc"
