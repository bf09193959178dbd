#pragma once

class QMdiArea;
class QWidget;

// Places a window in the middle of the main window's client area: a child window
// inside the area (negative when it is the larger), a free-standing one over it.
void CenterInMDI(QWidget *window, QMdiArea *area);
// The same for a work window shown as a child of the main window (call it when the
// window is first shown, once it sits in its child frame).
void CenterInMDI(QWidget *window);

// Closes a work window, together with its child frame when it sits in one.
void closeWorkWindow(QWidget *window);
