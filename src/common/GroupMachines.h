#pragma once

#include <QDate>
#include <QList>
#include <QString>

class Database;

// The tax-control machines a manager group's books can be bound to: those in service
// on a day whose using department is one the group manages.
namespace GroupMachines {

struct Machine {
    QString number;         // 税控机编号
    QString departmentName; // empty when the department has no name
    // As the machine lists show it: the number, a blank and the department's name, or
    // "无使用单位". The number is the text before the first blank.
    QString text() const;
    bool operator==(const Machine &) const = default;
};

// In service on the day: enabled on or before it and not stopped by then. In the
// database's order.
QList<Machine> inService(Database &db, int managerId, const QDate &day);

} // namespace GroupMachines
