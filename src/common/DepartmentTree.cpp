/*
 * Loads departments with their parents, arranges them as a forest and shows that in a tree widget.
 * The data passes through three forms: flat rows from a query chosen by rule, nested nodes, then
 * widget items carrying key and name as item data. The same rule must go to load and build,
 * because it decides both which rows come and what happens to rows without a listed parent. Row
 * order from the query becomes the order of siblings on screen.
 */
#include "DepartmentTree.h"

#include "ColumnText.h"
#include "Database.h"

#include <QApplication>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QStyle>
#include <QTreeWidget>

namespace DepartmentTree {

namespace {

// Each clause begins with a blank and uses the alias d, as it is appended straight to the text
// from ruleQuery.
QString orderClause(const Database &db, Order order)
{
    switch (order) {
    case Order::BySerial: return QStringLiteral(" ORDER BY d.\"序号\"");
    case Order::ByCode: return QStringLiteral(" ORDER BY d.\"职能部门编号\"");
    case Order::ByDisplayPosition: return QStringLiteral(" ORDER BY d.\"显示协调位置\"");
    // Sorting by length first puts shorter codes ahead: 9, 10, 100, where plain text order would
    // give 10, 100, 9.
    case Order::ByCodeLength:
        return QStringLiteral(" ORDER BY ") + db.dialect().textLength(QStringLiteral("d.\"职能部门编号\""))
            + QStringLiteral(", d.\"职能部门编号\"");
    }
    return {};
}

// All variants return code, name and parent code in that order, since load reads by position, and
// end in their WHERE clause so that a sort can follow.
QString ruleQuery(RowRule rule)
{
    switch (rule) {
    // The inner query finds each department's latest start date and the join picks the parent row
    // of that date: with parents from 2010 and 2018, the one from 2018 counts. A department
    // without a parent row stays, with a null parent.
    case RowRule::LatestParent:
        return QStringLiteral(
            "SELECT d.\"职能部门编号\", d.\"职能部门名称\", t2.\"上级部门编号\" FROM \"职能部门new\" d LEFT JOIN"
            " (SELECT p.\"职能部门编号\", p.\"上级部门编号\" FROM \"上级部门new\" p,"
            " (SELECT \"职能部门编号\", MAX(\"起始日期\") AS \"设置日期\" FROM \"上级部门new\" GROUP BY \"职能部门编号\") t1"
            " WHERE p.\"职能部门编号\" = t1.\"职能部门编号\" AND p.\"起始日期\" = t1.\"设置日期\") t2"
            " ON d.\"职能部门编号\" = t2.\"职能部门编号\" WHERE d.\"终止日期\" IS NULL");
    // Start dates are inclusive and end dates exclusive, so something ending today is already
    // gone. The conditions on p also drop departments without a parent row, because a comparison
    // with null is not true.
    case RowRule::ValidToday:
        return QStringLiteral(
            "SELECT d.\"职能部门编号\", d.\"职能部门名称\", p.\"上级部门编号\""
            " FROM \"职能部门new\" d LEFT JOIN \"上级部门new\" p ON d.\"职能部门编号\" = p.\"职能部门编号\""
            " WHERE d.\"起始日期\" <= ? AND (d.\"终止日期\" IS NULL OR d.\"终止日期\" > ?)"
            " AND p.\"起始日期\" <= ? AND (p.\"终止日期\" IS NULL OR p.\"终止日期\" > ?)");
    // A department without a parent row passes, since its joined end date is null, and becomes a
    // root.
    case RowRule::OpenParent:
        return QStringLiteral(
            "SELECT d.\"职能部门编号\", d.\"职能部门名称\", p.\"上级部门编号\""
            " FROM \"职能部门new\" d LEFT JOIN \"上级部门new\" p ON d.\"职能部门编号\" = p.\"职能部门编号\""
            " WHERE d.\"终止日期\" IS NULL AND p.\"终止日期\" IS NULL");
    }
    return {};
}

// The rows are held by reference and must outlive the builder. The placed set is shared by all
// calls of node, so a code appears once in the whole forest.
struct Builder {
    const QList<Row> &rows;
    QHash<QString, QList<qsizetype>> childrenOf; // parent code -> row indexes, in row order
    QSet<QString> placed;

    Node node(qsizetype i)
    {
        Node n{rows[i].code, rows[i].name, {}};
        // The code is marked before its children are visited; with A under B and B under A, the
        // recursion would otherwise never end.
        placed.insert(n.code);
        for (qsizetype c : childrenOf.value(n.code))
            if (!placed.contains(rows[c].code))
                n.children << node(c);
        return n;
    }
};

} // namespace

QList<Row> load(Database &db, RowRule rule, Order order)
{
    QVariantList params;
    if (rule == RowRule::ValidToday) {
        // Midnight is used so that a start date stored as today at 00:00 compares as already
        // begun. The value fills all four placeholders.
        const QDateTime today(QDate::currentDate(), QTime(0, 0));
        params = {today, today, today, today};
    }
    QSqlQuery q = db.exec(ruleQuery(rule) + orderClause(db, order), params);
    QList<Row> rows;
    // Codes and parent codes are both stripped of padding, because build matches them as exact
    // hash keys.
    while (q.next())
        rows.append({unpadded(q.value(0)), q.value(1).toString(), unpadded(q.value(2))});
    return rows;
}

QList<Node> build(const QList<Row> &rows, RowRule rule)
{
    QSet<QString> codes;
    for (const Row &r : rows)
        codes.insert(r.code);
    Builder b{rows, {}, {}};
    QList<qsizetype> roots;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Row &r = rows[i];
        // With rows A (no parent), B (parent A) and C (parent X, not listed), B goes under A. C
        // becomes a root under ValidToday; under the other rules it is filed below X, is never
        // reached and so is left out.
        const bool orphan = !r.parentCode.isEmpty() && !codes.contains(r.parentCode);
        if (r.parentCode.isEmpty() || (orphan && rule == RowRule::ValidToday))
            roots << i;
        else
            b.childrenOf[r.parentCode] << i;
    }
    // A code that occurs in several root rows is placed by the first and skipped afterwards.
    QList<Node> forest;
    for (qsizetype i : roots)
        if (!b.placed.contains(rows[i].code))
            forest << b.node(i);
    if (rule == RowRule::ValidToday) {
        // Departments caught in a cycle of parents have no root above them: show them
        // at the top rather than lose them.
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (!b.placed.contains(rows[i].code))
                forest << b.node(i);
    }
    return forest;
}

namespace {

// The name a node shows: the options may drop the line breaks of the stored name.
QString shownName(const QString &name, const Options &o)
{
    return o.removeLineBreaks ? QString(name).remove(QStringLiteral("\r\n")) : name;
}

void addNodes(QTreeWidgetItem *parent, QTreeWidget *tree, const QList<Node> &nodes, const Options &o, bool top)
{
    const QIcon pictures[2] = {QApplication::style()->standardIcon(QStyle::SP_DirIcon),
                               QApplication::style()->standardIcon(QStyle::SP_FileIcon)};
    for (const Node &n : nodes) {
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        // The name as shown is the department's name for the window (a tree that takes
        // line breaks out hands the name on without them).
        const QString name = shownName(n.name, o);
        item->setText(0, codeAndName(n.code, name));
        // The key is one prefix character followed by the code; picked relies on that length when
        // it cuts the prefix off.
        item->setData(0, KeyRole, QString(o.keyPrefix) + n.code);
        item->setData(0, ItemRole::Name, name);
        // Top-level departments get the folder picture whatever the options say; lower ones get
        // the file picture only when subDepartmentPicture is 2.
        item->setIcon(0, pictures[top || o.subDepartmentPicture != 2 ? 0 : 1]);
        addNodes(item, tree, n.children, o, false);
    }
}

} // namespace

std::optional<Picked> FillDepartmentTree(QTreeWidget *tree, Database &db, const Options &options)
{
    // Loading comes before the tree is touched, so a database error thrown here leaves the old
    // contents in place.
    const QList<Row> rows = load(db, options.rule, options.order);
    tree->setUpdatesEnabled(false);
    tree->clear();
    addNodes(nullptr, tree, build(rows, options.rule), options, true);
    tree->setUpdatesEnabled(true);
    QTreeWidgetItem *first = tree->topLevelItem(0);
    // A single root without children is left as it is, since expanding it would show nothing.
    if (first && options.expandFirst && (tree->topLevelItemCount() > 1 || first->childCount() > 0))
        first->setExpanded(true);
    // An empty tree, or options that ask for no selection, gives no pick.
    if (!first || !options.selectFirst)
        return std::nullopt;
    // Setting the current item emits the tree's selection signals, so connected slots run before
    // this function returns.
    tree->setCurrentItem(first);
    return picked(first);
}

// Each department becomes a top-level node without children. Nothing is selected or expanded, and
// apart from the prefix the default options apply.
void FillFlatTree(QTreeWidget *tree, const QList<Picked> &departments, QChar keyPrefix)
{
    QList<Node> nodes;
    for (const Picked &d : departments)
        nodes.append({d.code, d.name, {}});
    Options options;
    options.keyPrefix = keyPrefix;
    tree->setUpdatesEnabled(false);
    tree->clear();
    addNodes(nullptr, tree, nodes, options, true);
    tree->setUpdatesEnabled(true);
}

// The node must not be null. The first character of the key is dropped: K0102 gives the code 0102.
Picked picked(const QTreeWidgetItem *node)
{
    return {node->data(0, KeyRole).toString().mid(1), node->data(0, ItemRole::Name).toString()};
}

// Only the top level is searched, so a code deeper in the tree gives null, as does an unknown one.
QTreeWidgetItem *topLevelNode(const QTreeWidget *tree, const QString &code)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (picked(tree->topLevelItem(i)).code == code)
            return tree->topLevelItem(i);
    return nullptr;
}

} // namespace DepartmentTree
