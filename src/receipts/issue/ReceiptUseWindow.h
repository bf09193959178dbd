#pragma once

#include "ReceiptUse.h"

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class Session;

// The receipt-use window (objectName "frm票据使用查询"): a book number and a receipt
// number in, a short report on the receipt and its book out.
class ReceiptUseWindow : public QWidget {
    Q_OBJECT
public:
    explicit ReceiptUseWindow(Session &session, QWidget *parent = nullptr);

private:
    void onQuery();
    void append(const QString &text);

    Session &session_;
    ReceiptUse logic_;
    QLineEdit *book_;         // Text2
    QLineEdit *receipt_;      // Text1
    QPushButton *query_;      // Command1
    QPushButton *close_;      // Command2
    QPlainTextEdit *report_;  // Text3
};
