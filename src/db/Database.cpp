#include "Database.h"

#include "Schema.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>

namespace {

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("norvane-%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

QString errorText(const QSqlError &e)
{
    QString text = e.databaseText();
    const QString driver = e.driverText();
    if (!driver.isEmpty() && !text.contains(driver))
        text = text.isEmpty() ? driver : driver + QStringLiteral(": ") + text;
    return text;
}

} // namespace

DbError::DbError(const QString &message, const QString &nativeCode)
    : std::runtime_error(message.toStdString()), message_(message), nativeCode_(nativeCode)
{
}

Database::Database(ConnectionSpec spec)
    : spec_(std::move(spec)),
      dialect_(spec_.engine == ConnectionSpec::Engine::Sqlite ? &SqlDialect::sqlite() : &SqlDialect::sqlServer()),
      name_(nextConnectionName())
{
    if (spec_.engine == ConnectionSpec::Engine::Sqlite) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(spec_.file);
        // A second client waits for the write lock instead of failing at once.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    } else {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name_);
        db.setDatabaseName(spec_.odbcString());
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=30"));
    }
}

Database::~Database()
{
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(name_);
}

bool Database::open()
{
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    if (db.isOpen())
        db.close();
    const bool creating = spec_.engine == ConnectionSpec::Engine::Sqlite
        && (spec_.file.isEmpty() || !QFileInfo::exists(spec_.file));
    if (spec_.engine == ConnectionSpec::Engine::Sqlite && spec_.file.isEmpty()) {
        lastError_ = QStringLiteral("没有指定数据库文件");
        return false;
    }
    if (!db.open()) {
        lastError_ = redacted(errorText(db.lastError()));
        if (lastError_.isEmpty())
            lastError_ = QStringLiteral("无法连接数据库");
        return false;
    }
    lastError_.clear();
    if (creating) {
        try {
            Schema::create(*this);
        } catch (const DbError &e) {
            lastError_ = e.message();
            db.close();
            return false;
        }
    }
    return true;
}

bool Database::isOpen() const
{
    return QSqlDatabase::database(name_, false).isOpen();
}

bool Database::reconnect()
{
    if (isOpen()) {
        QSqlQuery probe(QSqlDatabase::database(name_, false));
        if (probe.exec(QStringLiteral("SELECT 1")))
            return true;
    }
    return open();
}

void Database::countStatement(const QString &sql)
{
    if (failAt_ > 0 && --failAt_ == 0)
        throw DbError(QStringLiteral("测试注入的语句失败: ") + sql.left(60));
}

void Database::bindAll(QSqlQuery &query, const QVariantList &params) const
{
    for (int i = 0; i < params.size(); ++i)
        query.bindValue(i, dialect_->toStored(params[i]));
}

void Database::fail(const QSqlQuery &query, const QString &context) const
{
    const QSqlError e = query.lastError();
    QString text = redacted(errorText(e));
    if (text.isEmpty())
        text = context;
    throw DbError(text, e.nativeErrorCode());
}

QSqlQuery Database::exec(const QString &sql, const QVariantList &params)
{
    countStatement(sql);
    QSqlQuery query(QSqlDatabase::database(name_, false));
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        fail(query, sql);
    bindAll(query, params);
    if (!query.exec())
        fail(query, sql);
    return query;
}

QVariant Database::scalar(const QString &sql, const QVariantList &params)
{
    QSqlQuery query = exec(sql, params);
    return query.next() ? query.value(0) : QVariant();
}

Database::Statement Database::prepare(const QString &sql)
{
    QSqlQuery query(QSqlDatabase::database(name_, false));
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        fail(query, sql);
    return Statement(*this, std::move(query), sql);
}

Database::Statement::Statement(Database &db, QSqlQuery query, QString sql)
    : db_(&db), query_(std::move(query)), sql_(std::move(sql))
{
}

void Database::Statement::exec(const QVariantList &params)
{
    db_->countStatement(sql_);
    db_->bindAll(query_, params);
    if (!query_.exec())
        db_->fail(query_, sql_);
}

void Database::execControl(const QString &sql)
{
    QSqlQuery query(QSqlDatabase::database(name_, false));
    if (!query.exec(sql))
        fail(query, sql);
}
