#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

#include <optional>

class SqlDialect;

// Which of a manager group's records a records window lists: those of a range of whole
// days, for every department or for one.
struct GroupRecordFilter {
    int managerId = 0;
    std::optional<QString> departmentCode; // none: every department
    QDate from, to;                        // both whole days

    // The conditions on a record `r` (its 管理人ID, its day column from the start of
    // `from` to the end of `to`, and its department column when one is chosen), as
    // the WHERE clause of a query, with their values. The columns are names the caller's
    // code gives (unquoted); every value is bound.
    QString where(const SqlDialect &dialect, const QString &dayColumn, const QString &departmentColumn,
                  QVariantList &params) const;
};
