#pragma once

#include "ReimbursementForm.h"

#include <QFrame>

class QLineEdit;

// The panel over the payment lists in which the cashier types why a form goes back to
// its submitter (objectName "Picture1"). Hidden until a list's return button opens it
// for that list; 确定 hands the reason to the window, which writes the return and hides
// the panel; 关闭 hides it and writes nothing.
class ReturnReasonPanel : public QFrame {
    Q_OBJECT
public:
    explicit ReturnReasonPanel(QWidget *parent = nullptr);

    // Shows the panel in front for the given list, with an empty reason box that has
    // the focus. Opening it again for another list re-targets it.
    void open(PaymentMethod list);
    PaymentMethod list() const { return list_; }

signals:
    // 确定: the reason exactly as typed, for the list the panel was opened for.
    void confirmed(PaymentMethod list, const QString &reason);

private:
    QLineEdit *reason_; // Text4
    PaymentMethod list_ = PaymentMethod::Cash;
};
