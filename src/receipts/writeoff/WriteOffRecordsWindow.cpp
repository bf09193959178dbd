/*
 * Lets the user filter write-off records, pick one and act on it. The boxes become a Filter in
 * filterFromBoxes, refresh reads the records and hands them to browser_, and a click there chooses
 * the record whose lines, preview and print follow. updateControls derives the enabled state of
 * the controls from the filter box and the chosen record, so it has to run after either changes.
 * departments_ and the department combo box share their indexes and are filled together.
 */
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

} // namespace

// The variant is captured by value because the returned function is called long after this one has
// returned. The document is built anew at each drawing from the record and lines passed in.
WriteOffRecordsWindow::Browser::Draw WriteOffRecordsWindow::drawList(WriteOffListPage::Variant variant)
{
    return [variant](PageSurface &surface, const Browser::Chosen &chosen) {
        WriteOffListPage::draw(surface, variant, WriteOffListPage::document(chosen.record, chosen.lines));
    };
}

// The base receives the formats, cell functions and drawing functions first; the body then
// arranges the grids that browser_ owns. Column 4 of the record format is 核销人, so columns 0 to 4
// widen and 核销数量 and 核销票面金额 do not.
WriteOffRecordsWindow::WriteOffRecordsWindow(Session &session, QWidget *parent)
    : RecordsWindow(session,
                    {{WriteOffRecords::recordFormat(), WriteOffRecords::recordCells, RecordMarginTwips,
                      LastWidenedRecordColumn},
                     {WriteOffRecords::lineFormat(), WriteOffRecords::lineCells, LineMarginTwips},
                     PrintPreview::writeOffRecordsTag(),
                     drawList(WriteOffListPage::Variant::Print),
                     drawList(WriteOffListPage::Variant::Preview)},
                    parent)
{
    setObjectName(QStringLiteral("frm票据核销记录"));
    setWindowTitle(QStringLiteral("票据核销记录"));
    // A line's row is selected when it is clicked, as a record's is.
    browser_.lineGrid()->setRowSelection(true);

    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("核销记录"), this));
    left->addWidget(browser_.recordGrid(), 1);
    left->addWidget(buildFilter());
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("核销记录明细"), this));
    right->addWidget(browser_.lineGrid(), 1);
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

    // Comes after buildFilter and buildButtons, which assign the control pointers; until then
    // these have no value. updateControls below depends on the same order.
    connectSignals();
    resize(1200, 620);
    updateControls();
}

QWidget *WriteOffRecordsWindow::buildFilter()
{
    auto *panel = named<QWidget>(this, QStringLiteral("Picture2"));
    const QStringList range = WriteOffRecords::defaultRange();
    // The dates are plain text boxes, so they can hold anything typed; filterFromBoxes parses them
    // before use.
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
    // toggled also fires when code changes the box, unlike clicked. loadDepartments and
    // handOverDepartment both set it in code and rely on this to enable or disable the department
    // list.
    connect(filter_, &QCheckBox::toggled, this, &WriteOffRecordsWindow::updateControls);
    connect(refresh_, &QPushButton::clicked, this, &WriteOffRecordsWindow::refresh);
    // Choosing a record is what makes preview and print possible, so the buttons are updated when
    // choose() reports success.
    connect(browser_.recordGrid(), &FlexGrid::cellClicked, this, [this](int row) {
        if (browser_.choose(row))
            updateControls();
    });
    connect(browser_.lineGrid(), &FlexGrid::cellClicked, this, &WriteOffRecordsWindow::openBook);
    connect(preview_, &QPushButton::clicked, this, [this] { browser_.previewChosen(this); });
    connect(print_, &QPushButton::clicked, this, [this] { browser_.printChosen(); });
    connect(close_, &QPushButton::clicked, this, [this] { closeWorkWindow(this); });
}

void WriteOffRecordsWindow::updateControls()
{
    department_->setEnabled(filter_->isChecked());
    preview_->setEnabled(browser_.chosen().has_value());
    print_->setEnabled(browser_.chosen().has_value());
}

// Both lists are emptied before the read, so a failed read cannot leave names of another group
// beside codes that no longer match.
void WriteOffRecordsWindow::loadDepartments()
{
    departments_.clear();
    department_->clear();
    filter_->setChecked(false);
    attempt(session_.prompt(), [this] {
        departments_ = logic_.departments(managerId());
        for (const DepartmentTree::Picked &d : departments_)
            department_->addItem(d.name);
        // A combo box selects its first entry by itself when it is filled. Without this, switching
        // the filter on would silently pick the first department.
        department_->setCurrentIndex(-1);
    });
}

// Searches the departments loaded so far, so the group has to be set before. A code that is not
// found leaves the selection as it was but still switches the filter on; with nothing selected,
// the next refresh asks for a department.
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

std::optional<WriteOffRecords::Filter> WriteOffRecordsWindow::filterFromBoxes()
{
    const int at = department_->currentIndex();
    // The index is checked here because it is used on departments_ further down. With the filter
    // off it may be -1 and is not used.
    if (filter_->isChecked() && (at < 0 || at >= departments_.size())) {
        session_.prompt().message(WriteOffRecords::chooseDepartmentMessage(), QString(), Prompt::Icon::None);
        return std::nullopt;
    }
    const std::optional<QDate> from = DateText::typedDay(from_->text());
    const std::optional<QDate> to = DateText::typedDay(to_->text());
    // Either date failing stops the query. The focus goes to the first bad box: to the start date
    // if that is wrong, even when both are, else to the end date.
    if (!from || !to) {
        session_.prompt().message(WriteOffRecords::invalidDateMessage(), QString(), Prompt::Icon::Warning);
        (from ? to_ : from_)->setFocus();
        return std::nullopt;
    }
    WriteOffRecords::Filter filter{managerId(), std::nullopt, *from, *to};
    if (filter_->isChecked())
        filter.departmentCode = departments_[at].code;
    return filter;
}

// A rejected filter or a failed read returns before browser_ is touched, so the old list and the
// chosen record stay usable. After a good read, the old choice is dropped before the new records
// go in.
void WriteOffRecordsWindow::refresh()
{
    const std::optional<WriteOffRecords::Filter> filter = filterFromBoxes();
    if (!filter)
        return;
    QList<WriteOffRecords::Record> records;
    if (!attempt(session_.prompt(), [&] {
            const WaitCursor wait; // the arrow is back before any message
            records = logic_.records(*filter);
        }))
        return;
    // The lines shown belonged to a record of the old list.
    browser_.forget();
    browser_.list(std::move(records));
    updateControls();
}

void WriteOffRecordsWindow::openBook(int row, int col)
{
    FlexGrid *lines = browser_.lineGrid();
    // Null when the row has no line behind it, and then the click does nothing.
    const auto *line = browser_.lineAt(row);
    if (!line)
        return;
    if (col == lines->cols() - 1) {
        // exec() blocks until the detail window is closed, so the window can live on the stack and
        // the row is selected afterwards.
        BookDetailWindow detail(session_, line->bookNumber, this);
        detail.exec();
    }
    // Selects from column 0 to the last column, so the entire row is highlighted whichever cell
    // was clicked.
    lines->setCurrentCell(row, 0);
    lines->setSelectionEnd(row, lines->cols() - 1);
}
