#include "WriteOffRecordsWindow.h"

#include "BookDetailWindow.h"
#include "Controls.h"
#include "DateText.h"
#include "DbErrorBox.h"
#include "FlexGrid.h"
#include "Prompt.h"
#include "Session.h"
#include "WaitCursor.h"
#include "WindowHelpers.h"
#include "WorkStatusBar.h"
#include "WriteOffListPage.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The margins a row's texts get when they widen a column.
constexpr int RecordMarginTwips = 150;
constexpr int LineMarginTwips = 120;
// The record columns that grow with their texts; the counts and amounts keep theirs.
constexpr int LastWidenedRecordColumn = 4;
constexpr int BookColumn = 2;

} // namespace

ChosenRecordPrint<WriteOffRecordsWindow::Chosen>::Draw WriteOffRecordsWindow::drawList(WriteOffListPage::Variant variant)
{
    return [variant](PageSurface &surface, const Chosen &chosen) {
        WriteOffListPage::draw(surface, variant, WriteOffListPage::document(chosen.record, chosen.lines));
    };
}

WriteOffRecordsWindow::WriteOffRecordsWindow(Session &session, QWidget *parent)
    : QWidget(parent), session_(session), logic_(session.db()),
      printing_(session.prompt(), PrintPreview::writeOffRecordsTag(), drawList(WriteOffListPage::Variant::Print),
                drawList(WriteOffListPage::Variant::Preview))
{
    setObjectName(QStringLiteral("frm票据核销记录"));
    setWindowTitle(QStringLiteral("票据核销记录"));

    recordList_ = named<FlexGrid>(this, QStringLiteral("MSFlexGrid1"));
    recordList_->setFormatString(WriteOffRecords::recordFormat());
    recordList_->setRowSelection(true);
    lineList_ = named<FlexGrid>(this, QStringLiteral("MSFlexGrid2"));
    lineList_->setFormatString(WriteOffRecords::lineFormat());
    lineList_->setRowSelection(true);
    for (FlexGrid *grid : {recordList_, lineList_}) {
        grid->setFixedCols(1);
        grid->setRowAlignment(0, FlexGrid::CenterCenter);
    }

    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("核销记录"), this));
    left->addWidget(recordList_, 1);
    left->addWidget(buildFilter());
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("核销记录明细"), this));
    right->addWidget(lineList_, 1);
    auto *lists = new QHBoxLayout;
    lists->addLayout(left, 1);
    lists->addLayout(right, 3);

    auto *status = new WorkStatusBar(this, QString(), QString());
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setPanelText(WorkStatusBar::Message, QStringLiteral("票据核销记录"));
    auto *main = new QVBoxLayout(this);
    main->addLayout(lists, 1);
    main->addWidget(buildButtons());
    main->addWidget(status);

    connectSignals();
    resize(1200, 620);
    updateControls();
}

QWidget *WriteOffRecordsWindow::buildFilter()
{
    auto *panel = named<QWidget>(this, QStringLiteral("Picture2"));
    const QStringList range = WriteOffRecords::defaultRange();
    from_ = named<QLineEdit>(panel, QStringLiteral("Text1(0)"), range[0]);
    to_ = named<QLineEdit>(panel, QStringLiteral("Text1(1)"), range[1]);
    filter_ = named<QCheckBox>(panel, QStringLiteral("Check1"), QStringLiteral("选择部门"));
    department_ = named<QComboBox>(panel, QStringLiteral("Combo1"));
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("日期范围 从"), panel), 0, 0);
    grid->addWidget(from_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("到"), panel), 0, 2);
    grid->addWidget(to_, 0, 3);
    grid->addWidget(filter_, 1, 0);
    grid->addWidget(department_, 1, 1, 1, 3);
    return panel;
}

QWidget *WriteOffRecordsWindow::buildButtons()
{
    auto *strip = named<QWidget>(this, QStringLiteral("Picture1(1)"));
    refresh_ = named<QPushButton>(strip, QStringLiteral("Command1"), QStringLiteral("刷新列表"));
    preview_ = named<QPushButton>(strip, QStringLiteral("Command2"), QStringLiteral("核销清单预览"));
    print_ = named<QPushButton>(strip, QStringLiteral("Command4"), QStringLiteral("打印核销清单"));
    close_ = named<QPushButton>(strip, QStringLiteral("Command3"), QStringLiteral("退出"));
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    for (QPushButton *b : {refresh_, preview_, print_, close_})
        row->addWidget(b);
    row->addStretch();
    return strip;
}

void WriteOffRecordsWindow::connectSignals()
{
    connect(filter_, &QCheckBox::toggled, this, &WriteOffRecordsWindow::updateControls);
    connect(refresh_, &QPushButton::clicked, this, &WriteOffRecordsWindow::refresh);
    connect(recordList_, &FlexGrid::cellClicked, this, &WriteOffRecordsWindow::chooseRecord);
    connect(lineList_, &FlexGrid::cellClicked, this, &WriteOffRecordsWindow::openBook);
    connect(preview_, &QPushButton::clicked, this,
            [this] { printing_.previewChosen(PrintPreviewWindow::instance(session_), this); });
    connect(print_, &QPushButton::clicked, this, [this] { printing_.printChosen(); });
    connect(close_, &QPushButton::clicked, this, [this] { closeWorkWindow(this); });
}

void WriteOffRecordsWindow::updateControls()
{
    department_->setEnabled(filter_->isChecked());
    preview_->setEnabled(printing_.chosen().has_value());
    print_->setEnabled(printing_.chosen().has_value());
}

void WriteOffRecordsWindow::setManagerId(int managerId)
{
    if (managerId == managerId_)
        return;
    managerId_ = managerId;
    departments_.clear();
    department_->clear();
    filter_->setChecked(false);
    attempt(session_.prompt(), [this] {
        departments_ = logic_.departments(managerId_);
        for (const DepartmentTree::Picked &d : departments_)
            department_->addItem(d.name);
        department_->setCurrentIndex(-1);
    });
}

void WriteOffRecordsWindow::handOverDepartment(const QString &code)
{
    for (qsizetype i = 0; i < departments_.size(); ++i) {
        if (departments_[i].code == code) {
            department_->setCurrentIndex(int(i));
            break;
        }
    }
    filter_->setChecked(true);
}

void WriteOffRecordsWindow::closeEvent(QCloseEvent *event)
{
    closed_ = true;
    QWidget::closeEvent(event);
}

std::optional<WriteOffRecords::Filter> WriteOffRecordsWindow::filterFromBoxes()
{
    const int at = department_->currentIndex();
    if (filter_->isChecked() && (at < 0 || at >= departments_.size())) {
        session_.prompt().message(WriteOffRecords::chooseDepartmentMessage(), QString(), Prompt::Icon::None);
        return std::nullopt;
    }
    const std::optional<QDate> from = DateText::typedDay(from_->text());
    const std::optional<QDate> to = DateText::typedDay(to_->text());
    if (!from || !to) {
        session_.prompt().message(WriteOffRecords::invalidDateMessage(), QString(), Prompt::Icon::Warning);
        (from ? to_ : from_)->setFocus();
        return std::nullopt;
    }
    WriteOffRecords::Filter filter{managerId_, std::nullopt, *from, *to};
    if (filter_->isChecked())
        filter.departmentCode = departments_[at].code;
    return filter;
}

void WriteOffRecordsWindow::refresh()
{
    const std::optional<WriteOffRecords::Filter> filter = filterFromBoxes();
    if (!filter)
        return;
    if (!attempt(session_.prompt(), [&] {
            const WaitCursor wait; // the arrow is back before any message
            records_ = logic_.records(*filter);
        }))
        return;
    // The lines shown belonged to a record of the old list.
    printing_.forget();
    lineList_->clearRows();
    showRecords();
    updateControls();
}

void WriteOffRecordsWindow::showRecords()
{
    QList<QStringList> rows;
    rows.reserve(records_.size());
    for (qsizetype i = 0; i < records_.size(); ++i)
        rows << WriteOffRecords::recordCells(records_[i], int(i + 1));
    recordList_->setUpdatesEnabled(false);
    recordList_->setRows(std::move(rows));
    recordList_->widenColumnsToText(recordList_->fixedRows(), recordList_->rows() - 1, RecordMarginTwips, font(), 0,
                                    LastWidenedRecordColumn);
    recordList_->setUpdatesEnabled(true);
}

void WriteOffRecordsWindow::chooseRecord(int row)
{
    const int at = row - recordList_->fixedRows();
    if (at < 0 || at >= records_.size())
        return;
    recordList_->setCurrentCell(row, 0);
    recordList_->setSelectionEnd(row, recordList_->cols() - 1);
    const WriteOffRecords::Record record = records_[at];
    attempt(session_.prompt(), [&] {
        printing_.choose(Chosen{record, logic_.lines(record.number)});
        showLines();
        updateControls();
    });
}

void WriteOffRecordsWindow::showLines()
{
    QList<QStringList> rows;
    const QList<WriteOffRecords::Line> &lines = printing_.chosen()->lines;
    for (qsizetype i = 0; i < lines.size(); ++i)
        rows << WriteOffRecords::lineCells(lines[i], int(i + 1));
    lineList_->setUpdatesEnabled(false);
    lineList_->setRows(std::move(rows));
    lineList_->widenColumnsToText(lineList_->fixedRows(), lineList_->rows() - 1, LineMarginTwips, font());
    lineList_->setUpdatesEnabled(true);
}

void WriteOffRecordsWindow::openBook(int row, int col)
{
    if (row < lineList_->fixedRows() || row >= lineList_->rows())
        return;
    if (col == lineList_->cols() - 1) {
        BookDetailWindow detail(session_, lineList_->text(row, BookColumn), this);
        detail.exec();
    }
    lineList_->setCurrentCell(row, 0);
    lineList_->setSelectionEnd(row, lineList_->cols() - 1);
}

QString WriteOffRecordsWindow::printPreviewed()
{
    return printing_.printPreviewed();
}
