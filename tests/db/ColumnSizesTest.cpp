/*
 * Holds the sizes known to ColumnSizes against the server's schema script, so that a change in one
 * without the other fails. The script is split into statements and each CREATE TABLE is searched
 * for its columns, which gives a map from "table.column" to declared type. A row for each sized
 * column then tests the text that just fits and the one a character longer. The remaining tests
 * pin the refusal's wording, how length is counted, which of several texts is reported, and the
 * exception for an unknown column.
 */
#include "ColumnSizes.h"
#include "Schema.h"
#include "TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTest>

#include <stdexcept>

namespace {

// "table.column" -> the type the server's schema declares for it ("NVARCHAR(100)").
QHash<QString, QString> serverColumnTypes()
{
    // With the environment variable unset the path is relative to the working directory. A script
    // that cannot be opened gives an empty map, which the data slot turns into a failure.
    QFile f(QDir(qEnvironmentVariable("NORVANE_SOURCE_DIR")).filePath(QStringLiteral("src/db/schema/sqlserver.sql")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Without the multiline option "^" matches only at the start of the statement, so other kinds
    // of statement are passed over.
    static const QRegularExpression head(QStringLiteral("^CREATE\\s+TABLE\\s+\"([^\"]+)\"\\s*\\("),
                                         QRegularExpression::CaseInsensitiveOption);
    // The multiline option lets "^" match at every line, so a column is found when its quoted name
    // opens a line. A line opening with an unquoted word, such as a constraint, gives no match.
    static const QRegularExpression column(QStringLiteral("^\\s*\"([^\"]+)\"\\s+([A-Za-z]+(?:\\([^)]*\\))?)"),
                                           QRegularExpression::MultilineOption);
    QHash<QString, QString> out;
    for (const QString &statement : Schema::statements(QString::fromUtf8(f.readAll()))) {
        const auto table = head.match(statement);
        if (!table.hasMatch())
            continue;
        // The search starts behind the opening parenthesis, so the table's own name cannot be
        // taken for a column.
        auto it = column.globalMatch(statement.mid(table.capturedEnd()));
        while (it.hasNext()) {
            const auto c = it.next();
            // Upper case and no blanks give one spelling to compare: "nvarchar( 100 )" becomes
            // "NVARCHAR(100)".
            out.insert(table.captured(1) + u'.' + c.captured(1), c.captured(2).toUpper().remove(u' '));
        }
    }
    return out;
}

} // namespace

class ColumnSizesTest : public QObject {
    Q_OBJECT
private slots:
    void holdsWhatTheServerSchemaDeclares_data();
    void holdsWhatTheServerSchemaDeclares();
    void refusalNamesTheFieldAndBothLengths();
    void countsAsTheServerCounts_data();
    void countsAsTheServerCounts();
    void firstTextThatDoesNotFitIsRefused();
    void unknownColumnIsAFault();
};

// One row per sized column, with the size read from the server's schema: a text of that
// many characters fits, one more is refused.
void ColumnSizesTest::holdsWhatTheServerSchemaDeclares_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("declared");
    const QHash<QString, QString> types = serverColumnTypes();
    // Stops before any row is added, so an unreadable script shows as one failure here and not as
    // one for each column.
    QVERIFY(!types.isEmpty());
    for (const ColumnSizes::Column &c : ColumnSizes::all()) {
        const QString key = c.table + u'.' + c.column;
        // A column absent from the script gets an empty type, and its row then fails with
        // "declared as ''".
        QTest::newRow(qPrintable(key)) << c.table << c.column << types.value(key);
    }
}

void ColumnSizesTest::holdsWhatTheServerSchemaDeclares()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, declared);
    // Only a plain number is accepted as the size, so NVARCHAR(MAX) or another type fails the row.
    static const QRegularExpression nvarchar(QStringLiteral("^NVARCHAR\\(([0-9]+)\\)$"));
    const auto m = nvarchar.match(declared);
    QVERIFY2(m.hasMatch(), qPrintable(QStringLiteral("declared as '%1'").arg(declared)));
    const int size = m.captured(1).toInt();
    QCOMPARE(ColumnSizes::characters(table, column), size);
    // 票 is a single UTF-16 code unit, so the repeat count is also the length. For NVARCHAR(20), 20
    // of them pass and 21 are refused.
    QCOMPARE(ColumnSizes::tooLong(table, column, QString(size, u'票'), QStringLiteral("某项")), std::nullopt);
    const std::optional<QString> refusal = ColumnSizes::tooLong(table, column, QString(size + 1, u'票'), QStringLiteral("某项"));
    // Must come before the next line, which reads the optional's content.
    QVERIFY(refusal);
    QVERIFY(refusal->startsWith(QStringLiteral("某项不能超过%1个字符").arg(size)));
}

void ColumnSizesTest::refusalNamesTheFieldAndBothLengths()
{
    // The message carries the label passed in, 核销原因, and not the column's name 核销说明.
    QCOMPARE(ColumnSizes::tooLong(QStringLiteral("票据核销记录"), QStringLiteral("核销说明"), QString(123, u'a'),
                                  QStringLiteral("核销原因")),
             QStringLiteral("核销原因不能超过100个字符（现有123个）"));
}

// NVARCHAR(n) holds n UTF-16 code units: a character outside the Basic Multilingual
// Plane takes two of them; blanks count like any character.
void ColumnSizesTest::countsAsTheServerCounts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fits");
    const QString wide = QString::fromUtf8("\xF0\xA0\x80\x80"); // U+20000, two code units
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("ten wide characters") << wide.repeated(10) << true;
    // Ten pairs and one unit make 21 code units. Counting characters would give 11 and let the
    // text through.
    QTest::newRow("ten wide and one more unit") << wide.repeated(10) + u'x' << false;
    QTest::newRow("twenty with a trailing blank") << QString(19, u'x') + u' ' << true;
    QTest::newRow("twenty-one, the last a blank") << QString(20, u'x') + u' ' << false;
}

void ColumnSizesTest::countsAsTheServerCounts()
{
    QFETCH(QString, text);
    QFETCH(bool, fits);
    // 字 of a write-off record is NVARCHAR(20).
    QCOMPARE(!ColumnSizes::tooLong(QStringLiteral("票据核销记录"), QStringLiteral("字"), text, QStringLiteral("编号字")),
             fits);
}

void ColumnSizesTest::firstTextThatDoesNotFitIsRefused()
{
    const QString table = QStringLiteral("报销附件");
    // Both texts fill their columns exactly, 50 and 500 characters, so nothing is reported.
    QCOMPARE(ColumnSizes::firstTooLong(table, {{QStringLiteral("票据编号"), QString(50, u'1'), QStringLiteral("票据编号")},
                                               {QStringLiteral("备注"), QString(500, u'备'), QStringLiteral("备注")}}),
             std::nullopt);
    // Two texts are one character too long, 51 and 501. The earlier one in the list is reported,
    // under its label 文件号 and not its column 签报号.
    QCOMPARE(ColumnSizes::firstTooLong(table, {{QStringLiteral("票据编号"), QString(50, u'1'), QStringLiteral("票据编号")},
                                               {QStringLiteral("签报号"), QString(51, u'2'), QStringLiteral("文件号")},
                                               {QStringLiteral("备注"), QString(501, u'备'), QStringLiteral("备注")}}),
             QStringLiteral("文件号不能超过50个字符（现有51个）"));
}

void ColumnSizesTest::unknownColumnIsAFault()
{
    // The text is null and would fit any column, so the exception can only come from the column's
    // name. It is a logic_error, not a refusal to show to the user.
    QVERIFY_THROWS_EXCEPTION(std::logic_error,
                             ColumnSizes::tooLong(QStringLiteral("票据核销记录"), QStringLiteral("没有的列"), QString(),
                                                  QStringLiteral("某项")));
}

NORVANE_TEST_CLASS(ColumnSizesTest)
#include "ColumnSizesTest.moc"
