#pragma once

#include "PreviewSource.h"
#include "RecordBrowser.h"
#include "Session.h"

#include <QCloseEvent>
#include <QWidget>

#include <utility>

// What the receipt records windows share as windows: each lists one manager group's
// records at a time through its `Logic` (read with the session's database) in a
// RecordBrowser, its preview prints through it, and the program hands out one of each
// until it is closed.
template <class Logic>
class RecordsWindow : public QWidget, public PreviewSource {
public:
    using Browser = RecordBrowser<Logic>;

    // The group whose records are listed. Another group offers its own departments,
    // none of them chosen, and turns the department filter off.
    void setManagerId(int managerId)
    {
        if (managerId == managerId_)
            return;
        managerId_ = managerId;
        loadDepartments();
    }
    int managerId() const { return managerId_; }

    // The record the preview shows, printed in full on a chosen printer.
    QString printPreviewed() override { return browser_.printPreviewed(); }

    // Closed and waiting for its deletion: not to be handed out again.
    bool isClosed() const { return closed_; }

protected:
    RecordsWindow(Session &session, typename Browser::Shape shape, QWidget *parent)
        : QWidget(parent), session_(session), logic_(session.db()), browser_(this, session, logic_, std::move(shape))
    {
    }
    void closeEvent(QCloseEvent *event) override
    {
        closed_ = true;
        QWidget::closeEvent(event);
    }
    // The departments of the group `managerId()`, offered anew as setManagerId says.
    virtual void loadDepartments() = 0;

    Session &session_;
    Logic logic_;
    Browser browser_; // MSFlexGrid1, MSFlexGrid2 and the record clicked last

private:
    int managerId_ = 0;
    bool closed_ = false;
};
