/*
 * Reads and writes tax machine records, and refuses a write by throwing before its transaction is
 * committed. Each write checks its input first, then opens a transaction; where the decision
 * depends on stored rows, they are read with the dialect's lock hint before the change. Numbers
 * are trimmed on every path, and lookups of one too long for the column end without a query.
 * Whether a machine is new, enabled or stopped is not stored but follows from its two dates.
 */
#include "TaxMachineRegister.h"

#include "AppInfo.h"
#include "ColumnSizes.h"
#include "ColumnText.h"
#include "Database.h"
#include "Refusal.h"
#include "SqlDialect.h"
#include "Transaction.h"

#include <QSqlQuery>

namespace {

// The inner join drops a machine whose department has no record, so machine() doesn't find it and
// machineNumbers(), which joins the same way, doesn't list it. exists() reads the machine table
// alone and still counts it.
const QString MachineSelect = QStringLiteral(
    "SELECT m.\"税控机编号\", m.\"对应票据类型\", m.\"使用单位\", d.\"职能部门名称\", m.\"税控码\", m.\"税务登记号\","
    " m.\"开户银行\", m.\"银行帐号\", m.\"启用日期\", m.\"终止日期\""
    " FROM \"票据税控机\" m INNER JOIN \"职能部门new\" d ON m.\"使用单位\" = d.\"职能部门编号\"");

// A column name can't be bound as a parameter, so it is put into the statement as text, chosen
// from these two constants.
QString dateColumn(TaxMachineRegister::DateKind kind)
{
    return kind == TaxMachineRegister::DateKind::Enable ? QStringLiteral("\"启用日期\"") : QStringLiteral("\"终止日期\"");
}

// The stored dates of a machine, read under the write lock of the running transaction.
struct StoredDates {
    // A null date means that the day has not been set.
    QDate enable, stop;
};

// The condition is pasted into the SQL, so its placeholders must match the parameters in number
// and order. Call it inside a transaction, as the lock has to last until the caller's write. No
// matching row gives no value, which differs from a row with two null dates.
std::optional<StoredDates> lockedDates(Database &db, const QString &where, const QVariantList &params)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT \"启用日期\", \"终止日期\" FROM \"票据税控机\"") + db.dialect().updateLockHint()
                              + QStringLiteral(" WHERE ") + where,
                          params);
    if (!q.next())
        return std::nullopt;
    StoredDates d{db.dialect().storedDate(q.value(0)), db.dialect().storedDate(q.value(1))};
    // Ends the read before the caller runs its next statement on the same database.
    q.finish();
    return d;
}

// A field as written: trimmed, and an empty text rather than Null (the driver binds a
// null QString as Null).
QString written(const QString &text)
{
    const QString t = text.trimmed();
    return t.isNull() ? QStringLiteral("") : t;
}

// The written values of the editable fields, in the order 对应票据类型, 使用单位, 税控码,
// 税务登记号, 开户银行, 银行帐号.
QVariantList fieldValues(const TaxMachineRegister::Input &in)
{
    // The order must also match the column lists in add() and change(). The department code goes
    // in untrimmed, just as check() tests it.
    return {in.receiptType.trimmed(), in.departmentCode, written(in.taxCode),
            written(in.taxRegistration), written(in.bank), written(in.account)};
}

// Whether a typed machine number can name a stored machine: a longer one than the
// column holds is no machine, without a statement.
bool canBeAMachine(const QString &number)
{
    return ColumnSizes::canMatch(QStringLiteral("票据税控机"), QStringLiteral("税控机编号"), number);
}

} // namespace

// Looks only at which dates are set, not at today. A machine with an enable date next month is
// already Enabled here, while inUseAt() says false until that day begins.
TaxMachineRegister::State TaxMachineRegister::Machine::state() const
{
    if (enableDate.isNull())
        return State::New;
    return stopDate.isNull() ? State::Enabled : State::Stopped;
}

// Both dates count from midnight, the first included and the last excluded. Enabled on 1 March and
// stopped on 10 March, a machine is in use at 23:59 on 9 March but not at 00:00 on 10 March.
bool TaxMachineRegister::Machine::inUseAt(const QDateTime &moment) const
{
    if (enableDate.isNull() || QDateTime(enableDate, QTime(0, 0)) > moment)
        return false;
    return stopDate.isNull() || QDateTime(stopDate, QTime(0, 0)) > moment;
}

TaxMachineRegister::TaxMachineRegister(Database &db) : db_(db) {}

QStringList TaxMachineRegister::machineNumbers(bool withStopped) const
{
    QString sql = QStringLiteral("SELECT m.\"税控机编号\" FROM \"票据税控机\" m"
                                 " INNER JOIN \"职能部门new\" d ON m.\"使用单位\" = d.\"职能部门编号\"");
    // Any stop date excludes the machine, even one still to come.
    if (!withStopped)
        sql += QStringLiteral(" WHERE m.\"终止日期\" IS NULL");
    // Sorting by length first puts plain numbers in numeric order: 9, 10, 100 rather than 10, 100,
    // 9.
    sql += QStringLiteral(" ORDER BY ") + db_.dialect().textLength(QStringLiteral("m.\"税控机编号\""))
        + QStringLiteral(", m.\"税控机编号\"");
    QSqlQuery q = db_.exec(sql);
    QStringList out;
    while (q.next())
        out << unpadded(q.value(0));
    return out;
}

std::optional<TaxMachineRegister::Machine> TaxMachineRegister::machine(const QString &number) const
{
    if (!canBeAMachine(number.trimmed()))
        return std::nullopt;
    QSqlQuery q = db_.exec(MachineSelect + QStringLiteral(" WHERE m.\"税控机编号\" = ?"), {number.trimmed()});
    if (!q.next())
        return std::nullopt;
    Machine m;
    m.number = unpadded(q.value(QStringLiteral("税控机编号")));
    m.receiptType = unpadded(q.value(QStringLiteral("对应票据类型")));
    m.departmentCode = unpadded(q.value(QStringLiteral("使用单位")));
    m.departmentName = q.value(QStringLiteral("职能部门名称")).toString();
    m.taxCode = q.value(QStringLiteral("税控码")).toString();
    m.taxRegistration = q.value(QStringLiteral("税务登记号")).toString();
    m.bank = q.value(QStringLiteral("开户银行")).toString();
    m.account = q.value(QStringLiteral("银行帐号")).toString();
    m.enableDate = db_.dialect().storedDate(q.value(QStringLiteral("启用日期")));
    m.stopDate = db_.dialect().storedDate(q.value(QStringLiteral("终止日期")));
    q.finish();
    return m;
}

bool TaxMachineRegister::exists(const QString &number) const
{
    if (!canBeAMachine(number.trimmed()))
        return false;
    return db_.scalar(QStringLiteral("SELECT COUNT(*) FROM \"票据税控机\" WHERE \"税控机编号\" = ?"), {number.trimmed()})
               .toInt()
        > 0;
}

// Tests the input alone, without looking for the machine in the database, and reports the first
// problem found. add() and change() both run it before they open a transaction.
std::optional<Refusal> TaxMachineRegister::check(const Input &in)
{
    if (in.number.trimmed().isEmpty())
        return refusal(QStringLiteral("税控机编号不能为空，请输入税控机编号！"));
    if (in.departmentCode.isEmpty())
        return refusal(QStringLiteral("请选择税控机对应部门！"));
    if (in.receiptType.trimmed().isEmpty())
        return refusal(QStringLiteral("请选择对应票据类型！"));
    // Lengths are taken from the values as they will be written, so spaces at either end don't
    // count against the limit.
    const std::optional<QString> tooLong = ColumnSizes::firstTooLong(
        QStringLiteral("票据税控机"),
        {{QStringLiteral("税控机编号"), in.number.trimmed(), QStringLiteral("税控机编号")},
         {QStringLiteral("税控码"), written(in.taxCode), QStringLiteral("税控码")},
         {QStringLiteral("税务登记号"), written(in.taxRegistration), QStringLiteral("税务登记号")},
         {QStringLiteral("开户银行"), written(in.bank), QStringLiteral("开户银行")},
         {QStringLiteral("银行帐号"), written(in.account), QStringLiteral("银行帐号")}});
    if (tooLong)
        return refusal(*tooLong);
    return std::nullopt;
}

void TaxMachineRegister::add(const Input &in)
{
    if (auto refused = check(in))
        throw Refused(*refused);
    const QString number = in.number.trimmed();
    Transaction tx(db_);
    // Looks for the number inside the transaction that inserts it, which gives the usual duplicate
    // its own message without relying on a database error.
    if (db_.scalar(QStringLiteral("SELECT COUNT(*) FROM \"票据税控机\"") + db_.dialect().updateLockHint()
                       + QStringLiteral(" WHERE ") + db_.dialect().sameKey(QStringLiteral("\"税控机编号\"")),
                   {number})
            .toInt()
        > 0)
        throw Refused(refusal(duplicateMessage()));
    try {
        // The number comes first here, ahead of the shared field values. The two dates are left
        // out, since setDate() writes them.
        db_.exec(QStringLiteral("INSERT INTO \"票据税控机\" (\"税控机编号\", \"对应票据类型\", \"使用单位\", \"税控码\","
                                " \"税务登记号\", \"开户银行\", \"银行帐号\") VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 QVariantList{number} + fieldValues(in));
    } catch (const DbError &e) {
        // Another session may still insert the same number after the count. The unique key then
        // reports it, and the user gets the same message; other database errors pass on unchanged.
        if (e.isUniqueViolation())
            throw Refused(refusal(duplicateMessage()));
        throw;
    }
    tx.commit();
}

void TaxMachineRegister::change(const Input &in)
{
    if (auto refused = check(in))
        throw Refused(*refused);
    const QString number = in.number.trimmed();
    // In a transaction: a server without the unique key may hold the number twice, and
    // a change of any other count than one row is not made.
    Transaction tx(db_);
    // The number is bound last, because its placeholder stands in the WHERE clause after the six
    // fields.
    const int changed = db_.change(QStringLiteral("UPDATE \"票据税控机\" SET \"对应票据类型\" = ?, \"使用单位\" = ?, \"税控码\" = ?,"
                                                  " \"税务登记号\" = ?, \"开户银行\" = ?, \"银行帐号\" = ? WHERE \"税控机编号\" = ?"),
                                   fieldValues(in) + QVariantList{number});
    if (changed != 1)
        throw Refused(refusal(notFoundMessage(number)));
    tx.commit();
}

void TaxMachineRegister::setDate(DateKind kind, const QString &number, const QString &departmentCode,
                                 const QDate &date)
{
    // Checked before the transaction opens, so an unusable day takes no lock.
    refuseUnstorableDay(date, kind == DateKind::Enable ? QStringLiteral("启用日期") : QStringLiteral("停用日期"));
    const QString n = number.trimmed();
    Transaction tx(db_);
    std::optional<StoredDates> stored;
    // A number too long for the column leaves this empty and ends in the same refusal as a missing
    // row. The same happens when the machine is saved under department 12 but 15 is passed.
    if (canBeAMachine(n))
        stored = lockedDates(db_, QStringLiteral("\"税控机编号\" = ? AND \"使用单位\" = ?"), {n, departmentCode});
    // The department shown must be the one saved (or the machine was never saved).
    if (!stored)
        throw Refused(refusal(QStringLiteral("当前税控机的使用部门尚未保存，请先保存后再设置日期！")));
    // The new date is laid over the stored pair first, so that the order check below sees both
    // dates as they would be after the write.
    if (kind == DateKind::Enable) {
        stored->enable = date;
    } else {
        if (stored->enable.isNull())
            throw Refused(refusal(QStringLiteral("税控机尚未启用，不能设置停用日期！")));
        stored->stop = date;
    }
    // This catches a change from either side. With a stored stop of 10 March, moving the enable
    // date to 12 March is refused, while 10 March itself passes because equal days are allowed.
    if (!stored->stop.isNull() && stored->stop < stored->enable)
        throw Refused(refusal(QStringLiteral("停用日期不能早于启用日期！")));
    // Only the chosen column is written; the other date was read just for the comparison.
    db_.exec(QStringLiteral("UPDATE \"票据税控机\" SET ") + dateColumn(kind)
                 + QStringLiteral(" = ? WHERE \"税控机编号\" = ? AND \"使用单位\" = ?"),
             {date, n, departmentCode});
    tx.commit();
}

// The caller supplies the current moment, which decides whether the machine is in use. Refusals
// come in a fixed order: blank number, unknown machine, machine in use, then books bound to it.
void TaxMachineRegister::remove(const QString &number, const QDateTime &now)
{
    if (auto refused = checkDelete(number))
        throw Refused(*refused);
    const QString n = number.trimmed();
    if (!canBeAMachine(n))
        throw Refused(refusal(notFoundMessage(n)));
    Transaction tx(db_);
    const std::optional<StoredDates> stored = lockedDates(db_, QStringLiteral("\"税控机编号\" = ?"), {n});
    if (!stored)
        throw Refused(refusal(notFoundMessage(n)));
    // inUseAt() reads nothing but the two dates, so the other fields can stay empty. A machine
    // with a stop date of today has passed midnight and is no longer in use.
    Machine m;
    m.enableDate = stored->enable;
    m.stopDate = stored->stop;
    if (m.inUseAt(now))
        throw Refused(refusal(inUseMessage(n)));
    // Under the write lock too, so that no book is bound to the machine meanwhile.
    if (db_.scalar(QStringLiteral("SELECT COUNT(*) FROM \"票据入库单\"") + db_.dialect().updateLockHint()
                       + QStringLiteral(" WHERE ") + db_.dialect().sameKey(QStringLiteral("\"税控机编号\"")),
                   {n})
            .toInt()
        > 0)
        throw Refused(refusal(boundToBooksMessage(n)));
    db_.exec(QStringLiteral("DELETE FROM \"票据税控机\" WHERE \"税控机编号\" = ?"), {n});
    tx.commit();
}

QString TaxMachineRegister::changeQuestion()
{
    return QStringLiteral("确定要修改当前税控机信息吗？");
}

QString TaxMachineRegister::deleteQuestion()
{
    return QStringLiteral("确定要删除该税控机吗？正在使用的税控机不能删除！");
}

// Covers only a blank number. Whether the machine exists, is in use or has books is decided in
// remove(), where the rows are read under the lock.
std::optional<Refusal> TaxMachineRegister::checkDelete(const QString &number)
{
    if (number.trimmed().isEmpty())
        return refusal(QStringLiteral("请选择要删除的税控机编号！"));
    return std::nullopt;
}

// Gives every refusal built in this class the same title and icon, so callers vary only the text.
Refusal TaxMachineRegister::refusal(const QString &message)
{
    return {.message = message, .title = AppInfo::fileName(), .icon = Prompt::Icon::Information};
}

// Shared by both ways add() can meet a duplicate, the count and the unique key.
QString TaxMachineRegister::duplicateMessage()
{
    return QStringLiteral("已存在相同编号的税控机，请重新设置！");
}

QString TaxMachineRegister::deletedMessage(const QString &number)
{
    return QStringLiteral("编号为 '") + number.trimmed() + QStringLiteral("'的税控机已经删除！");
}

// Trims the number itself, so the quoted text has no outer spaces even if the caller passes it as
// typed.
QString TaxMachineRegister::notFoundMessage(const QString &number)
{
    return QStringLiteral("编号为 '") + number.trimmed() + QStringLiteral("'的税控机不存在！");
}

QString TaxMachineRegister::boundToBooksMessage(const QString &number)
{
    return QStringLiteral("编号为 '") + number.trimmed() + QStringLiteral("'的税控机已有票据本使用，不能删除！");
}

QString TaxMachineRegister::inUseMessage(const QString &number)
{
    return QStringLiteral("编号为 '") + number.trimmed() + QStringLiteral("'的税控机正在使用，不能删除！");
}
