#pragma once

#include "VoucherPages.h"

#include <QList>

class Database;

// The lines of an income voucher as its receipt voucher prints them, in their stored
// order. Throws DbError.
QList<VoucherLine> readReceiptVoucherLines(Database &db, int voucherId);
