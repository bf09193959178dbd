#pragma once

#include <functional>

class QMdiArea;
class QMdiSubWindow;
class QSize;
class QWidget;

// Places a window in the middle of the main window's client area: a child window
// inside the area (at its left or top edge when it is the larger; a maximised one where
// it comes back to when restored), a free-standing one over it.
void CenterInMDI(QWidget *window, QMdiArea *area);
// The same for a work window shown as a child of the main window (call it when the
// window is first shown, once it sits in its child frame).
void CenterInMDI(QWidget *window);

// Centres the window the first time it is shown, one event-loop turn later (the main
// window fits a child frame to its window after showing it). Without an area, over
// the area of the child frame the window sits in; otherwise over the area the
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
