#pragma once

#include <QByteArray>

// Takes the bytes as an existing .xlsx file and writes two sheets into it, one of a
// name workbooks commonly hold (replaced when there) and one new (added). A write that
// succeeds must leave a workbook that takes the same sheets once more.
void writeSheetsInto(const QByteArray &archive);
