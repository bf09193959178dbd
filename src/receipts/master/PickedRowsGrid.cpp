/*
 * Holds the edited rows in the grid's own cells: load() fills them, the buttons and pick() change
 * them, and rows() reads them back for the save action. The ID cell separates a saved row from a
 * new one, holding a number or nothing. The editor row and the group flag are the shared state
 * from which updateControls() draws the controls, so each method changes them first and calls it
 * afterwards.
 */
#include "PickedRowsGrid.h"

#include "AppInfo.h"
#include "Controls.h"
#include "FlexGrid.h"
#include "Prompt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// These positions must agree with the format string in the constructor and with the order in which
// load() lists its cells.
constexpr int NumberCol = 0, TextCol = 1, IdCol = 2, CodeCol = 3;

} // namespace

PickedRowsGrid::PickedRowsGrid(const Names &names, const Captions &captions, Prompt &prompt, QWidget *parent)
    : QWidget(parent), prompt_(prompt), grid_(named<FlexGrid>(this, names.grid)),
      editor_(named<QLineEdit>(grid_->viewport(), names.editor)),
      dropDown_(named<QToolButton>(grid_->viewport(), names.dropDown)),
      add_(named<QPushButton>(this, names.add, captions.add)),
      remove_(named<QPushButton>(this, names.remove, captions.remove)),
      save_(named<QPushButton>(this, names.save, captions.save))
{
    // The bars split this into four columns: number, heading, and two without a caption for the ID
    // and the code.
    grid_->setFormatString(QStringLiteral("^序|<") + captions.heading + QStringLiteral("||"));
    grid_->setColWidthTwips(NumberCol, 500);
    grid_->setColWidthTwips(TextCol, 5400);
    // Zero width keeps the code out of sight, while rows() can still read it for saving.
    grid_->setColWidthTwips(CodeCol, 0);
    grid_->setKeyColumn(IdCol);
    grid_->setRowSelection(true);
    // Only a picked value changes a cell.
    editor_->setReadOnly(true);
    dropDown_->setText(QStringLiteral("▼"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(add_);
    buttons->addWidget(remove_);
    buttons->addStretch();
    buttons->addWidget(save_);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(captions.label, this));
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);

    connect(grid_, &FlexGrid::cellClicked, this, [this] { openEditor(); });
    connect(dropDown_, &QToolButton::clicked, this, &PickedRowsGrid::pickRequested);
    connect(add_, &QPushButton::clicked, this, &PickedRowsGrid::addRow);
    connect(remove_, &QPushButton::clicked, this, &PickedRowsGrid::removeCurrent);
    connect(save_, &QPushButton::clicked, this, [this] { actions_.save(rows()); });
    updateControls();
}

// Uses the editor's geometry as updateControls() last placed it. With the grid at x 10, the editor
// at x 60 and 180 wide, and a button of 20, the right edge is 259 and the width 250.
QRect PickedRowsGrid::pickerRect(QWidget *window) const
{
    const QPoint origin = grid_->mapTo(window, QPoint(0, 0));
    const int editorRight = editor_->mapTo(window, QPoint(0, 0)).x() + editor_->width() + dropDown_->width() - 1;
    return QRect(origin.x(), origin.y(), editorRight - origin.x() + 1, grid_->height());
}

bool PickedRowsGrid::hasDataRows() const
{
    return grid_->rows() > grid_->fixedRows();
}

void PickedRowsGrid::updateControls()
{
    const bool editing = editorRow_.has_value();
    add_->setEnabled(groupChosen_);
    save_->setEnabled(groupChosen_);
    // A row can be deleted while the editor stands on a cell with text.
    remove_->setEnabled(groupChosen_ && editing && !grid_->text(*editorRow_, TextCol).isEmpty());
    editor_->setVisible(editing);
    dropDown_->setVisible(editing);
    if (!editing)
        return;
    const QRect cell = grid_->visualRect(grid_->model()->index(*editorRow_, TextCol));
    // The button is a square cut from the cell's right end. A cell from x 50 to 249 with height 20
    // gives the editor 50 to 229 and the button 230 to 249.
    const int buttonWidth = cell.height();
    editor_->setGeometry(cell.adjusted(0, 0, -buttonWidth, 0));
    dropDown_->setGeometry(cell.right() - buttonWidth + 1, cell.top(), buttonWidth, cell.height());
    editor_->setText(grid_->text(*editorRow_, TextCol));
    editor_->raise();
    dropDown_->raise();
}

void PickedRowsGrid::clear()
{
    grid_->clearRows();
    hideEditor();
}

void PickedRowsGrid::load(const QList<ManagerGroupSettings::GridRow> &rows)
{
    QList<QStringList> cells;
    cells.reserve(rows.size());
    // A row without an ID gets an empty ID cell, which rows() turns back into no ID.
    for (qsizetype i = 0; i < rows.size(); ++i)
        cells << QStringList{QString::number(i + 1), rows[i].text,
                             rows[i].id ? QString::number(*rows[i].id) : QString(), rows[i].code};
    grid_->setRows(cells);
    hideEditor();
}

void PickedRowsGrid::setGroupChosen(bool chosen)
{
    groupChosen_ = chosen;
    if (!chosen)
        editorRow_.reset();
    updateControls();
}

void PickedRowsGrid::hideEditor()
{
    editorRow_.reset();
    updateControls();
}

void PickedRowsGrid::openEditor()
{
    if (!hasDataRows())
        return;
    // The current row may be a heading row, so it is raised to the first data row: with one
    // heading row, 0 becomes 1.
    const int row = std::max(grid_->row(), grid_->fixedRows());
    grid_->setCurrentCell(row, TextCol);
    grid_->showCell(row, TextCol);
    editorRow_ = row;
    updateControls();
}

void PickedRowsGrid::addRow()
{
    // An empty last row is used again, so repeated clicks don't pile up blank rows.
    if (!hasDataRows() || !grid_->text(grid_->rows() - 1, TextCol).isEmpty())
        grid_->addRow({});
    grid_->setCurrentCell(grid_->rows() - 1, TextCol);
    openEditor();
}

void PickedRowsGrid::pick(const ManagerGroupSettings::Pick &pick)
{
    if (!hasDataRows())
        return;
    // The ID cell stays as it is, so a saved row given another pick still returns its old ID from
    // rows().
    grid_->setText(grid_->row(), TextCol, pick.text);
    grid_->setText(grid_->row(), CodeCol, pick.code);
    addRow();
}

void PickedRowsGrid::removeCurrent()
{
    const int row = grid_->row();
    if (row < grid_->fixedRows() || row >= grid_->rows())
        return;
    if (!prompt_.question(actions_.deleteQuestion(grid_->text(row, TextCol)), AppInfo::title()))
        return;
    bool ok = false;
    // A row never saved has no number here and only leaves the grid. For a saved one the stored
    // record goes first, and if that fails the row stays.
    const int id = grid_->key(row).toInt(&ok);
    if (ok && !actions_.deleteSaved(id))
        return;
    // With one heading row, a count of 2 means this is the only data row, so the grid is cleared
    // instead.
    if (grid_->rows() < 3) {
        grid_->clearRows();
    } else {
        grid_->removeRow(row);
        // Rows above the removed one keep their numbers, so numbering restarts at its position.
        grid_->numberRows(NumberCol, row);
    }
    addRow();
}

// The blank last row left by addRow() is included, with no ID and empty code and text, so the save
// action must expect it.
QList<ManagerGroupSettings::GridRow> PickedRowsGrid::rows() const
{
    QList<ManagerGroupSettings::GridRow> out;
    for (int r = grid_->fixedRows(); r < grid_->rows(); ++r) {
        bool ok = false;
        const int id = grid_->key(r).toInt(&ok);
        out.append({ok ? std::optional<int>(id) : std::nullopt, grid_->text(r, CodeCol), grid_->text(r, TextCol)});
    }
    return out;
}
