#pragma once

#include <sqlite3.h>

// The baseline of the stock-in benchmarks: receipt books and their receipts, worth 5
// each, inserted through the sqlite3 C API with prepared statements.
class RawBooks {
public:
    // The book statement takes the book number, its copies, its first and its last
    // receipt number and, when it has a fifth parameter, the book's serial. Book b
    // (from 0) is numbered `prefix` and b + 1 in eight digits and holds the receipts
    // b * receipts + 1 on, `width` digits wide.
    RawBooks(sqlite3 *db, const char *bookSql, const char *prefix, int receipts, int width);
    ~RawBooks();
    RawBooks(const RawBooks &) = delete;
    RawBooks &operator=(const RawBooks &) = delete;

    // Inserts book b with its receipts; false when an insert failed.
    bool write(int b);

private:
    sqlite3_stmt *book_ = nullptr;
    sqlite3_stmt *receipt_ = nullptr;
    const char *prefix_;
    int receipts_;
    int width_;
    bool withSerial_;
};
