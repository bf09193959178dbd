#pragma once

#include <QString>
#include <QVariantList>

// A query text with its bound values, to run alone or to embed in a larger statement
// (a derived table, a condition): the values go in where the text stands.
struct SqlFragment {
    QString sql;
    QVariantList params;
};
