/*
 * Watches the key presses of one line edit and either lets each through or replaces it with a Tab
 * press.
 */
#include "NumberBoxKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

bool NumberBoxKeys::accepts(const QString &text, QChar typed)
{
    if (typed >= u'0' && typed <= u'9')
        return true;
    return typed == u'.' && !text.contains(u'.');
}

NumberBoxKeys::NumberBoxKeys(QLineEdit *box) : QObject(box)
{
    box->installEventFilter(this);
}

bool NumberBoxKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const QString typed = key->text();
    // Backspace carries a control character as its text and arrows carry none, so both count as
    // typing nothing.
    const bool typesNothing = typed.isEmpty() || typed[0] < u' ' || typed[0] == QChar(0x7f);
    if (!typesNothing && typed.size() == 1 && accepts(static_cast<QLineEdit *>(watched)->text(), typed[0]))
        return false;
    if (typesNothing && key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    // This Tab passes through the filter again; having no text, it is let through instead of
    // looping.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(watched, &tab);
    return true;
}
