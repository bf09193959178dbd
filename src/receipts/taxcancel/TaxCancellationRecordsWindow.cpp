/*
 * Shows tax cancellation records in a left-hand grid and the books of the clicked record in a
 * right-hand one. Activating the window or pressing the refresh button reads the two date boxes,
 * queries the records and refills the left grid. A click there looks the record up by its grid row
 * and queries its books by record number. Both queries run inside attempt() with the session's
 * prompt.
 */
#include "TaxCancellationRecordsWindow.h"

#include "Controls.h"
#include "DateText.h"
#include "DbErrorBox.h"
#include "FlexGrid.h"
#include "Session.h"
#include "TaxCancellationRecords.h"
#include "WorkStatusBar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The margins a row's texts get when they widen a column.
constexpr int RecordMarginTwips = 150;
constexpr int LineMarginTwips = 120;

// Invalid when the text is no day the server stores.
QDate typedDate(const QLineEdit *box)
{
    // Text that does not parse gives a null QDate, which sorts before valid dates. It therefore
    // fails the same comparison as a day that is too early, and the caller needs only isValid().
    const QDate d = QDate::fromString(box->text().trimmed(), QStringLiteral("yyyy/M/d"));
    return d >= DateText::firstStoredDay() ? d : QDate();
}

// The format string sets five columns with their alignment (^ centre, < left, > right). The lambda
// has to return its five texts in that same order.
const GridRows<TaxCancellationRecords::Record>::Shape RecordList{
    QStringLiteral("^序|<编号|<注销日期|<注销人|>注销数量"),
    [](const TaxCancellationRecords::Record &r, int index) {
        return QStringList{QString::number(index), r.number, DateText::slashedDay(r.date), r.canceller,
                           QString::number(r.books)};
    },
    RecordMarginTwips};

} // namespace

// No query runs here: the first list comes with the first activation, through event().
TaxCancellationRecordsWindow::TaxCancellationRecordsWindow(Session &session, QWidget *parent)
    : FreeStandingWindow(parent), session_(session), records_(named<FlexGrid>(this, QStringLiteral("MSFlexGrid1")))
{
    setObjectName(QStringLiteral("frm票据税务注销记录"));
    setWindowTitle(QStringLiteral("票据注销记录"));

    // The grid was already created in the initialiser list, because records_ is built around it.
    FlexGrid *records = records_.grid();
    records->setFormatString(RecordList.format);
    records->setRowSelection(true);
    lines_ = named<FlexGrid>(this, QStringLiteral("MSFlexGrid2"));
    lines_->setFormatString(
        QStringLiteral("^序  |<票据类型   |<票据本编号      |<入库时间   |^票据号码范围          |>注销份数  "));
    for (FlexGrid *grid : {records, lines_})
        grid->setFixedCols(1);

    // The default range is the current calendar year, written in the year/month/day order that
    // typedDate() reads.
    const QString year = QString::number(QDate::currentDate().year());
    from_ = named<QLineEdit>(this, QStringLiteral("Text1_0"), year + QStringLiteral("/01/01"));
    to_ = named<QLineEdit>(this, QStringLiteral("Text1_1"), year + QStringLiteral("/12/31"));
    auto *refresh = named<QPushButton>(this, QStringLiteral("Command1"), QStringLiteral("刷新列表"));
    auto *close = named<QPushButton>(this, QStringLiteral("Command3"), QStringLiteral("退出"));

    auto *lists = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("注销记录"), this));
    left->addWidget(records, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("注销记录明细"), this));
    right->addWidget(lines_, 1);
    lists->addLayout(left, 1);
    lists->addLayout(right, 2);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("日期范围 从"), this));
    bottom->addWidget(from_);
    bottom->addWidget(new QLabel(QStringLiteral("到"), this));
    bottom->addWidget(to_);
    bottom->addWidget(refresh);
    bottom->addWidget(close);
    bottom->addStretch();
    auto *status = new WorkStatusBar(this, QString(), QString());
    status->setObjectName(QStringLiteral("StatusBar1"));
    auto *main = new QVBoxLayout(this);
    main->addLayout(lists, 1);
    main->addLayout(bottom);
    main->addWidget(status);

    connect(refresh, &QPushButton::clicked, this, &TaxCancellationRecordsWindow::refresh);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(records, &FlexGrid::cellClicked, this, [this](int row, int) { showLines(row); });
    resize(857, 520);
}

// Activation also happens when the user comes back from another window, so a cancellation saved
// there shows up without a press of the button. The event still goes on to the base class for its
// own handling.
bool TaxCancellationRecordsWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        refresh();
    return FreeStandingWindow::event(event);
}

void TaxCancellationRecordsWindow::refresh()
{
    attempt(session_.prompt(), [this] {
        const QDate from = typedDate(from_), to = typedDate(to_);
        // Thrown before the query, so a bad date leaves the listed records as they were. A range
        // whose first day lies after its last is not refused; it just matches no record.
        if (!from.isValid() || !to.isValid())
            throw DbError(QStringLiteral("日期范围不是有效的日期"));
        records_.show(TaxCancellationRecords::list(session_.db(), from, to), RecordList, font());
    });
}

void TaxCancellationRecordsWindow::showLines(int row)
{
    // Null when the clicked row has no record behind it; the book list then stays unchanged.
    const TaxCancellationRecords::Record *record = records_.at(row);
    if (!record)
        return;
    attempt(session_.prompt(), [&] {
        // The rows are collected in full before the grid is touched, so a failing query leaves the
        // earlier lines in place. The size before each append gives the running number, starting
        // at 1.
        QList<QStringList> rows;
        for (const auto &l : TaxCancellationRecords::lines(session_.db(), record->number))
            rows << QStringList{QString::number(rows.size() + 1), l.typeName, l.book,
                                DateText::shortMoment(l.storedAt),
                                l.range, QString::number(l.receipts)};
        lines_->setRows(rows);
        lines_->widenColumnsToText(1, lines_->rows() - 1, LineMarginTwips, font());
    });
}
