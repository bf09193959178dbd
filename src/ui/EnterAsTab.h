#pragma once

#include <QObject>

class QWidget;

// Makes Enter in the watched widgets move the focus on as Tab does, without the key
// reaching the widget or the dialog's default button.
class EnterAsTab : public QObject {
public:
    explicit EnterAsTab(QObject *parent) : QObject(parent) {}
    void watch(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
