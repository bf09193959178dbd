#include "PickedRowsGrid.h"

#include "AppInfo.h"
#include "FlexGrid.h"
#include "Prompt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int NumberCol = 0, TextCol = 1, IdCol = 2;

} // namespace

PickedRowsGrid::PickedRowsGrid(const Names &names, Prompt &prompt, QWidget *parent)
    : QWidget(parent), prompt_(prompt), grid_(new FlexGrid(this)),
      editor_(new QLineEdit(grid_->viewport())), dropDown_(new QToolButton(grid_->viewport())),
      add_(new QPushButton(this)), remove_(new QPushButton(this)), save_(new QPushButton(this))
{
    grid_->setObjectName(QString::fromUtf8(names.grid));
    editor_->setObjectName(QString::fromUtf8(names.editor));
    dropDown_->setObjectName(QString::fromUtf8(names.dropDown));
    add_->setObjectName(QString::fromUtf8(names.add));
    remove_->setObjectName(QString::fromUtf8(names.remove));
    save_->setObjectName(QString::fromUtf8(names.save));
    const QString kind = names.heading == u"部门" ? QStringLiteral("部门") : QStringLiteral("票据");
    add_->setText(QStringLiteral("添加") + kind);
    remove_->setText(QStringLiteral("删除") + kind);
    save_->setText(kind + QStringLiteral("保存"));

    grid_->setFormatString(QStringLiteral("^序|<") + names.heading + u'|');
    grid_->setColWidthTwips(NumberCol, 500);
    grid_->setColWidthTwips(TextCol, 5400);
    grid_->setKeyColumn(IdCol);
    grid_->setRowSelection(true);
    // Only a picked value changes a cell.
    editor_->setReadOnly(true);
    dropDown_->setText(QStringLiteral("▼"));
    hideEditor();

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(add_);
    buttons->addWidget(remove_);
    buttons->addStretch();
    buttons->addWidget(save_);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(names.heading == u"部门" ? QStringLiteral("所管理部门") : QStringLiteral("所管理票据类型"),
                                 this));
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);

    connect(grid_, &FlexGrid::cellClicked, this, [this] { openEditor(); });
    connect(dropDown_, &QToolButton::clicked, this, &PickedRowsGrid::pickRequested);
    connect(add_, &QPushButton::clicked, this, &PickedRowsGrid::addRow);
    connect(remove_, &QPushButton::clicked, this, &PickedRowsGrid::removeCurrent);
    connect(save_, &QPushButton::clicked, this, [this] { actions_.save(rows()); });
    setGroupChosen(false);
}

QRect PickedRowsGrid::editorRect(QWidget *window) const
{
    return QRect(editor_->mapTo(window, QPoint(0, 0)), QSize(editor_->width() + dropDown_->width(), editor_->height()));
}

bool PickedRowsGrid::hasDataRows() const
{
    return grid_->rows() > grid_->fixedRows();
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
    for (qsizetype i = 0; i < rows.size(); ++i)
        cells << QStringList{QString::number(i + 1), rows[i].text, rows[i].id ? QString::number(*rows[i].id) : QString()};
    grid_->setRows(cells);
    hideEditor();
}

void PickedRowsGrid::setGroupChosen(bool chosen)
{
    add_->setEnabled(chosen);
    save_->setEnabled(chosen);
    remove_->setEnabled(false);
    if (!chosen)
        hideEditor();
}

void PickedRowsGrid::hideEditor()
{
    editor_->hide();
    dropDown_->hide();
    remove_->setEnabled(false);
}

void PickedRowsGrid::openEditor()
{
    if (!hasDataRows())
        return;
    const int row = std::max(grid_->row(), grid_->fixedRows());
    grid_->setCurrentCell(row, TextCol);
    grid_->showCell(row, TextCol);
    const QRect cell = grid_->visualRect(grid_->model()->index(row, TextCol));
    const int buttonWidth = cell.height();
    editor_->setGeometry(cell.adjusted(0, 0, -buttonWidth, 0));
    dropDown_->setGeometry(cell.right() - buttonWidth + 1, cell.top(), buttonWidth, cell.height());
    editor_->setText(grid_->text(row, TextCol));
    editor_->show();
    dropDown_->show();
    editor_->raise();
    dropDown_->raise();
    remove_->setEnabled(save_->isEnabled() && !editor_->text().isEmpty());
}

void PickedRowsGrid::addRow()
{
    if (!hasDataRows() || !grid_->text(grid_->rows() - 1, TextCol).isEmpty())
        grid_->addRow({});
    grid_->setCurrentCell(grid_->rows() - 1, TextCol);
    openEditor();
    remove_->setEnabled(false);
}

void PickedRowsGrid::pick(const QString &text)
{
    if (!hasDataRows())
        return;
    grid_->setText(grid_->row(), TextCol, text);
    addRow();
}

void PickedRowsGrid::removeCurrent()
{
    const int row = grid_->row();
    if (row < grid_->fixedRows() || row >= grid_->rows())
        return;
    const QString cellText = grid_->text(row, TextCol);
    if (!prompt_.question(actions_.deleteQuestion(cellText), AppInfo::title()))
        return;
    bool ok = false;
    const int id = grid_->key(row).toInt(&ok);
    if (ok && !actions_.deleteSaved(id))
        return;
    if (grid_->rows() < 3) {
        grid_->clearRows();
    } else {
        grid_->removeRow(row);
        for (int r = row; r < grid_->rows(); ++r)
            grid_->setText(r, NumberCol, QString::number(r));
    }
    addRow();
}

QList<ManagerGroupSettings::GridRow> PickedRowsGrid::rows() const
{
    QList<ManagerGroupSettings::GridRow> out;
    for (int r = grid_->fixedRows(); r < grid_->rows(); ++r) {
        bool ok = false;
        const int id = grid_->key(r).toInt(&ok);
        out.append({ok ? std::optional<int>(id) : std::nullopt, grid_->text(r, TextCol)});
    }
    return out;
}
