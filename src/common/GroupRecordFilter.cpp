/*
 * Builds the WHERE text and appends the values in the same order as its question marks.
 */
#include "GroupRecordFilter.h"

#include "SqlDialect.h"

#include <QDateTime>

QString GroupRecordFilter::where(const SqlDialect &dialect, const QString &dayColumn,
                                 const QString &departmentColumn, QVariantList &params) const
{
    const QString day = QStringLiteral("r.") + SqlDialect::quoted(dayColumn);
    QString sql = QStringLiteral(" WHERE r.\"管理人ID\" = ? AND ") + day + QStringLiteral(" >= ? AND ") + day +
                  QStringLiteral(" < ?");
    // Half-open range: 1 to 3 March binds 1 March 00:00 and 4 March 00:00, so a record at 23:59 on
    // the 3rd counts.
    params << managerId << QDateTime(from, QTime(0, 0)) << QDateTime(to.addDays(1), QTime(0, 0));
    // Tests presence, not content: an empty code still restricts.
    if (departmentCode) {
        sql += QStringLiteral(" AND ") + dialect.sameKey(QStringLiteral("r.") + SqlDialect::quoted(departmentColumn));
        params << *departmentCode;
    }
    return sql;
}
