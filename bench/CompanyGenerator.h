#pragma once

#include "BenchSize.h"

#include <QDate>
#include <QString>

class Database;

// A large company's receipt stock for the benchmarks: manager groups with their
// departments, staff and receipt types, and ten years of receipt books from stock-in
// to write-off, issue records and lines, and the receipts as the fee offices left them.
// The same size gives the same rows every time.
namespace CompanyGenerator {

struct Size {
    // How the books are shared out among the groups.
    enum class Shares {
        FirstThreeFold,      // the first group three shares, every other group one
        HalfAndOneInHundred, // the first group half the books, the second one in a hundred, the rest even
    };

    int books = 100000;
    int receiptsPerBook = 50;
    int groups = 10;
    int departments = 60;
    int types = 12;
    Shares shares = Shares::FirstThreeFold;

    // 100,000 books of 50 receipts: 5,000,000 receipts.
    static Size full() { return {}; }
    // A tenth of it, quick enough for every run of the benchmarks.
    static Size small() { return {10000, 50, 10, 60, 12}; }
    // NORVANE_BENCH_SIZE "full" or "small", as sizeFromEnvironment reads it.
    static Size fromEnvironment() { return sizeFromEnvironment<Size>(); }
};

// What a benchmark picks its rows by.
struct Company {
    int busiestGroup = 0;        // 管理人ID of the group with the most books
    QString department;          // 职能部门编号 that group issues most books to
    QString plainType;           // 票据类型代号 of a type without face value or tax control
    QString machine;             // 税控机编号 of that group's tax-control machine
    int quietestGroup = 0;       // 管理人ID of the group with the fewest books, the lowest of equals
    qint64 books = 0;
    qint64 receipts = 0;
    qint64 issueRecords = 0;
    qint64 issueLines = 0;
};

// Years of income vouchers on a generated company, for the audit benchmarks: every
// department submits vouchers each month, of three to nine lines, each with four bills
// (three single receipts and a range) whose receipts carry two invoice lines and are
// booked to the voucher, one link column each. Vouchers of the last month are pending;
// the older ones audited, one in twenty rejected, one in a hundred void, one in fifty a
// budget transfer.
struct IncomeSize {
    int years = 10;
    int vouchersPerDepartmentMonth = 10;
};

struct Income {
    qint64 vouchers = 0;
    qint64 lines = 0;
    qint64 bills = 0;
    qint64 invoiceLines = 0;
    int pendingVoucher = 0; // ID of a pending voucher with lines, bills and linked receipts
    QDate lastMonth;        // the first day of the month of the pending vouchers
};

// Adds the vouchers to a generated company, in one transaction, the latest month first:
// a company with too few paid receipts gets fewer years.
Income generateIncome(Database &db, const IncomeSize &size = {});

// The external accounting program's mappings for the voucher upload benchmarks: every
// department mapped once (companies C1 to C4 in turn) with its office, the receipt
// method 现金 as 现收, and auxiliary item 2: two categories of ten values per company,
// one of them found in the generated lines' summary, and the debit value of 现金.
void generateVoucherMappings(Database &db);

// Fills a database that holds the bare schema (a fresh embedded file), in one
// transaction, through prepared bulk statements. Throws std::invalid_argument for a
// size it cannot lay out (fewer departments than groups, fewer than three types, fewer
// than 20 receipts a book, fewer than three groups to share out half and one in a
// hundred) and DbError when a statement fails.
Company generate(Database &db, const Size &size);

} // namespace CompanyGenerator
