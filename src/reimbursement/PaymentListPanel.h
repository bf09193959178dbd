#pragma once

#include "PaymentLists.h"
#include "Prompt.h"

#include <QWidget>

#include <functional>

class FlexGrid;
class QDateTime;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class Session;
class VoucherPrintRequest;

// One list panel of the payment window (objectName "Picture3(n)"): the heading strip
// with the list's unpaid total, the grid of one payment method's payable forms with its
// selection and print marks, and the button bar with the payment date and the total of
// the forms ticked for payment; it numbers and prints the vouchers of the rows marked
// for printing and pays the ticked forms. The three panels differ only by their method.
class PaymentListPanel : public QWidget {
    Q_OBJECT
public:
    // The voucher print window comes through `vouchers`.
    PaymentListPanel(Session &session, PaymentMethod method, VoucherPrintRequest &vouchers,
                     QWidget *parent = nullptr);

    PaymentMethod method() const { return method_; }
    FlexGrid *grid() const { return grid_; }

    // Reloads the list from the database, every row with both marks off and the selected
    // total as loaded; a failed load is shown and leaves the list, its marks and so its
    // total as they were. Says whether it reloaded.
    bool load(const std::optional<QString> &departmentCode, const QDate &cutOff);
    // The number of the payment sheet last confirmed from this list, for its bank file;
    // empty before the first.
    const QString &lastSheetNumber() const { return lastSheet_; }
    QDateTime paymentDate() const;

    // How a return of the current row ended.
    enum class ReturnEnd {
        Returned,   // the form went back; its row is out of the list
        Refused,    // the form may no longer go back: paid, returned or voided meanwhile
        NotWritten, // no current row, a blank reason or a failed write: to be tried again
    };
    // Sends the form of the current row back to its submitter with the reason and takes
    // the row out of the list; a refusal or a failure is shown and leaves the list as
    // it was.
    ReturnEnd returnCurrentForm(const QString &reason);

    // What the detail panel repeats from a row: its department, person and claim date.
    QStringList detailHeading(int row) const;

signals:
    // A double-click on a row, or a click in its "查看" column.
    void detailRequested(int row);
    // 出纳退单 on a list with rows.
    void returnRequested();
    // The bank-file button, for the sheet last confirmed from this list.
    void bankFileRequested();
    // The picture button that opens the payment-sheet query for this list's method.
    void sheetsRequested();

private:
    QWidget *buildHeading();
    QWidget *buildButtons();
    void showForms(const PaymentLists::Loaded &loaded);
    void onClick(int row, int col);
    void toggleSelection(int row);
    void togglePrintMark(int row);
    void onPrintVouchers();
    bool numberVouchers(const QList<int> &rows);
    void onConfirm();
    QList<PayableForm> tickedForms() const;
    void removeRow(int row);
    bool write(const std::function<void()> &action, Prompt::Icon refusalIcon, bool *refused = nullptr);
    void updateControls();
    // The form a data row of the grid shows.
    PayableForm &formAt(int row);
    const PayableForm &formAt(int row) const;

    Session &session_;
    PaymentMethod method_;
    VoucherPrintRequest &vouchers_;
    QList<PayableForm> forms_; // one per data row, in row order
    // What the list was last loaded with, to reload it after a payment.
    std::optional<QString> departmentCode_;
    QDate cutOff_;
    QString lastSheet_;
    PaymentLists::TickedTotal ticked_;
    bool returnOffered_ = false; // a click in a list with rows offers 出纳退单 for good

    QLabel *unpaid_;          // Label2 / Label4 / Label3
    FlexGrid *grid_;          // MSFlexGrid1 / 2 / 3
    QDateTimeEdit *paymentDate_; // DTPicker1 / 2 / 3
    QLineEdit *selected_;     // Text1 / 2 / 3
    QPushButton *print_;      // Command7 / 23 / 8
    QPushButton *confirm_;    // Command2 / 4 / 6
    QPushButton *bankFile_;   // Command1 / 3 / 5
    QPushButton *sheets_;     // Command9 / 17 / 10
    QPushButton *return_;     // Command14 / 15 / 16
    QPushButton *export_;     // Command20 / 21 / 22
};
