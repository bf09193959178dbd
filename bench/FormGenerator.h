#pragma once

#include "BenchSize.h"

#include <QtGlobal>

class Database;

// Reimbursement forms for the payment benchmarks: forms of the three payment methods
// over the departments, each with its lines, a quarter of them paid, most of the
// unpaid ones numbered, a few returned, one in 25 a contract payment with its contract
// record. The same size gives the same rows every time.
namespace FormGenerator {

struct Size {
    int forms = 200000;
    int linesPerForm = 5;
    int departments = 60;

    // 200,000 forms with 1,000,000 lines.
    static Size full() { return {}; }
    // A tenth of it, quick enough for every run of the benchmarks.
    static Size small() { return {20000, 5, 60}; }
    // NORVANE_BENCH_SIZE "full" or "small", as sizeFromEnvironment reads it.
    static Size fromEnvironment() { return sizeFromEnvironment<Size>(); }
};

struct Generated {
    qint64 forms = 0;
    qint64 lines = 0;
    qint64 greatestVoucherSerial = 0;
};

// Form i (from 0) has the key i + 1 and the number "BX" and i + 1 in seven digits; its
// method is cash, cheque and online in turn. Forms i with i % 4 == 3 are paid, with
// i % 40 == 1 returned, with i % 4 == 2 (and not returned) payable without a voucher
// number; every other form is payable and numbered.
//
// Fills a database that holds the bare schema, in one transaction, through prepared
// bulk statements. Throws DbError when a statement fails.
Generated generate(Database &db, const Size &size);

} // namespace FormGenerator
