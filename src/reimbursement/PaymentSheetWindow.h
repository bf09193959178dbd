#pragma once

#include "PaymentSheets.h"

#include <QWidget>

#include <optional>

class FlexGrid;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedLayout;
class Session;
class VoucherPrintRequest;

// The payment-sheet query window (objectName "frm报销支付确认单"): the payment sheets of
// a method, of payment days, of a department or of one number, latest first; a chosen
// sheet's head and its lines in the grid of its method; the voucher of a line's form
// printed again, the lines exported, and the sheet's bank payment file written again.
// It writes nothing to the database. The list is read again
// each time the window is shown and when the voucher print window it opened returns.
class PaymentSheetWindow : public QWidget {
    Q_OBJECT
public:
    // The reprint asks for the voucher print window through `voucherPrint`.
    PaymentSheetWindow(Session &session, VoucherPrintRequest &voucherPrint, QWidget *parent = nullptr);

    // As the payment window opens it from one of its lists: the method chosen, its lines
    // grid in front, the list read again (at once when shown, else when it is shown).
    // The grid stays in front on later reloads.
    void openFor(PaymentMethod method);
    // Command2: the lines grids emptied and the sheet list read again.
    void refresh();

    // Closed and waiting for its deletion: not to be handed out again.
    bool isClosed() const { return closed_; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildSheetList();
    QWidget *buildConditions();
    QWidget *buildHead();
    QWidget *buildGrids();
    QWidget *buildButtons();
    void connectSignals();
    void updateControls();

    void reload();
    PaymentSheets::Filter filter() const;
    void showSheet(qint64 sheetId);
    void showLines(PaymentMethod method, const QList<PaymentSheets::Line> &lines);
    void clearGrids();
    FlexGrid *grid(PaymentMethod method) const;
    void reprintVoucher();
    void exportLines();
    void writeBankFile();

    Session &session_;
    PaymentSheets logic_;
    VoucherPrintRequest &voucherPrint_;
    std::optional<PaymentMethod> openedFor_;    // the opener's method, whose grid comes to the front
    std::optional<PaymentSheets::Head> shown_;  // the sheet whose head the labels show
    bool closed_ = false;

    QListWidget *sheetList_;           // List1
    QList<QRadioButton *> methods_;    // Option1(0) .. Option1(3)
    QCheckBox *byDays_;                // Check1(0)
    QDateEdit *from_;                  // DTPicker1(0)
    QDateEdit *to_;                    // DTPicker1(1)
    QCheckBox *byNumber_;              // Check1(2)
    QLineEdit *number_;                // Text1
    QCheckBox *byDepartment_;          // Check1(1)
    QComboBox *department_;            // Combo1
    QPushButton *refresh_;             // Command2
    QList<QLabel *> headValues_;       // Label2(0) .. Label2(4)
    QStackedLayout *grids_;
    FlexGrid *cashGrid_;               // MSFlexGrid1
    FlexGrid *onlineGrid_;             // MSFlexGrid2
    FlexGrid *chequeGrid_;             // MSFlexGrid3
    QPushButton *reprint_;             // Command4
    QPushButton *export_;              // Command5
    QPushButton *bankFile_;            // Command1
    QPushButton *close_;               // Command3
};
