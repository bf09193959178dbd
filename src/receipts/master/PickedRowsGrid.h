#pragma once

#include "ManagerGroupSettings.h"

#include <QWidget>

#include <functional>
#include <optional>

class FlexGrid;
class Prompt;
class QLineEdit;
class QPushButton;
class QToolButton;

// A grid of rows picked from a list (a group's departments or receipt types): number,
// "code name", the hidden record ID and the hidden code. A cell editor stands over the
// current row's text with a drop-down button that asks the window for a pick; deleting
// writes at once, added and picked rows are written by the save button.
class PickedRowsGrid : public QWidget {
    Q_OBJECT
public:
    // The controls' objectNames.
    struct Names {
        QString grid, editor, dropDown, add, remove, save;
    };
    struct Captions {
        QString label, heading, add, remove, save;
    };
    struct Actions {
        std::function<QString(const QString &cellText)> deleteQuestion;
        std::function<bool(int id)> deleteSaved; // writes the deletion of a saved row; false: failed
        std::function<void(const QList<ManagerGroupSettings::GridRow> &)> save;
    };

    PickedRowsGrid(const Names &names, const Captions &captions, Prompt &prompt, QWidget *parent = nullptr);

    // What deleting and saving do; set before the grid is used.
    void setActions(Actions actions) { actions_ = std::move(actions); }
    FlexGrid *grid() const { return grid_; }
    // Where a pick list lies, in the window's coordinates: over the grid from its left
    // edge to the cell editor's right edge, as tall as the grid.
    QRect pickerRect(QWidget *window) const;

    void clear();
    void load(const QList<ManagerGroupSettings::GridRow> &rows);
    void setGroupChosen(bool chosen);
    // The drop-down's pick goes into the current row; then the editor moves on to an
    // empty last row.
    void pick(const ManagerGroupSettings::Pick &pick);
    void hideEditor();
    QList<ManagerGroupSettings::GridRow> rows() const;

signals:
    void pickRequested();

private:
    void openEditor();
    void addRow();
    void removeCurrent();
    bool hasDataRows() const;
    void updateControls();

    Prompt &prompt_;
    Actions actions_;
    bool groupChosen_ = false;
    std::optional<int> editorRow_; // the row the cell editor stands on, while it is shown
    FlexGrid *grid_;
    QLineEdit *editor_;
    QToolButton *dropDown_;
    QPushButton *add_, *remove_, *save_;
};
