#pragma once

#include "CodeAndName.h"
#include "ItemRoles.h"

#include <QList>
#include <QString>

#include <optional>

class Database;
class QTreeWidget;
class QTreeWidgetItem;

// The company's departments as a tree, each under its parent, for the windows that let
// the user pick or tick departments.
namespace DepartmentTree {

// Which rows make the tree.
enum class RowRule {
    LatestParent, // live departments, under the parent row with the latest start date
    ValidToday,   // departments and parent rows valid today; a department without a
                  // node for its parent stays at the top level
    OpenParent,   // live departments under their open parent rows
};

enum class Order { BySerial, ByCode, ByDisplayPosition, ByCodeLength };

struct Options {
    RowRule rule = RowRule::LatestParent;
    Order order = Order::ByCode;
    QChar keyPrefix = u'$';
    int subDepartmentPicture = 1;  // 1 or 2; top-level nodes always show picture 1
    bool removeLineBreaks = false; // CR LF pairs dropped from names
    bool selectFirst = false;
    bool expandFirst = false;      // when the tree holds at least two nodes
};

// One department as the query returns it.
struct Row {
    QString code, name, parentCode; // parentCode empty for a top-level department
};

// A node of the built tree.
struct Node {
    QString code, name;
    QList<Node> children;
    QString text() const { return codeAndName(code, name); }
};

// A picked department.
struct Picked {
    QString code, name;
    bool operator==(const Picked &) const = default;
};

// The rows of a rule, in the given order.
QList<Row> load(Database &db, RowRule rule, Order order);

// The forest built from the rows in one pass: children in row order, depth first. A
// department that comes twice keeps its first place; one whose parent has no node is
// dropped with everything below it, or, under the valid-today rule, placed at the top.
QList<Node> build(const QList<Row> &rows, RowRule rule);

// Loads and shows the tree: node key is the prefix and the code, node text the code,
// a blank and the name (without its line breaks when the options say so); that name
// travels in ItemRole::Name. Returns the first node's department when asked to
// select it.
std::optional<Picked> FillDepartmentTree(QTreeWidget *tree, Database &db, const Options &options);

// Shows departments as a flat list of top-level nodes, in the given order, with the
// key, text and picture of FillDepartmentTree.
void FillFlatTree(QTreeWidget *tree, const QList<Picked> &departments, QChar keyPrefix = u'$');

// The department of a node that FillDepartmentTree or FillFlatTree made: the code from
// its key without the prefix, the name as the tree shows it (blanks kept), never read
// back from the node's text.
Picked picked(const QTreeWidgetItem *node);
// The top-level node of the department with the code, none when the tree lacks it.
QTreeWidgetItem *topLevelNode(const QTreeWidget *tree, const QString &code);

// The item data role holding a node's key.
constexpr int KeyRole = ItemRole::Key;

} // namespace DepartmentTree
