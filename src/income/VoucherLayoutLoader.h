#pragma once

#include "VoucherLayout.h"

#include <QString>
#include <QVariant>

#include <optional>

class Database;
class Prompt;

// Reads the user-defined voucher layout that the voucher print windows draw on: the
// layout with the lowest ID of 凭证自定义格式, and only that layout's ruled lines
// (凭证自定义格式线), fixed texts (凭证自定义格式文字) and keyword fields
// (凭证自定义格式内容). The tables are filled outside the program, so a layout is
// refused when a value it needs is missing or when its keywords need more ruled lines
// than it has: a filler can then never reach outside the grid.
class VoucherLayoutLoader {
public:
    explicit VoucherLayoutLoader(Database &db);

    // The layout, or the message that says why there is none to use.
    struct Result {
        std::optional<VoucherLayout> layout;
        QString refusal;
    };
    // Throws DbError.
    Result load() const;

    // For a print window: the layout, or nothing once the refusal was shown as a
    // notice or the database error through showDbError; the window then closes.
    std::optional<VoucherLayout> loadForWindow(Prompt &prompt) const;

    // The statement that reads the layouts, the first one first, each with the counts of
    // its rows in the three other tables; only the first row is read.
    static QString layoutStatement();

    // The texts shown; refusals are notices with the information icon under title().
    static QString title();
    static QString missingTableMessage(const QString &table);
    static QString noLayoutMessage();
    // A row without a usable value in a column that is read; an ID that is itself
    // missing names no row.
    static QString missingValueMessage(const QString &table, const QVariant &id, const QString &column);
    static QString tooFewLinesMessage(const QVariant &fieldId, const QString &keyword, bool vertical, int needed,
                                      qsizetype present);

private:
    // The rows of the layout whose ID and paper are set, into its lists.
    void read(VoucherLayout &layout) const;

    Database &db_;
};
