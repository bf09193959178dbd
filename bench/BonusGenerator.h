#pragma once

#include <QStringList>

class Database;

// Bonus sheets for the benchmarks: `sheets` payable sheets of `linesPerSheet` employee
// lines each, the employees E00000.. repeating every `employees` lines so that each is
// on several sheets; one stored card for every second employee and a second one for
// every tenth. The same sizes give the same rows every time.
namespace BonusGenerator {

struct Size {
    int sheets = 50;
    int linesPerSheet = 2000;
    int employees = 20000;
};

// Fills a database holding the bare schema; returns the sheet numbers in order.
QStringList generate(Database &db, const Size &size = {});

} // namespace BonusGenerator
