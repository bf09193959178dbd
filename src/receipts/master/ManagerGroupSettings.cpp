/*
 * Stores groups of receipt managers, their member posts with four rights, and the departments and
 * receipt types a group manages. Names are checked before a transaction and again inside it, so
 * that a clash with a name stored meanwhile is refused in the same words. Members are read through
 * one shared SELECT and one row converter, while both grids share their code and differ in the
 * table and column that tableOf picks. Rights travel as an array whose index order must match the
 * column list throughout.
 */
#include "ManagerGroupSettings.h"

#include "CodeAndName.h"
#include "ColumnSizes.h"
#include "ColumnText.h"
#include "Database.h"
#include "ManagerGroups.h"
#include "ReceiptTypes.h"
#include "Transaction.h"

#include <QSqlQuery>

namespace {

// The order is that of Rights: memberFrom reads by this index, and addMember appends these columns
// to match the values of rightValues. Moving a name here without the others would store a right
// under the wrong column.
const QStringList RightColumns = {QStringLiteral("入库"), QStringLiteral("领用"), QStringLiteral("核销"),
                                  QStringLiteral("凭证审核")};

QString duplicateMessage(const QString &name)
{
    return name + QStringLiteral(" 组名称已经存在，请重新输入新的名称");
}

// A post 出纳 without a holder gives 出纳[], since the brackets are written in either case.
QString nameWithHolder(const ManagerGroupSettings::Post &post)
{
    return post.name + u'[' + post.holder + u']';
}

// An invalid QVariant is bound as NULL, so a post without a holder stores no name. memberFrom
// reads that NULL back as an empty string.
QVariant nullIfEmpty(const QString &s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// The inner join leaves out a member whose post row is gone. Callers append their own WHERE and
// refer to the member table as m; the aliases give memberFrom plain names to read by.
const QString MemberSelect = QStringLiteral(
    "SELECT m.\"ID\" AS \"ID\", m.\"部门\" AS \"部门\", m.\"岗位\" AS \"岗位\", m.\"姓名\" AS \"姓名\","
    " p.\"岗位名称\" AS \"岗位名称\", m.\"入库\" AS \"入库\", m.\"领用\" AS \"领用\", m.\"核销\" AS \"核销\","
    " m.\"凭证审核\" AS \"凭证审核\""
    " FROM \"票据管理人员\" m INNER JOIN \"岗位信息new\" p ON m.\"岗位\" = p.\"岗位代号\"");

ManagerGroupSettings::Member memberFrom(const QSqlQuery &q)
{
    ManagerGroupSettings::Member m;
    m.id = q.value(QStringLiteral("ID")).toInt();
    m.department = ManagerGroups::storedDepartment(q.value(QStringLiteral("部门")).toString());
    m.post = {unpadded(q.value(QStringLiteral("岗位"))), q.value(QStringLiteral("岗位名称")).toString(),
              q.value(QStringLiteral("姓名")).toString()};
    // Any number other than 0 grants the right; NULL converts to 0 and so means not granted.
    for (size_t i = 0; i < m.rights.size(); ++i)
        m.rights[i] = q.value(RightColumns[qsizetype(i)]).toInt() != 0;
    return m;
}

// Rights of true, false, false, true become 1, 0, 0, 1, in the order of RightColumns.
QVariantList rightValues(const ManagerGroupSettings::Rights &rights)
{
    QVariantList out;
    for (bool r : rights)
        out << (r ? 1 : 0);
    return out;
}

// Both names carry their double quotes already, so they can be joined into a statement as they
// stand.
struct GridTable {
    QString table, codeColumn;
};

// The table and column names come from these fixed texts, never from input; codes and IDs are
// bound as parameters.
GridTable tableOf(ManagerGroupSettings::Grid grid)
{
    return grid == ManagerGroupSettings::Grid::Departments
        ? GridTable{QStringLiteral("\"票据管理人管理部门\""), QStringLiteral("\"部门\"")}
        : GridTable{QStringLiteral("\"票据管理人票据类型\""), QStringLiteral("\"票据类型代号\"")};
}

} // namespace

ManagerGroupSettings::ManagerGroupSettings(Database &db) : db_(db) {}

QList<ManagerGroupSettings::Group> ManagerGroupSettings::groups() const
{
    QSqlQuery q = db_.exec(QStringLiteral("SELECT \"管理人ID\", \"名称\" FROM \"票据管理人组\" ORDER BY \"管理人ID\""));
    QList<Group> out;
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString()});
    return out;
}

namespace {

// Whether another group already has the name, read under the write lock of the
// transaction that is about to store it.
bool nameTaken(Database &db, const QString &name, int exceptId)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT \"管理人ID\" FROM \"票据管理人组\"") + db.dialect().updateLockHint()
                              + QStringLiteral(" WHERE ") + db.dialect().sameKey(QStringLiteral("\"名称\"")),
                          {name});
    // The row with exceptId is passed over, so a group being renamed does not count as its own
    // rival. addGroup has no row yet and passes 0.
    while (q.next())
        if (q.value(0).toInt() != exceptId)
            return true;
    return false;
}

// Throws Refused for a name that is empty, too long or listed already.
void checkName(const QString &name, const QStringList &listed)
{
    // Blanks alone count as empty. The checks that need no stored names come first, then the
    // comparison with the names the window lists.
    if (name.trimmed().isEmpty())
        throw Refused({QStringLiteral("请输入组名称")});
    if (auto tooLong = ColumnSizes::tooLong(QStringLiteral("票据管理人组"), QStringLiteral("名称"), name,
                                            QStringLiteral("组名称")))
        throw Refused({*tooLong});
    for (const QString &l : listed)
        if (UniqueKey::same(l, name))
            throw Refused({duplicateMessage(name)});
}

} // namespace

ManagerGroupSettings::Group ManagerGroupSettings::addGroup(const QString &typedName, const QStringList &listed)
{
    // From here on the cleaned name is used: it is the one checked, stored and returned to the
    // window.
    const QString name = UniqueKey::typed(typedName);
    checkName(name, listed);
    // Opened before nameTaken, so that the lock its query asks for lasts until the insert is
    // committed.
    Transaction tx(db_);
    if (nameTaken(db_, name, 0))
        throw Refused({duplicateMessage(name)});
    int id = 0;
    // The unique index has the last word. Its violation becomes the same refusal as a name found
    // by the checks, while other database errors go on unchanged. Either way the commit is not
    // reached.
    try {
        id = db_.scalar(db_.dialect().insertReturningId(QStringLiteral("票据管理人组"), {QStringLiteral("名称")},
                                                        QStringLiteral("管理人ID")),
                        {name})
                 .toInt();
    } catch (const DbError &e) {
        if (e.isUniqueViolation())
            throw Refused({duplicateMessage(name)});
        throw;
    }
    tx.commit();
    return Group{id, name};
}

void ManagerGroupSettings::renameGroup(int id, const QString &typedName, const QStringList &listed)
{
    const QString name = UniqueKey::typed(typedName);
    checkName(name, listed);
    Transaction tx(db_);
    // Passing the group's own ID leaves its present row out of the search.
    if (nameTaken(db_, name, id))
        throw Refused({duplicateMessage(name)});
    try {
        db_.exec(QStringLiteral("UPDATE \"票据管理人组\" SET \"名称\" = ? WHERE \"管理人ID\" = ?"), {name, id});
    } catch (const DbError &e) {
        if (e.isUniqueViolation())
            throw Refused({duplicateMessage(name)});
        throw;
    }
    tx.commit();
}

void ManagerGroupSettings::deleteGroup(int id)
{
    Transaction tx(db_);
    // The count holds the write lock until the deletion ends, so that no book is stocked
    // in for the group meanwhile.
    if (db_.scalar(QStringLiteral("SELECT COUNT(*) FROM \"票据入库单\"") + db_.dialect().updateLockHint()
                       + QStringLiteral(" WHERE \"管理人ID\" = ?"),
                   {id})
            .toInt()
        > 0)
        throw Refused({QStringLiteral("该管理组已有票据本，不能删除")});
    // The group row goes last, after the rows of the other three tables that refer to it by 管理人ID.
    // The names are narrow strings, so they pass through fromUtf8 before they are quoted.
    for (const char *table : {"票据管理人员", "票据管理人管理部门", "票据管理人票据类型", "票据管理人组"})
        db_.exec(QStringLiteral("DELETE FROM ") + SqlDialect::quoted(QString::fromUtf8(table))
                     + QStringLiteral(" WHERE \"管理人ID\" = ?"),
                 {id});
    tx.commit();
}

QList<ManagerGroupSettings::Member> ManagerGroupSettings::members(int groupId) const
{
    // Members with an end date are left out here; member() looks up a single ID without that
    // condition.
    QSqlQuery q = db_.exec(MemberSelect + QStringLiteral(" WHERE m.\"管理人ID\" = ? AND m.\"结束日期\" IS NULL ORDER BY m.\"ID\""),
                           {groupId});
    QList<Member> out;
    while (q.next())
        out << memberFrom(q);
    return out;
}

std::optional<ManagerGroupSettings::Member> ManagerGroupSettings::member(int id) const
{
    // The result is empty when the ID is unknown, and also when the member's post no longer
    // exists, because of the join in MemberSelect.
    QSqlQuery q = db_.exec(MemberSelect + QStringLiteral(" WHERE m.\"ID\" = ?"), {id});
    if (!q.next())
        return std::nullopt;
    return memberFrom(q);
}

QList<ManagerGroupSettings::Post> ManagerGroupSettings::postsOfDepartment(const QString &departmentCode) const
{
    // The left join keeps posts nobody holds; their NULL name is read as an empty holder.
    QSqlQuery q = db_.exec(QStringLiteral("SELECT p.\"岗位代号\", p.\"岗位名称\", e.\"姓名\" FROM \"岗位信息new\" p"
                                          " LEFT JOIN \"员工档案\" e ON p.\"工号\" = e.\"工号\""
                                          " WHERE p.\"职能部门代号\" = ? ORDER BY p.\"岗位代号\""),
                           {departmentCode});
    QList<Post> out;
    while (q.next())
        out.append({unpadded(q.value(0)), q.value(1).toString(), q.value(2).toString()});
    return out;
}

std::optional<Refusal> ManagerGroupSettings::checkMember(const std::optional<Department> &department, const std::optional<Post> &post)
{
    if (!department)
        return Refusal{QStringLiteral("请确定票据管理人所在部门")};
    if (!post)
        return Refusal{QStringLiteral("请确定票据管理人的岗位")};
    return std::nullopt;
}

QString ManagerGroupSettings::postText(const Post &post)
{
    return post.code + u' ' + nameWithHolder(post);
}

// Department 财务科 and post 出纳 without a holder give "财务科 出纳[]". Without a department the line
// starts with the blank.
QString ManagerGroupSettings::listText(const std::optional<Department> &department, const Post &post)
{
    return (department ? department->name : QString()) + u' ' + nameWithHolder(post);
}

int ManagerGroupSettings::addMember(int groupId, const Department &department, const Post &post, const Rights &rights)
{
    // The columns and the values below must keep one order: group, department, post, holder, then
    // the four rights.
    const QString sql = db_.dialect().insertReturningId(
        QStringLiteral("票据管理人员"),
        QStringList{QStringLiteral("管理人ID"), QStringLiteral("部门"), QStringLiteral("岗位"), QStringLiteral("姓名")}
            + RightColumns,
        QStringLiteral("ID"));
    // The department is stored as the text made by ManagerGroups, not as the bare code; memberFrom
    // turns it back through storedDepartment.
    return db_.scalar(sql, QVariantList{groupId, ManagerGroups::departmentText(department), post.code,
                                        nullIfEmpty(post.holder)}
                               + rightValues(rights))
        .toInt();
}

void ManagerGroupSettings::saveMember(int id, const Post &post, const Rights &rights)
{
    // Seven placeholders take the post code, the holder, four rights and the ID, in that order.
    // The rights are spelled out here, so they must follow RightColumns by hand.
    db_.exec(QStringLiteral("UPDATE \"票据管理人员\" SET \"岗位\" = ?, \"姓名\" = ?, \"入库\" = ?, \"领用\" = ?,"
                            " \"核销\" = ?, \"凭证审核\" = ? WHERE \"ID\" = ?"),
             QVariantList{post.code, nullIfEmpty(post.holder)} + rightValues(rights) + QVariantList{id});
}

void ManagerGroupSettings::deleteMember(int id)
{
    db_.exec(QStringLiteral("DELETE FROM \"票据管理人员\" WHERE \"ID\" = ?"), {id});
}

QList<ManagerGroupSettings::GridRow> ManagerGroupSettings::gridRows(Grid grid, int groupId) const
{
    QString sql;
    QVariantList params;
    // Both branches select the row ID, the code and the name in the same positions, so one loop
    // below reads either. Their inner joins leave out rows whose department or receipt type is not
    // found.
    if (grid == Grid::Departments) {
        sql = QStringLiteral("SELECT g.\"ID\", g.\"部门\", d.\"职能部门名称\" FROM \"票据管理人管理部门\" g"
                             " INNER JOIN \"职能部门new\" d ON g.\"部门\" = d.\"职能部门编号\"");
    } else {
        const SqlFragment types =
            ReceiptTypes::ReceiptTypeSql({QStringLiteral("票据类型代号"), QStringLiteral("票据类型")});
        sql = QStringLiteral("SELECT g.\"ID\", g.\"票据类型代号\", \"类型\".\"票据类型\" FROM \"票据管理人票据类型\" g"
                             " INNER JOIN (")
            + types.sql + QStringLiteral(") AS \"类型\" ON g.\"票据类型代号\" = \"类型\".\"票据类型代号\"");
        params = types.params;
    }
    // The receipt-type subquery stands before the WHERE, so its parameters must come before the
    // group ID.
    QSqlQuery q = db_.exec(sql + QStringLiteral(" WHERE g.\"管理人ID\" = ? ORDER BY g.\"ID\""), params + QVariantList{groupId});
    QList<GridRow> out;
    while (q.next()) {
        const QString code = unpadded(q.value(1)), name = q.value(2).toString();
        out.append({q.value(0).toInt(), code, codeAndName(code, name)});
    }
    return out;
}

void ManagerGroupSettings::deleteGridRow(Grid grid, int id)
{
    db_.exec(QStringLiteral("DELETE FROM ") + tableOf(grid).table + QStringLiteral(" WHERE \"ID\" = ?"), {id});
}

bool ManagerGroupSettings::saveGrid(Grid grid, int groupId, const QList<GridRow> &rows)
{
    const GridTable t = tableOf(grid);
    // The grid may have been edited for a long time: make sure the connection still
    // answers before writing.
    if (!db_.reconnect())
        throw DbError(db_.lastError());
    Transaction tx(db_);
    bool wrote = false;
    // For a row with ID 7 and code A, a new row with code B and a new row without a code, this
    // runs one UPDATE and one INSERT, skips the last and returns true.
    for (const GridRow &row : rows) {
        if (row.id) {
            db_.exec(QStringLiteral("UPDATE ") + t.table + QStringLiteral(" SET ") + t.codeColumn
                         + QStringLiteral(" = ? WHERE \"ID\" = ?"),
                     {row.code, *row.id});
        } else if (!row.code.isEmpty()) {
            db_.exec(QStringLiteral("INSERT INTO ") + t.table + QStringLiteral(" (\"管理人ID\", ") + t.codeColumn
                         + QStringLiteral(") VALUES (?, ?)"),
                     {groupId, row.code});
        } else {
            continue;
        }
        // Reached after an UPDATE or an INSERT but not for a skipped row, so the caller knows
        // whether the grid needs reading again.
        wrote = true;
    }
    tx.commit();
    return wrote;
}

QList<ManagerGroupSettings::Pick> ManagerGroupSettings::receiptTypeChoices() const
{
    QList<Pick> out;
    // The code stays apart from the shown text, so the "[定额]" mark never becomes part of what is
    // stored.
    for (const ReceiptTypes::ReceiptType &t : ReceiptTypes::LoadReceiptTypes(
             db_, {QStringLiteral("票据类型代号"), QStringLiteral("票据类型"), QStringLiteral("类别"),
                   QStringLiteral("无票据编号"), QStringLiteral("税控"), QStringLiteral("定额")}))
        out.append({t.code, t.text() + (t.fixedAmount ? QStringLiteral("[定额]") : QString())});
    return out;
}

ManagerGroupSettings::Pick ManagerGroupSettings::departmentPick(const Department &department)
{
    return {department.code, ManagerGroups::departmentText(department)};
}

QString ManagerGroupSettings::deleteGroupQuestion(const QString &groupName)
{
    return QStringLiteral("是否要删除 ") + groupName + QStringLiteral(" 这个组？");
}

QString ManagerGroupSettings::deleteMemberQuestion(const Post &post)
{
    // The post's code and holder are part of the text, which tells apart posts of the same name.
    return QStringLiteral("确认要删除 ") + postText(post) + QStringLiteral(" 这个票据管理人");
}

QString ManagerGroupSettings::deleteRowQuestion(Grid grid, const QString &cellText)
{
    // The receipt-type question has no blank after 确认要删除.
    return grid == Grid::Departments ? QStringLiteral("确认要删除 ") + cellText + QStringLiteral(" 这个部门")
                                     : QStringLiteral("确认要删除") + cellText + QStringLiteral(" 这个票据类型");
}
