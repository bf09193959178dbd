#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class Database;

// The queries and writes of the book-sharing window: for each receiving department
// (领用部门), the departments that share its receipt books (票据共用设置). Departments
// are written as "code name"; the code is the text before the first blank.
class BookSharing {
public:
    explicit BookSharing(Database &db);

    using Refusal = QString;

    // The departments that receive receipt books (发票领用 = 1), ended ones included,
    // by code.
    QStringList receivingDepartments() const;
    // The sharing departments of a receiving department whose department row exists,
    // by code.
    QStringList sharingDepartments(const QString &receivingCode) const;

    // Whether a department may join the sharing list: never the receiving department
    // itself, never one the list already holds.
    static bool canAdd(const QStringList &list, const QString &receivingText, const QString &candidate);

    // Replaces the receiving department's sharing rows by the list's departments, in
    // list order, all or nothing.
    std::optional<Refusal> save(const QString &receivingText, const QStringList &list);

private:
    Database &db_;
};
