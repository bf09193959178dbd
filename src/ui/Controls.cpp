#include "Controls.h"

#include <QAction>
#include <QToolBar>

QAction *namedAction(QToolBar *toolbar, const QString &objectName, const QString &caption, const QString &themeIcon,
                     QStyle::StandardPixmap fallback)
{
    QAction *action = toolbar->addAction(QIcon::fromTheme(themeIcon, toolbar->style()->standardIcon(fallback)), caption);
    action->setObjectName(objectName);
    return action;
}
