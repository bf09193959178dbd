#pragma once

#include <QString>
#include <QStringList>

// More ticked sheets than one statement binds on the server (SqlDialect::MaxBoundValues):
// M0001 to M2500, so that a read of them runs in three statements.
inline QStringList manySheets()
{
    QStringList sheets;
    for (int i = 1; i <= 2500; ++i)
        sheets << QStringLiteral("M%1").arg(i, 4, 10, QChar(u'0'));
    return sheets;
}
