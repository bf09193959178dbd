#include "EnterClicksButton.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace {

class Filter : public QObject {
public:
    explicit Filter(QObject *parent) : QObject(parent) { setObjectName(QStringLiteral("EnterClicksButton")); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        // The key reaches the focused button first; where the button lets it pass on to
        // its parents, those are not buttons with the focus.
        auto *button = qobject_cast<QPushButton *>(watched);
        if (!button || !button->hasFocus() || !button->isEnabled())
            return false;
        button->click();
        return true; // not clicked a second time by a dialog's own handling
    }
};

} // namespace

void EnterClicksButton::install()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || app->findChild<QObject *>(QStringLiteral("EnterClicksButton"), Qt::FindDirectChildrenOnly))
        return;
    app->installEventFilter(new Filter(app));
}
