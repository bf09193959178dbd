#pragma once

#include <functional>

class QMdiArea;
class QMdiSubWindow;
class QSize;
class QWidget;

// Places a window in the middle of the main window's client area: a child window
// inside the area (at its left or top edge when it is the larger; a maximised one where
// it comes back to when restored), a top-level one (a dialog, a free-standing window)
// over it, made no larger than the area so that it covers neither the menus nor the
// banner above the area.
void CenterInMDI(QWidget *window, QMdiArea *area);
// The same over the work area the window belongs to (workAreaOf).
void CenterInMDI(QWidget *window);

// The work area of the main window a window belongs to: the area of the child frame it
// sits in, or of the window that opened it; for a window without an opener (a
// free-standing one), the area of the program's main window. None outside a main window.
QMdiArea *workAreaOf(const QWidget *window);

// A top-level window that would be maximised takes the whole work area instead (its
// frame exactly over the area), or is maximised when it belongs to none.
void fillWorkArea(QWidget *window);

// Centres the window the first time it is shown, one event-loop turn later (the main
// window fits a child frame to its window after showing it). Without an area, over
// the work area the window belongs to (workAreaOf); otherwise over the area the
// function gives at that moment (none: the window stays where it is).
void CenterInMDIOnFirstShow(QWidget *window, std::function<QMdiArea *()> area = {});

// Maximises a work window inside the main window each time its child frame becomes
// the active one (on opening too). A window outside a child frame is left alone.
void maximiseWhenActivated(QWidget *window);

// Closes a work window, together with its child frame when it sits in one.
void closeWorkWindow(QWidget *window);

// Shows a work window that another work window opens, as a child of the same main
// window: the first time in a new child frame of the opener's area, at the size the
// window asks for, later in its frame again; either way as the active child. Closing
// the frame discards the window. Opened outside a main window, the window stands on
// its own and closing it discards it.
void showChildWindow(QWidget *opener, QWidget *window);

// Sizes a new child frame around the size its window asks for, no larger than the
// area's viewport (nor smaller than its controls need), and moves it inside the area.
// A frame maximised along with a maximised neighbour stays maximised and takes that
// geometry when restored; a window of a fixed size is not maximised.
void fitIntoArea(QMdiSubWindow *frame, const QSize &wanted);
