#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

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

// The department that uses a machine in service on the day, whatever group manages it;
// none when the machine is not in service then or has no using department.
std::optional<QString> usingDepartment(Database &db, const QString &machineNumber, const QDate &day);

} // namespace GroupMachines
