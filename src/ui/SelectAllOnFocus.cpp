/*
 * Queues a select-all whenever a line edit gains the focus, through an event filter.
 */
#include "SelectAllOnFocus.h"

#include <QEvent>
#include <QLineEdit>
#include <QTimer>

namespace {

class SelectAllFilter : public QObject {
public:
    // The box is the parent, so the filter is deleted with it.
    explicit SelectAllFilter(QLineEdit *box) : QObject(box), box_(box) { box->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == box_ && event->type() == QEvent::FocusIn)
            QTimer::singleShot(0, box_, &QLineEdit::selectAll);
        return false;
    }

private:
    QLineEdit *box_;
};

} // namespace

void selectAllOnFocus(QLineEdit *box)
{
    new SelectAllFilter(box);
}
