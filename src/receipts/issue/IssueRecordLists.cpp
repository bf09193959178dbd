/*
 * Turns issue records and their lines into grid rows, and a record with its lines into the
 * document that IssueListPage draws. The document is assembled from the same cells as the grids,
 * so the paper and the window show equal texts.
 */
#include "IssueRecordLists.h"

#include "DateText.h"

namespace IssueRecordLists {

namespace {

// An amount as a plain number: no grouping, no trailing zeros (150, 12.5, 0).
QString plainNumber(const Money &amount)
{
    QString text = amount.toString(4);
    // The zeros go first and the point after them: 150.0000 becomes "150." and then "150". The
    // point stops the loop, so the zero of 150 itself stays.
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

// An absent number gives an empty cell, which keeps it apart from a stored 0.
QString optionalNumber(const std::optional<int> &n)
{
    return n ? QString::number(*n) : QString();
}

} // namespace

QString recordFormat()
{
    return QStringLiteral("<序  |<编号          |<领用日期    |<领用部门          |<领用人    |>数量  |>票面金额    ");
}

QString lineFormat()
{
    return QStringLiteral("^序  |^票据类型        |^票据本编号      |^入库时间    |^票据号码范围          "
                          "|>份数  |^领用票据起始号码 |>金额      |^状态        ");
}

QStringList recordCells(const IssueRecords::Record &record, int index)
{
    QStringList c(RecordColumns);
    c[RecordIndex] = QString::number(index);
    c[Number] = record.number;
    c[IssueDay] = DateText::slashedDay(record.at.date());
    c[Department] = record.departmentName;
    c[Recipient] = record.person;
    c[Books] = optionalNumber(record.books);
    c[FaceValue] = record.faceValue.toString(2);
    return c;
}

QStringList lineCells(const IssueRecords::Line &line, int index)
{
    QStringList c(LineColumns);
    c[LineIndex] = QString::number(index);
    c[TypeName] = line.typeName;
    c[Book] = line.bookNumber;
    c[StockInTime] = DateText::moment(line.stockInTime);
    c[Range] = line.first + u'-' + line.last;
    c[Receipts] = optionalNumber(line.receipts);
    c[FirstIssued] = line.firstIssued;
    // Unlike the receipt count, an absent amount shows as 0.
    c[Amount] = line.amount ? plainNumber(*line.amount) : QStringLiteral("0");
    c[State] = line.returned ? QStringLiteral("已核销并归还") : QStringLiteral("使用中");
    return c;
}

IssueListDocument issueList(const IssueRecords::Record &record, const QList<IssueRecords::Line> &lines)
{
    // The row number 1 is a filler; the index cell is not used below.
    const QStringList cells = recordCells(record, 1);
    IssueListDocument d;
    d.department = cells[Department];
    d.recipient = cells[Recipient];
    d.date = cells[IssueDay];
    d.number = cells[Number];
    d.total = cells[FaceValue];
    // State is the last column, at place 8, so mid(0, State) keeps the eight cells before it, in
    // the order the page draws them.
    for (qsizetype i = 0; i < lines.size(); ++i)
        d.books << lineCells(lines[i], int(i + 1)).mid(0, State);
    return d;
}

} // namespace IssueRecordLists
