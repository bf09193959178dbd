#pragma once

#include <QApplication>

// The wait cursor for the lifetime of a scope: restored however the scope is left,
// an exception included. Scopes nest.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};
