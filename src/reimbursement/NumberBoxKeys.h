#pragma once

#include <QObject>
#include <QString>

class QLineEdit;

// The keys of the amount and sheet-count boxes: a typed character passes only when it
// is a digit, or a point while the box holds none; any other character is dropped and
// the focus moves on to the next control, as Enter does. Keys that type nothing
// (Backspace, arrows) pass.
class NumberBoxKeys : public QObject {
public:
    // Whether the character may be typed into a box holding `text`.
    static bool accepts(const QString &text, QChar typed);

    explicit NumberBoxKeys(QLineEdit *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
