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

Database::Database(ConnectionTarget target, StatementPath path)
    : target_(std::move(target)),
      dialect_(target_.engine == ConnectionTarget::Engine::Sqlite ? &SqlDialect::sqlite() : &SqlDialect::sqlServer()),
      path_(path), name_(nextConnectionName())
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

namespace {

std::function<void(Database &)> &everyOpen()
{
    static std::function<void(Database &)> opened;
    return opened;
}

} // namespace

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
    if (sqlite3 *handle = sqliteHandle())
        sqlite3_limit(handle, SQLITE_LIMIT_VARIABLE_NUMBER, SqlDialect::MaxBoundValues);
    try {
        startSession();
        if (creating)
            Schema::create(*this);
        else if (target_.engine == ConnectionTarget::Engine::Sqlite)
            Schema::upgrade(*this);
    } catch (const DbError &e) {
        lastError_ = e.message();
        db.close();
        // A half-made file would pass for a database next time: leave none behind.
        if (creating)
            QFile::remove(target_.file);
        return false;
    }
    if (everyOpen())
        everyOpen()(*this);
    return true;
}

// Run as plain batches, not prepared: a SET inside a prepared call on the server would
// last only to the end of that call.
void Database::startSession()
{
    for (const QString &sql : dialect_->sessionSetUp(target_.cacheMB))
        execControl(sql);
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

void Database::watchStatementsForTest(StatementWatch watch)
{
    watch_ = std::move(watch);
}

void Database::onEveryOpenForTest(std::function<void(Database &)> opened)
{
    everyOpen() = std::move(opened);
}

void Database::countStatement(const QString &sql, const CallSite &from)
{
    if (watch_.observe)
        watch_.observe(sql, from);
    if (statementLog_)
        statementLog_->append(sql);
    if (failAt_ > 0 && --failAt_ == 0)
        throw DbError(QStringLiteral("测试注入的语句失败: ") + sql.left(60));
}

void Database::bindAll(QSqlQuery &query, const QVariantList &params) const
{
    for (int i = 0; i < params.size(); ++i)
        query.bindValue(i, dialect_->toStored(params[i]));
}

void Database::execute(QSqlQuery &query, const QString &sql, const QVariantList &params)
{
    bindAll(query, params);
    if (!query.exec())
        fail(query, sql);
}

void Database::fail(const QSqlQuery &query, const QString &context) const
{
    const QSqlError e = query.lastError();
    QString text = redactPasswords(errorText(e));
    if (text.isEmpty())
        text = context;
    throw DbError(text, e.nativeErrorCode());
}

QSqlQuery Database::exec(const QString &sql, const QVariantList &params, CallSite from)
{
    countStatement(sql, from);
    QSqlQuery query(QSqlDatabase::database(name_, false));
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        fail(query, sql);
    execute(query, sql, params);
    return query;
}

int Database::change(const QString &sql, const QVariantList &params, CallSite from)
{
    return changedRows(exec(sql, params, from).numRowsAffected());
}

QVariant Database::scalar(const QString &sql, const QVariantList &params, CallSite from)
{
    countStatement(sql, from);
    std::uint64_t generation = 0;
    QSqlQuery query = takeQuery(sql, generation);
    const auto finished = qScopeGuard([&] { giveBack(sql, query, generation); });
    execute(query, sql, params);
    if (query.next())
        return query.value(0);
    // A row that failed to come is a failure, not the end of the rows.
    if (query.lastError().isValid())
        fail(query, sql);
    return QVariant();
}

sqlite3 *Database::sqliteHandle() const
{
    const QVariant handle = QSqlDatabase::database(name_, false).driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3 *const *>(handle.constData());
    return nullptr;
}

sqlite3 *Database::nativeSqlite() const
{
    return path_ == StatementPath::Native ? sqliteHandle() : nullptr;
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

Database::Taken::Taken(Database &database, const QString &text, CallSite origin)
    : db(&database), sql(text), from(origin)
{
    if (db->nativeSqlite()) {
        native = db->takeNative(sql, generation_);
        return;
    }
    query = db->takeQuery(sql, generation_);
    holdsQuery_ = true;
}

Database::Taken::Taken(Taken &&other) noexcept
    : db(other.db), sql(std::move(other.sql)), from(other.from), query(std::move(other.query)),
      native(std::exchange(other.native, nullptr)), holdsQuery_(std::exchange(other.holdsQuery_, false)),
      generation_(other.generation_), stored_(std::move(other.stored_))
{
}

Database::Taken::~Taken()
{
    if (native)
        db->giveBack(sql, native, generation_);
    else if (holdsQuery_)
        db->giveBack(sql, query, generation_);
}

void Database::Taken::start(const QVariantList &params)
{
    db->countStatement(sql, from);
    if (!native) {
        db->execute(query, sql, params);
        return;
    }
    sqlite3_reset(native);
    sqlite3_clear_bindings(native); // the values bound before are about to go away
    stored_ = storedForms(db->dialect(), params);
    bindStored(native, stored_);
}

bool Database::Taken::next()
{
    if (!native) {
        if (query.next())
            return true;
        // The driver ends the rows on a failed fetch too: only its error tells them apart.
        if (query.lastError().isValid())
            db->fail(query, sql);
        return false;
    }
    const int rc = sqlite3_step(native);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE) {
        const QString error = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(native)));
        sqlite3_reset(native);
        throw DbError(error, QString::number(rc));
    }
    return false;
}

int Database::Taken::changes() const
{
    return db->changedRows(native ? sqlite3_changes(sqlite3_db_handle(native)) : query.numRowsAffected());
}

void Database::Taken::finish()
{
    if (native)
        sqlite3_reset(native); // also lets go of the file's read lock
    else
        query.finish();
}

Database::Statement Database::prepare(const QString &sql, CallSite from)
{
    return Statement(*this, sql, from);
}

int Database::Statement::exec(const QVariantList &params)
{
    taken_.start(params);
    if (taken_.native)
        taken_.next(); // the one step of a write makes its change
    const int changed = taken_.changes();
    taken_.finish();
    return changed;
}

qint64 Database::Statement::insertReturningId(const QVariantList &params)
{
    taken_.start(params);
    // The first step of an insert with RETURNING makes the whole change.
    qint64 id = 0;
    if (taken_.next())
        id = taken_.native ? sqlite3_column_int64(taken_.native, 0) : taken_.query.value(0).toLongLong();
    taken_.finish();
    return id;
}

Database::Rows Database::read(const QString &sql, const QVariantList &params, CallSite from)
{
    return Rows(*this, sql, params, from);
}

Database::Rows::Rows(Database &db, const QString &sql, const QVariantList &params, CallSite from)
    : taken_(db, sql, from)
{
    taken_.start(params);
}

void Database::Rows::done()
{
    taken_.finish();
}

void Database::Rows::rerun(const QVariantList &params)
{
    taken_.finish();
    taken_.start(params);
}

bool Database::Rows::next()
{
    return taken_.next();
}

QVariant Database::Rows::value(int col) const
{
    if (!taken_.native)
        return taken_.query.value(col);
    switch (sqlite3_column_type(taken_.native, col)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(taken_.native, col)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(taken_.native, col));
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(taken_.native, col)),
                                   sqlite3_column_bytes(taken_.native, col)));
    default:
        return QVariant(text(col));
    }
}

QString Database::Rows::text(int col) const
{
    if (!taken_.native) {
        const QVariant v = taken_.query.value(col);
        return v.isNull() ? QString() : v.toString();
    }
    // The file keeps texts as UTF-8: Qt's conversion is faster than SQLite's, and saves
    // SQLite's copy in UTF-16.
    const auto *chars = reinterpret_cast<const char *>(sqlite3_column_text(taken_.native, col));
    return chars ? QString::fromUtf8(chars, sqlite3_column_bytes(taken_.native, col)) : QString();
}

QString Database::Rows::text(int col, SharedTexts &texts) const
{
    if (!taken_.native) {
        const QString read = text(col);
        if (read.isNull())
            return read;
        if (texts.last_ && read == *texts.last_)
            return *texts.last_;
        auto seen = texts.converted_.constFind(read);
        if (seen == texts.converted_.cend()) {
            if (texts.converted_.size() >= SharedTexts::Limit) {
                // Not kept, but a run of rows with the same text still shares it.
                texts.unkept_ = read;
                texts.last_ = &texts.unkept_;
                return read;
            }
            seen = texts.converted_.insert(read);
        }
        texts.last_ = &*seen;
        return *seen;
    }
    const auto *chars = reinterpret_cast<const char *>(sqlite3_column_text(taken_.native, col));
    if (!chars)
        return QString();
    const qsizetype bytes = sqlite3_column_bytes(taken_.native, col);
    // No text is the last one until one was read: a first empty text is not taken for it.
    if (texts.lastUtf8_ && QByteArrayView(chars, bytes) == *texts.lastUtf8_)
        return *texts.last_;
    // Looked up in place: the raw bytes are neither copied nor converted.
    auto seen = texts.seen_.constFind(QByteArray::fromRawData(chars, bytes));
    if (seen == texts.seen_.cend()) {
        QString text = QString::fromUtf8(chars, bytes);
        if (texts.seen_.size() >= SharedTexts::Limit) {
            // Not kept, but a run of rows with the same text still shares it.
            texts.unkeptUtf8_.resize(bytes); // its own copy: the room of the last one is reused
            std::memcpy(texts.unkeptUtf8_.data(), chars, size_t(bytes));
            texts.unkept_ = text;
            texts.lastUtf8_ = &texts.unkeptUtf8_;
            texts.last_ = &texts.unkept_;
            return text;
        }
        // An insertion can move the texts kept: the pointers are set after it.
        seen = texts.seen_.insert(QByteArray(chars, bytes), std::move(text));
    }
    texts.lastUtf8_ = &seen.key();
    texts.last_ = &seen.value();
    return *texts.last_;
}

bool Database::Rows::isNull(int col) const
{
    return taken_.native ? sqlite3_column_type(taken_.native, col) == SQLITE_NULL : taken_.query.isNull(col);
}

std::optional<double> Database::Rows::number(int col) const
{
    if (taken_.native) {
        switch (sqlite3_column_type(taken_.native, col)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            // An integer column gives its value as exactly as a double holds it.
            return sqlite3_column_double(taken_.native, col);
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
    if (taken_.native) {
        std::optional<Money> m;
        switch (sqlite3_column_type(taken_.native, col)) {
        case SQLITE_NULL:
            return Money();
        case SQLITE_INTEGER:
            m = Money::fromStored(std::int64_t(sqlite3_column_int64(taken_.native, col)));
            break;
        case SQLITE_FLOAT:
            m = Money::fromStored(sqlite3_column_double(taken_.native, col));
            break;
        default:
            break;
        }
        if (m)
            return *m;
    }
    // A text, or a value that throws as it reads.
    return storedMoney(value(col), [&] {
        return taken_.native ? QString::fromUtf8(sqlite3_column_name(taken_.native, col))
                             : taken_.query.record().fieldName(col);
    });
}

void Database::execControl(const QString &sql)
{
    if (statementLog_)
        statementLog_->append(sql);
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
