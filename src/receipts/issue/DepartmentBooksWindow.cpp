/*
 * Shows a department list above a grid of books and fills both through logic_. The constructor
 * creates and connects the widgets, then loads the departments with none selected; choosing one
 * empties the grid and refills it. Each list item carries its department code as item data, and
 * that code, not the shown text, goes to the query. Both queries run inside attempt() with the
 * session's prompt.
 */
#include "DepartmentBooksWindow.h"

#include "CodeAndName.h"
#include "Controls.h"
#include "DbErrorBox.h"
#include "ExportWindow.h"
#include "FlexGrid.h"
#include "Session.h"
#include "WindowHelpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

const QString ExportTitle = QStringLiteral("票据信息列表");
// The margin a new row's texts get when they widen a column.
constexpr int WidenMarginTwips = 90;

} // namespace

DepartmentBooksWindow::DepartmentBooksWindow(Session &session, QWidget *parent)
    : QWidget(parent), session_(session), logic_(session.db())
{
    setObjectName(QStringLiteral("frm管理处现有票据查询"));
    setWindowTitle(QStringLiteral("管理处现有票据查询"));
    departments_ = named<QComboBox>(this, QStringLiteral("Combo1"));
    departments_->setMinimumWidth(240);
    books_ = named<FlexGrid>(this, QStringLiteral("MSFlexGrid2"));
    books_->setFormatString(DepartmentBooks::format());
    books_->setFixedCols(1);
    // Zero width hides the column that the trailing bar of the format string adds.
    books_->setColWidthTwips(DepartmentBooks::HiddenColumn, 0);
    // Until a department is chosen the list shows one empty row.
    books_->setRows({QStringList()});
    export_ = named<QPushButton>(this, QStringLiteral("Command1"), QStringLiteral("导出至Excel"));
    close_ = named<QPushButton>(this, QStringLiteral("Command3"), QStringLiteral("退出"));

    auto *grid = new QGridLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(named<QLabel>(this, QStringLiteral("Label1"), QStringLiteral("部门")));
    top->addWidget(departments_);
    top->addStretch();
    grid->addLayout(top, 0, 0);
    grid->addWidget(books_, 1, 0);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(export_);
    buttons->addWidget(close_);
    grid->addLayout(buttons, 2, 0);

    // The activated signal comes only from a choice by the user, so filling the list or resetting
    // its index in loadDepartments() starts no query. Choosing the same department again does
    // query again.
    connect(departments_, &QComboBox::activated, this, &DepartmentBooksWindow::onDepartmentChosen);
    connect(export_, &QPushButton::clicked, this, &DepartmentBooksWindow::onExport);
    connect(close_, &QPushButton::clicked, this, [this] { closeWorkWindow(this); });
    setFixedSize(820, 480);
    CenterInMDIOnFirstShow(this);
    loadDepartments();
}

void DepartmentBooksWindow::loadDepartments()
{
    departments_->clear();
    attempt(session_.prompt(), [this] {
        for (const DepartmentTree::Picked &d : logic_.departments())
            departments_->addItem(codeAndName(d.code, d.name), d.code);
    });
    // A combo box selects its first item when one is added to an empty list; this takes that back,
    // so no department looks chosen while the grid is empty.
    departments_->setCurrentIndex(-1);
}

void DepartmentBooksWindow::onDepartmentChosen(int index)
{
    if (index < 0)
        return;
    // Emptied before the query, so that a failed one does not leave the previous department's
    // books under the new name.
    books_->clearRows();
    attempt(session_.prompt(), [&] {
        const QList<DepartmentBooks::Book> books = logic_.books(departments_->itemData(index).toString());
        QList<QStringList> rows;
        rows.reserve(books.size());
        // The index is from 0 but rows are numbered from 1, so the first book gets "1".
        for (qsizetype i = 0; i < books.size(); ++i)
            rows << DepartmentBooks::cells(books[i], int(i + 1));
        books_->setRows(std::move(rows));
    });
    // The column range ends at 6, leaving out the hidden column.
    books_->widenColumnsToText(books_->fixedRows(), books_->rows() - 1, WidenMarginTwips, font(), 0,
                               DepartmentBooks::HiddenColumn - 1);
}

void DepartmentBooksWindow::onExport()
{
    ExportWindow &w = ExportWindow::instance(session_);
    // The export window is reached through instance(), so a subtitle set by an earlier use is
    // emptied here.
    w.setSubtitle(QString());
    w.setGrid(books_, ExportTitle, ExportTitle);
    w.show();
}
