#include "ServerTexts.h"

#include "Database.h"
#include "SqlDialect.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <utility>
#include <vector>

namespace {

// Literals become '', quoted names q, comments a blank: what is left is the statement's
// own words and punctuation.
QString structureOf(const QString &sql)
{
    QString out;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        if (c == u'\'' || c == u'"' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            for (++i; i < n; ++i) {
                if (sql[i] == close) {
                    if (i + 1 < n && sql[i + 1] == close) // a doubled quote inside
                        ++i;
                    else
                        break;
                }
            }
            out += c == u'\'' ? QStringLiteral("''") : QStringLiteral("q");
        } else if (c == u'-' && next == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
            out += u' ';
        } else if (c == u'/' && next == u'*') {
            i = sql.indexOf(QStringLiteral("*/"), i + 2);
            if (i < 0)
                i = n;
            else
                ++i;
            out += u' ';
        } else {
            out += c;
        }
    }
    return out;
}

// Whether a VALUES list holds more than one row: "VALUES (…), (…)".
bool multiRowValues(const QString &text)
{
    static const QRegularExpression values(QStringLiteral("\\bVALUES\\s*\\("),
                                           QRegularExpression::CaseInsensitiveOption);
    for (auto it = values.globalMatch(text); it.hasNext();) {
        qsizetype i = it.next().capturedEnd(); // just after the opening parenthesis
        for (int depth = 1; i < text.size() && depth > 0; ++i) {
            if (text[i] == u'(')
                ++depth;
            else if (text[i] == u')')
                --depth;
        }
        while (i < text.size() && text[i].isSpace())
            ++i;
        if (i < text.size() && text[i] == u',')
            return true;
    }
    return false;
}

struct Construct {
    const char *name;
    QRegularExpression pattern;
};

const std::vector<Construct> &constructs()
{
    const auto rule = [](const char *name, const char *pattern) {
        return Construct{name, QRegularExpression(QString::fromLatin1(pattern),
                                                  QRegularExpression::CaseInsensitiveOption)};
    };
    static const std::vector<Construct> all{
        // SQL Server 2005
        rule("WITH … AS (", "\\bWITH\\s+\\w+\\s*(\\([^()]*\\)\\s*)?AS\\s*\\("),
        rule("(MAX)", "\\(\\s*MAX\\s*\\)"),
        rule("OUTPUT", "\\bOUTPUT\\b"),
        rule("TOP (…)", "\\bTOP\\s*\\("),
        rule("OVER (…)", "\\bOVER\\s*\\("),
        rule("APPLY", "\\b(CROSS|OUTER)\\s+APPLY\\b"),
        rule("PIVOT", "\\b(UN)?PIVOT\\b"),
        rule("EXCEPT, INTERSECT", "\\b(EXCEPT|INTERSECT)\\b"),
        rule("TRY … CATCH", "\\bBEGIN\\s+TRY\\b"),
        rule("INCLUDE (…)", "\\bINCLUDE\\s*\\("),
        // SQL Server 2008
        rule("MERGE", "\\bMERGE\\b"),
        rule("filtered index", "\\bCREATE\\s+(UNIQUE\\s+)?((NON)?CLUSTERED\\s+)?INDEX\\b[^;]*\\bWHERE\\b"),
        rule("date and time types of 2008", "\\b(datetime2|datetimeoffset|date|time)\\b"),
        // SQL Server 2012 and later
        rule("OFFSET … ROWS", "\\bOFFSET\\b[^;]*\\bROWS?\\b"),
        rule("TRY_CONVERT", "\\bTRY_(CONVERT|CAST|PARSE)\\s*\\("),
        rule("IIF", "\\bIIF\\s*\\("),
        rule("CONCAT", "\\bCONCAT(_WS)?\\s*\\("),
        rule("FORMAT", "\\bFORMAT\\s*\\("),
        rule("THROW", "\\bTHROW\\b"),
        rule("functions of 2012 and later",
             "\\b(CHOOSE|EOMONTH|DATEFROMPARTS|LAG|LEAD|STRING_AGG|STRING_SPLIT|TRIM|SYSDATETIME)\\s*\\("),
        // No T-SQL at all
        rule("LIMIT", "\\bLIMIT\\b"),
        rule("RETURNING", "\\bRETURNING\\b"),
        rule("||", "\\|\\|"),
        rule("GLOB", "\\bGLOB\\b"),
        rule("functions of SQLite",
             "\\b(ifnull|instr|substr|length|julianday|strftime|printf|group_concat)\\s*\\("),
    };
    return all;
}

// The server form of each marked piece, by its number in the marks.
struct Marks {
    QHash<QPair<QString, QString>, int> numbers;
    QStringList serverForms;

    QString mark(const QString &embedded, const QString &server)
    {
        const auto key = qMakePair(embedded, server);
        auto found = numbers.constFind(key);
        if (found == numbers.cend()) {
            found = numbers.insert(key, int(serverForms.size()));
            serverForms << server;
        }
        return QStringLiteral("/*<%1*/%2/*%1>*/").arg(*found).arg(embedded);
    }
};

Marks &marks()
{
    static Marks m;
    return m;
}

// Builds each piece with both dialects: the embedded file's form runs, marked with the
// server's.
class MarkingDialect final : public SqlDialect {
public:
    Kind kind() const override { return Kind::Sqlite; }
    QString beginTransaction() const override { return file().beginTransaction(); }
    QString commitTransaction() const override { return file().commitTransaction(); }
    QString rollbackTransaction() const override { return file().rollbackTransaction(); }
    QString insertReturningId(const QString &table, const QStringList &columns, const QString &idColumn) const override
    {
        return both(&SqlDialect::insertReturningId, table, columns, idColumn);
    }
    // The server's number: the statements it builds are the ones that run.
    int rowsPerInsert(int columns) const override { return server().rowsPerInsert(columns); }
    QString updateLockHint() const override { return both(&SqlDialect::updateLockHint); }
    QString sameKey(const QString &column) const override { return both(&SqlDialect::sameKey, column); }
    QString keyOf(const QString &column) const override { return both(&SqlDialect::keyOf, column); }
    QString tableExists() const override { return both(&SqlDialect::tableExists); }
    QString textLength(const QString &expression) const override { return both(&SqlDialect::textLength, expression); }
    QString contains(const QString &haystack, const QString &needle) const override
    {
        return both(&SqlDialect::contains, haystack, needle);
    }
    QString digitsAsNumber(const QString &column) const override { return both(&SqlDialect::digitsAsNumber, column); }
    QString exactInteger(const QString &expression) const override
    {
        return both(&SqlDialect::exactInteger, expression);
    }
    QString utcNowPlusSeconds() const override { return both(&SqlDialect::utcNowPlusSeconds); }
    // The session's control statements are the engine's own; they are checked beside
    // the dialect's other texts (tests/db).
    QStringList sessionSetUp(int cacheMB) const override { return file().sessionSetUp(cacheMB); }
    QVariant toStored(const QVariant &value) const override { return file().toStored(value); }

private:
    static const SqlDialect &file() { return SqlDialect::sqlite(); }
    static const SqlDialect &server() { return SqlDialect::sqlServer(); }
    template <class... Params, class... Args>
    static QString both(QString (SqlDialect::*piece)(Params...) const, const Args &...args)
    {
        return marks().mark((file().*piece)(args...), (server().*piece)(args...));
    }
};

const MarkingDialect &markingDialect()
{
    static const MarkingDialect d;
    return d;
}

// Whether a statement comes from the program's own code (src/), not from a test's own
// check or fixture, which is written for the embedded file alone. The compiler names a
// file from the source folder or, where the build makes paths relative, from the build
// folder of its target.
bool sentByTheProgram(const CallSite &from)
{
    static const QString root = [] {
        const QString here = QString::fromUtf8(CallSite().file);
        return here.left(here.size() - qsizetype(qstrlen("tests/support/ServerTexts.cpp")));
    }();
    const QString name = QString::fromUtf8(from.file);
    QStringView file = name;
    if (!root.isEmpty() && file.startsWith(root))
        file = file.mid(root.size());
    while (file.startsWith(u"../") || file.startsWith(u"./"))
        file = file.mid(file.indexOf(u'/') + 1);
    // The demo company is written into an embedded file only, in that file's SQL.
    return file.startsWith(u"src/") && file != u"src/db/DemoDatabase.cpp";
}

QStringList &refusedTexts()
{
    static QStringList texts;
    return texts;
}

} // namespace

namespace ServerTexts {

QStringList newerThan2000(const QString &sql)
{
    const QString text = structureOf(sql);
    QStringList found;
    if (multiRowValues(text))
        found << QStringLiteral("VALUES (…), (…)");
    for (const Construct &c : constructs())
        if (c.pattern.match(text).hasMatch())
            found << QString::fromUtf8(c.name);
    return found;
}

QString serverText(const QString &builtSql)
{
    static const QRegularExpression marked(QStringLiteral("/\\*<(\\d+)\\*/.*?/\\*\\1>\\*/"),
                                           QRegularExpression::DotMatchesEverythingOption);
    QString text = builtSql;
    // A piece built around another piece holds the inner one's marks: once the outer one
    // is replaced by its server form, the inner one's marks are read on the next round.
    for (QRegularExpressionMatch m = marked.match(text); m.hasMatch(); m = marked.match(text))
        text.replace(m.capturedStart(), m.capturedLength(), marks().serverForms.at(m.captured(1).toInt()));
    return text;
}

void watch(Database &db)
{
    db.watchStatementsForTest({&markingDialect(), [](const QString &sql, const CallSite &from) {
                                   if (!sentByTheProgram(from))
                                       return;
                                   const QString server = serverText(sql);
                                   const QStringList found = newerThan2000(server);
                                   if (found.isEmpty())
                                       return;
                                   if (!refusedTexts().contains(server))
                                       refusedTexts() << server;
                                   throw DbError(QStringLiteral("SQL Server 2000 lacks %1: %2 (sent from %3:%4)")
                                                     .arg(found.join(QStringLiteral(", ")), server,
                                                          QString::fromUtf8(from.file))
                                                     .arg(from.line));
                               }});
}

QStringList refused()
{
    return refusedTexts();
}

} // namespace ServerTexts
