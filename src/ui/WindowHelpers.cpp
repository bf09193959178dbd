#include "WindowHelpers.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

void CenterInMDI(QWidget *window, QMdiArea *area)
{
    if (!window || !area)
        return;
    const QSize client = area->viewport()->size();
    for (QMdiSubWindow *sub : area->subWindowList()) {
        if (sub->widget() == window || sub == window) {
            sub->move((client.width() - sub->width()) / 2, (client.height() - sub->height()) / 2);
            return;
        }
    }
    const QPoint centre = area->viewport()->mapToGlobal(QPoint(client.width() / 2, client.height() / 2));
    const QSize size = window->frameGeometry().size();
    window->move(centre.x() - size.width() / 2, centre.y() - size.height() / 2);
}

void CenterInMDI(QWidget *window)
{
    for (QWidget *w = window; w; w = w->parentWidget())
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w)) {
            CenterInMDI(window, sub->mdiArea());
            return;
        }
}

void closeWorkWindow(QWidget *window)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        sub->close();
    else
        window->close();
}
