/*
 * Inserts books and their receipts through two statements prepared once and reset after each step,
 * so write can be called repeatedly. It opens no transaction; that is left to the caller.
 */
#include "RawBooks.h"

#include "RawSqlite.h"

#include <cstdio>

RawBooks::RawBooks(sqlite3 *db, const char *bookSql, const char *prefix, int receipts, int width)
    : prefix_(prefix), receipts_(receipts), width_(width)
{
    sqlite3_prepare_v2(db, bookSql, -1, &book_, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO \"票据\" (\"入库单编号\", \"票据编号\", \"金额\") VALUES (?, ?, ?)", -1, &receipt_,
                       nullptr);
    // A book statement with five parameters also takes the serial, b + 1, as its fifth.
    withSerial_ = sqlite3_bind_parameter_count(book_) == 5;
}

RawBooks::~RawBooks()
{
    // This must happen before the connection closes, since sqlite3_close refuses while statements
    // remain.
    sqlite3_finalize(book_);
    sqlite3_finalize(receipt_);
}

bool RawBooks::write(int b)
{
    char number[64], first[32], last[32], text[32];
    std::snprintf(number, sizeof number, "%s%08d", prefix_, b + 1);
    // With 50 receipts a book and width 8, b = 2 runs from 00000101 to 00000150.
    std::snprintf(first, sizeof first, "%0*d", width_, b * receipts_ + 1);
    std::snprintf(last, sizeof last, "%0*d", width_, (b + 1) * receipts_);
    RawSqlite::bindText(book_, 1, number);
    sqlite3_bind_int(book_, 2, receipts_);
    RawSqlite::bindText(book_, 3, first);
    RawSqlite::bindText(book_, 4, last);
    if (withSerial_)
        sqlite3_bind_int(book_, 5, b + 1);
    bool written = sqlite3_step(book_) == SQLITE_DONE;
    sqlite3_reset(book_);
    for (int k = b * receipts_ + 1; k <= (b + 1) * receipts_; ++k) {
        std::snprintf(text, sizeof text, "%0*d", width_, k);
        RawSqlite::bindText(receipt_, 1, number);
        RawSqlite::bindText(receipt_, 2, text);
        RawSqlite::bindText(receipt_, 3, "5.0000");
        // The step stands before &&, so later receipts are still tried after a failure, which the
        // result keeps.
        written = sqlite3_step(receipt_) == SQLITE_DONE && written;
        sqlite3_reset(receipt_);
    }
    return written;
}
