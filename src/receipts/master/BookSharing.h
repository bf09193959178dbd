#pragma once

#include "CodeAndName.h"
#include "Refusal.h"

#include <QList>
#include <QString>
#include <QStringList>

class Database;

// The queries and writes of the book-sharing window: for each receiving department
// (领用部门), the departments that share its receipt books (票据共用设置). Departments
// go in and out by code; the name only comes along for showing them.
class BookSharing {
public:
    explicit BookSharing(Database &db);

    struct Department {
        QString code, name;
        // As the window shows it: the code, a blank and the name.
        QString text() const { return codeAndName(code, name); }
    };

    // The departments that receive receipt books (发票领用 = 1), ended ones included,
    // by code.
    QList<Department> receivingDepartments() const;
    // The sharing departments of a receiving department whose department row exists,
    // by code.
    QList<Department> sharingDepartments(const QString &receivingCode) const;

    // Whether a department may join the sharing list: never the receiving department
    // itself, never one the list already holds.
    static bool canAdd(const QStringList &listedCodes, const QString &receivingCode, const QString &candidateCode);

    // Replaces the receiving department's sharing rows by the listed departments, in
    // list order, all or nothing. Refused (thrown, in the information box titled with
    // the program's file name) while no receiving department is chosen (an empty code).
    void save(const QString &receivingCode, const QStringList &sharingCodes);

    static QString noReceivingDepartmentMessage();

private:
    Database &db_;
};
