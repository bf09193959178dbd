#pragma once

#include "IssueListPage.h"
#include "IssueRecords.h"

#include <QString>
#include <QStringList>

// The layout of the issue records window's two grids, the record list and the lines of
// the chosen record, and the issue list that a record prints as.
namespace IssueRecordLists {

enum RecordColumn { RecordIndex, Number, IssueDay, Department, Recipient, Books, FaceValue, RecordColumns };
enum LineColumn { LineIndex, TypeName, Book, StockInTime, Range, Receipts, FirstIssued, Amount, State, LineColumns };

QString recordFormat();
QString lineFormat();

// A record's or a line's cells as the index-th row (1 for the first under the heading).
QStringList recordCells(const IssueRecords::Record &record, int index);
QStringList lineCells(const IssueRecords::Line &line, int index);

// The record's issue list: its header values as the record list shows them, its lines
// as the lines grid shows them without their state, and its own total.
IssueListDocument issueList(const IssueRecords::Record &record, const QList<IssueRecords::Line> &lines);

} // namespace IssueRecordLists
