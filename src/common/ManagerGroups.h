#pragma once

#include <QList>
#include <QString>

class Database;
class QComboBox;

// The receipt manager groups in which a post holds the right a receipt window needs.
namespace ManagerGroups {

enum class Right { StockIn, Issue, WriteOff };

struct Entry {
    QString name; // 票据管理人组.名称
    int id = 0;   // 管理人ID
    bool operator==(const Entry &) const = default;
};

// One entry per current member post of the post that holds the right, in the
// database's order (a group twice when the post is in it twice). A membership with an
// end date grants nothing.
QList<Entry> groupsOf(Database &db, const QString &postCode, Right right);

// Fills a window's group box: text 名称, item data 管理人ID; with selectSingle, a
// single entry is selected at once.
void LoadManagerGroups(QComboBox *combo, Database &db, const QString &postCode, Right right, bool selectSingle);

// The names of the receipt types that the post's write-off groups handle, shortest
// codes first.
QStringList writeOffTypeNames(Database &db, const QString &postCode);

// Fills the write-off window's type box: "全部", then the type names; "全部" selected.
void LoadManagerGroupReceiptTypes(QComboBox *typeCombo, Database &db, const QString &postCode);

} // namespace ManagerGroups
