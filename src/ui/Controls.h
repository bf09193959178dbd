#pragma once

#include <QString>
#include <QStyle>
#include <QWidget>

#include <utility>

// Makes a control with its objectName, the name tests and the window's logic find it
// by. The arguments are the control's own before its parent:
//     auto *save = named<QPushButton>(this, QStringLiteral("Command3"), QStringLiteral("确定"));
template <class Control, class... Args>
Control *named(QWidget *parent, const QString &objectName, Args &&...args)
{
    auto *control = new Control(std::forward<Args>(args)..., parent);
    control->setObjectName(objectName);
    return control;
}

class QAction;
class QLineEdit;
class QToolBar;

// Adds a toolbar button with its objectName and caption, its icon from the desktop
// theme, else the style's standard pixmap.
QAction *namedAction(QToolBar *toolbar, const QString &objectName, const QString &caption, const QString &themeIcon,
                     QStyle::StandardPixmap fallback);

// Shows a text in a read-only box from its beginning (setText alone scrolls the box to
// the text's end, cutting its first character), with the whole text as the box's
// tooltip while the box is too narrow for it.
void showFromStart(QLineEdit *box, const QString &text);
// The width a box needs to show its text whole.
int wholeTextWidth(const QLineEdit *box, const QString &text);
