#pragma once

#include <QList>
#include <QString>

#include <optional>

// The sizes of the text columns that take what a user types, or that a typed text is
// looked up in. The embedded file stores a text of any length; the server refuses one
// longer than its column ("String or binary data would be truncated"), so every such
// text is measured here before it is written or looked up.
//
// Every one of these columns is NVARCHAR(n) on the server, which holds n UTF-16 code
// units: QString::size(), a character outside the Basic Multilingual Plane counting two.
namespace ColumnSizes {

struct Column {
    QString table, column;
    int characters = 0;
};

// Every sized column, as the server's schema declares it.
const QList<Column> &all();

// The characters the column holds. Naming a column that is not in the table is a fault
// of the program (std::logic_error).
int characters(const QString &table, const QString &column);

// The refusal of a text longer than its column, naming the field as the user knows it;
// none when the text fits.
std::optional<QString> tooLong(const QString &table, const QString &column, const QString &text,
                               const QString &field);

// Whether a typed search text, exactly as it is bound, can equal a value of the column
// or, as a "contains" pattern, lie within one. A longer one cannot: its look-up is no
// match without a statement. It is the one rule for every look-up of typed text, since
// the server could not even compare it (Qt's ODBC driver binds a text of 128 or more
// characters as ntext, which "=" refuses) and the embedded file refuses a long LIKE
// pattern as too complex.
bool canMatch(const QString &table, const QString &column, const QString &text);

// One text bound for a column of a table, with its field's name.
struct Typed {
    QString column, text, field;
};
// The refusal of the first text, in the order given, that does not fit.
std::optional<QString> firstTooLong(const QString &table, const QList<Typed> &texts);

} // namespace ColumnSizes
