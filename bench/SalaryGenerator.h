#pragma once

#include <QStringList>

class Database;

// Payable salary sheets for the salary payment benchmarks: `sheets` approved, unpaid
// sheets of `linesPerSheet` lines each, over `employees` employees on record, the
// right 工资支付 for post CW01 of department 0101. A line pays wholly to the card, part
// to the card, or in cash, by turns.
namespace SalaryGenerator {

struct Size {
    int sheets = 12;
    int linesPerSheet = 20000;
    int employees = 20000;
};

// Returns the sheets' numbers.
QStringList generate(Database &db, const Size &size);

} // namespace SalaryGenerator
