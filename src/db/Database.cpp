#include "Database.h"

#include "ColumnValues.h"
#include "DriverMessages.h"
#include "Schema.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>

#include <sqlite3.h>

#include <cstring>
#include <utility>

namespace {

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("norvane-%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

// The database's own reason; Qt's English summary of the step that failed ("Unable to
// fetch row") only where the database gives none.
QString errorText(const QSqlError &e)
{
    const QString reason = e.databaseText();
    return reason.isEmpty() ? e.driverText() : reason;
}

} // namespace

DbError::DbError(const QString &message, const QString &nativeCode)
    : std::runtime_error(message.toStdString()), message_(DriverMessages::explained(message)), nativeCode_(nativeCode)
{
}

bool DbError::isUniqueViolation() const
{
    for (const QString &code : nativeCode_.split(u';', Qt::SkipEmptyParts)) {
        const QString c = code.trimmed();
        if (c == u"2067" || c == u"1555" || c == u"2601" || c == u"2627")
            return true;
        if (c == u"19" && message_.contains(QStringLiteral("UNIQUE"), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

Database::Database(ConnectionTarget target)
    : target_(std::move(target)),
      dialect_(target_.engine == ConnectionTarget::Engine::Sqlite ? &SqlDialect::sqlite() : &SqlDialect::sqlServer()),
      name_(nextConnectionName())
{
    if (target_.engine == ConnectionTarget::Engine::Sqlite) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(target_.file);
        // A second client waits for the write lock instead of failing at once.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    } else {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name_);
        db.setDatabaseName(target_.odbcString().value_or(QString()));
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=30"));
    }
}

Database::~Database()
{
    dropKeptStatements();
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(name_);
}

bool Database::open()
{
    // Kept statements belong to the connection: SQLite cannot close it under them.
    dropKeptStatements();
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    if (db.isOpen())
        db.close();
    const bool creating = target_.engine == ConnectionTarget::Engine::Sqlite
        && (target_.file.isEmpty() || !QFileInfo::exists(target_.file));
    if (target_.engine == ConnectionTarget::Engine::Sqlite && target_.file.isEmpty()) {
        lastError_ = QStringLiteral("没有指定数据库文件");
        return false;
    }
    if (target_.engine == ConnectionTarget::Engine::SqlServer && !target_.odbcString()) {
        lastError_ = QStringLiteral("连接设置中含有“};”，ODBC驱动程序无法读取");
        return false;
    }
    if (!db.open()) {
        lastError_ = DriverMessages::explained(redactPasswords(errorText(db.lastError())));
        if (lastError_.isEmpty())
            lastError_ = QStringLiteral("无法连接数据库");
        return false;
    }
    lastError_.clear();
    if (sqlite3 *handle = nativeSqlite())
        sqlite3_limit(handle, SQLITE_LIMIT_VARIABLE_NUMBER, SqlDialect::MaxBoundValues);
    if (creating) {
        try {
            Schema::create(*this);
        } catch (const DbError &e) {
            // A half-made file would pass for a database next time: leave none behind.
            lastError_ = e.message();
            db.close();
            QFile::remove(target_.file);
            return false;
        }
    }
    if (target_.engine == ConnectionTarget::Engine::Sqlite) {
        // A negative size counts KiB rather than pages. A pragma takes no bound value; the
        // size is a number, so nothing of the settings can change the statement.
        QSqlQuery cache(db);
        if (!cache.exec(QStringLiteral("PRAGMA cache_size = -%1").arg(qint64(target_.cacheMB) * 1024))) {
            lastError_ = DriverMessages::explained(errorText(cache.lastError()));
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
    QString text = redactPasswords(errorText(e));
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
    countStatement(sql);
    std::uint64_t generation = 0;
    QSqlQuery query = takeQuery(sql, generation);
    const auto finished = qScopeGuard([&] { giveBack(sql, query, generation); });
    bindAll(query, params);
    if (!query.exec())
        fail(query, sql);
    return query.next() ? query.value(0) : QVariant();
}

sqlite3 *Database::nativeSqlite() const
{
    const QVariant handle = QSqlDatabase::database(name_, false).driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3 *const *>(handle.constData());
    return nullptr;
}

void Database::FinalizeNative::operator()(sqlite3_stmt *statement) const noexcept
{
    sqlite3_finalize(statement);
}

sqlite3_stmt *Database::takeNative(const QString &sql, std::uint64_t &generation)
{
    generation = nativeStatements_.generation();
    if (std::optional<NativeStatement> kept = nativeStatements_.take(sql))
        return kept->release();
    sqlite3 *handle = nativeSqlite();
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare16_v2(handle, sql.utf16(), -1, &statement, nullptr) != SQLITE_OK) {
        const QString error = QString::fromUtf8(sqlite3_errmsg(handle));
        sqlite3_finalize(statement);
        throw DbError(error);
    }
    return statement;
}

void Database::giveBack(const QString &sql, sqlite3_stmt *statement, std::uint64_t generation)
{
    if (!statement)
        return;
    // Reset lets go of the file's read lock; the bound texts are about to go away.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    nativeStatements_.give(sql, NativeStatement(statement), generation);
}

QSqlQuery Database::takeQuery(const QString &sql, std::uint64_t &generation)
{
    generation = queries_.generation();
    if (std::optional<QSqlQuery> kept = queries_.take(sql))
        return std::move(*kept);
    QSqlQuery query(QSqlDatabase::database(name_, false));
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        fail(query, sql);
    return query;
}

void Database::giveBack(const QString &sql, QSqlQuery &query, std::uint64_t generation)
{
    // Finished, so that no result is left open on a connection without MARS.
    query.finish();
    queries_.give(sql, std::move(query), generation);
}

void Database::dropKeptStatements()
{
    nativeStatements_.clear();
    queries_.clear();
}

namespace {

QVariantList storedForms(const SqlDialect &dialect, const QVariantList &params)
{
    QVariantList stored;
    stored.reserve(params.size());
    for (const QVariant &p : params)
        stored << dialect.toStored(p);
    return stored;
}

// Whether a value goes in as NULL: a null text or byte array too, as the server's
// driver and Qt's own SQLite driver bind them, so that both engines store the same row.
bool bindsAsNull(const QVariant &v)
{
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString *>(v.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray *>(v.constData())->isNull();
    default:
        return false;
    }
}

// Binds the values in their stored forms; texts and bytes are bound without a copy,
// so `stored` must outlive the statement's use of them.
void bindStored(sqlite3_stmt *statement, const QVariantList &stored)
{
    for (int i = 0; i < stored.size(); ++i) {
        const QVariant &v = stored[i];
        const int at = i + 1;
        if (bindsAsNull(v)) {
            sqlite3_bind_null(statement, at);
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            sqlite3_bind_int64(statement, at, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            sqlite3_bind_double(statement, at, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray &bytes = *static_cast<const QByteArray *>(v.constData());
            sqlite3_bind_blob(statement, at, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_STATIC);
            break;
        }
        case QMetaType::QString: {
            const QString &text = *static_cast<const QString *>(v.constData());
            sqlite3_bind_text16(statement, at, text.utf16(), static_cast<int>(text.size() * 2), SQLITE_STATIC);
            break;
        }
        default: {
            const QString text = v.toString();
            sqlite3_bind_text16(statement, at, text.utf16(), static_cast<int>(text.size() * 2), SQLITE_TRANSIENT);
            break;
        }
        }
    }
}

} // namespace

Database::Statement Database::prepare(const QString &sql)
{
    return Statement(*this, sql);
}

Database::Statement::Statement(Database &db, QString sql) : db_(&db), sql_(std::move(sql))
{
    if (db.nativeSqlite()) {
        native_ = db.takeNative(sql_, generation_);
        return;
    }
    query_ = db.takeQuery(sql_, generation_);
    holdsQuery_ = true;
}

Database::Statement::Statement(Statement &&other) noexcept
    : db_(other.db_), sql_(std::move(other.sql_)), query_(std::move(other.query_)),
      native_(std::exchange(other.native_, nullptr)), holdsQuery_(std::exchange(other.holdsQuery_, false)),
      generation_(other.generation_)
{
}

Database::Statement::~Statement()
{
    if (native_)
        db_->giveBack(sql_, native_, generation_);
    else if (holdsQuery_)
        db_->giveBack(sql_, query_, generation_);
}

int Database::Statement::exec(const QVariantList &params)
{
    db_->countStatement(sql_);
    if (native_)
        return execNative(params);
    db_->bindAll(query_, params);
    if (!query_.exec())
        db_->fail(query_, sql_);
    return query_.numRowsAffected();
}

qint64 Database::Statement::insertReturningId(const QVariantList &params)
{
    db_->countStatement(sql_);
    qint64 id = 0;
    if (native_) {
        execNative(params, &id);
        return id;
    }
    db_->bindAll(query_, params);
    if (!query_.exec())
        db_->fail(query_, sql_);
    if (query_.next())
        id = query_.value(0).toLongLong();
    query_.finish();
    return id;
}

int Database::Statement::execNative(const QVariantList &params, qint64 *returnedId)
{
    sqlite3_reset(native_);
    // The stored forms must outlive the step: the texts are bound without a copy.
    const QVariantList stored = storedForms(db_->dialect(), params);
    bindStored(native_, stored);
    const int rc = sqlite3_step(native_);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        const QString error = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(native_)));
        sqlite3_reset(native_);
        sqlite3_clear_bindings(native_);
        throw DbError(error, QString::number(rc));
    }
    // The first step of an insert with RETURNING makes the whole change.
    if (returnedId)
        *returnedId = rc == SQLITE_ROW ? sqlite3_column_int64(native_, 0) : 0;
    sqlite3_reset(native_);
    sqlite3_clear_bindings(native_); // the bound texts are about to go away
    return sqlite3_changes(sqlite3_db_handle(native_));
}

Database::Rows Database::read(const QString &sql, const QVariantList &params)
{
    return Rows(*this, sql, params);
}

Database::Rows::Rows(Database &db, const QString &sql, const QVariantList &params) : db_(&db), sql_(sql)
{
    db.countStatement(sql);
    if (db.nativeSqlite())
        native_ = db.takeNative(sql, generation_);
    else
        query_ = db.takeQuery(sql, generation_);
    holdsQuery_ = !native_;
    try {
        run(params);
    } catch (const DbError &) {
        // No destructor runs for a half-made object: the statement goes back from here.
        if (native_)
            db.giveBack(sql_, native_, generation_);
        else
            db.giveBack(sql_, query_, generation_);
        throw;
    }
}

Database::Rows::Rows(Rows &&other) noexcept
    : db_(other.db_), sql_(std::move(other.sql_)), query_(std::move(other.query_)),
      native_(std::exchange(other.native_, nullptr)), holdsQuery_(std::exchange(other.holdsQuery_, false)),
      generation_(other.generation_), stored_(std::move(other.stored_))
{
}

Database::Rows::~Rows()
{
    if (native_)
        db_->giveBack(sql_, native_, generation_);
    else if (holdsQuery_)
        db_->giveBack(sql_, query_, generation_);
}

// Binds the values to the prepared statement and starts it.
void Database::Rows::run(const QVariantList &params)
{
    if (native_) {
        stored_ = storedForms(db_->dialect(), params);
        bindStored(native_, stored_);
        return;
    }
    db_->bindAll(query_, params);
    if (!query_.exec())
        db_->fail(query_, sql_);
}

void Database::Rows::done()
{
    if (native_)
        sqlite3_reset(native_); // also lets go of the file's read lock
    else
        query_.finish();
}

void Database::Rows::rerun(const QVariantList &params)
{
    done();
    db_->countStatement(sql_);
    if (native_)
        sqlite3_clear_bindings(native_); // the stored values are about to go away
    run(params);
}

bool Database::Rows::next()
{
    if (!native_)
        return query_.next();
    const int rc = sqlite3_step(native_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(native_))), QString::number(rc));
    return false;
}

QVariant Database::Rows::value(int col) const
{
    if (!native_)
        return query_.value(col);
    switch (sqlite3_column_type(native_, col)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(native_, col)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(native_, col));
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(native_, col)),
                                   sqlite3_column_bytes(native_, col)));
    default:
        return QVariant(text(col));
    }
}

QString Database::Rows::text(int col) const
{
    if (!native_) {
        const QVariant v = query_.value(col);
        return v.isNull() ? QString() : v.toString();
    }
    // The file keeps texts as UTF-8: Qt's conversion is faster than SQLite's, and saves
    // SQLite's copy in UTF-16.
    const auto *chars = reinterpret_cast<const char *>(sqlite3_column_text(native_, col));
    return chars ? QString::fromUtf8(chars, sqlite3_column_bytes(native_, col)) : QString();
}

QString Database::Rows::text(int col, SharedTexts &texts) const
{
    if (!native_)
        return text(col);
    const auto *chars = reinterpret_cast<const char *>(sqlite3_column_text(native_, col));
    if (!chars)
        return QString();
    const qsizetype bytes = sqlite3_column_bytes(native_, col);
    if (QByteArrayView(chars, bytes) == texts.lastUtf8_)
        return texts.last_;
    // Looked up in place: the raw bytes are neither copied nor converted.
    auto seen = texts.seen_.constFind(QByteArray::fromRawData(chars, bytes));
    if (seen == texts.seen_.cend()) {
        QString text = QString::fromUtf8(chars, bytes);
        if (texts.seen_.size() >= SharedTexts::Limit) {
            // Not kept, but a run of rows with the same text still shares it.
            texts.lastUtf8_.resize(bytes); // its own copy: the room of the last one is reused
            std::memcpy(texts.lastUtf8_.data(), chars, size_t(bytes));
            texts.last_ = text;
            return text;
        }
        seen = texts.seen_.insert(QByteArray(chars, bytes), std::move(text));
    }
    texts.lastUtf8_ = seen.key();
    texts.last_ = seen.value();
    return texts.last_;
}

bool Database::Rows::isNull(int col) const
{
    return native_ ? sqlite3_column_type(native_, col) == SQLITE_NULL : query_.isNull(col);
}

std::optional<double> Database::Rows::number(int col) const
{
    if (native_) {
        switch (sqlite3_column_type(native_, col)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            // An integer column gives its value as exactly as a double holds it.
            return sqlite3_column_double(native_, col);
        case SQLITE_NULL:
            return std::nullopt;
        default:
            break; // a text or blob in a number column: read as the driver reads it
        }
    }
    const QVariant v = value(col);
    bool ok = false;
    const double n = v.toDouble(&ok);
    if (v.isNull() || !ok)
        return std::nullopt;
    return n;
}

Money Database::Rows::money(int col) const
{
    if (native_) {
        std::optional<Money> m;
        switch (sqlite3_column_type(native_, col)) {
        case SQLITE_NULL:
            return Money();
        case SQLITE_INTEGER:
            m = Money::fromStored(std::int64_t(sqlite3_column_int64(native_, col)));
            break;
        case SQLITE_FLOAT:
            m = Money::fromStored(sqlite3_column_double(native_, col));
            break;
        default:
            break;
        }
        if (m)
            return *m;
    }
    // A text, or a value that throws as it reads.
    const QString column =
        native_ ? QString::fromUtf8(sqlite3_column_name(native_, col)) : query_.record().fieldName(col);
    return storedMoney(value(col), column);
}

void Database::execControl(const QString &sql)
{
    QSqlQuery query(QSqlDatabase::database(name_, false));
    if (!query.exec(sql))
        fail(query, sql);
}

void Database::beginUnit()
{
    if (transactionDepth_ == 0) {
        execControl(dialect_->beginTransaction());
        rollbackOnly_ = false;
    }
    ++transactionDepth_;
}

void Database::commitUnit()
{
    if (transactionDepth_ > 1) {
        --transactionDepth_;
        return;
    }
    if (rollbackOnly_)
        throw DbError(QStringLiteral("事务中的一部分操作已失败，整个操作已撤销"));
    execControl(dialect_->commitTransaction());
    --transactionDepth_;
}

void Database::abandonUnit() noexcept
{
    if (--transactionDepth_ > 0) {
        rollbackOnly_ = true;
        return;
    }
    try {
        execControl(dialect_->rollbackTransaction());
    } catch (const DbError &) {
        // The connection is gone; the server discards the open transaction with it.
    }
}
