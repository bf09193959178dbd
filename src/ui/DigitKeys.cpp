/*
 * Two guards work together on one box: an event filter judges each key press before the line edit
 * sees it, and a validator covers text that arrives without key presses, such as a paste.
 */
#include "DigitKeys.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <algorithm>

namespace {

class DigitKeyFilter : public QObject {
public:
    DigitKeyFilter(QLineEdit *box, std::function<void()> refused) : QObject(box), refused_(std::move(refused))
    {
        box->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        // all_of() is true for an empty text, so arrow keys type nothing; so do control characters
        // such as Backspace (0x08) and Ctrl+C (0x03).
        const bool typesNothing =
            std::all_of(text.begin(), text.end(), [](QChar c) { return c < u' ' || c == QChar(0x7f); });
        const bool digits = std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (typesNothing || digits)
            return false;
        refused_();
        return true;
    }

private:
    std::function<void()> refused_;
};

} // namespace

void acceptDigitsOnly(QLineEdit *box, std::function<void()> refused)
{
    new DigitKeyFilter(box, std::move(refused));
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
}
