#pragma once

#include "ReimbursementForm.h"

#include <QWidget>

#include <array>

class FlexGrid;
class PaymentListPanel;
class QCheckBox;
class QDateEdit;
class QFrame;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;
class ReturnReasonPanel;
class Session;
class VoucherPrintRequest;

// The cashier's payment window (objectName "frm报销支付确认"): the payable forms of one
// department, or of all, up to a cut-off day, in three lists behind a tab strip: cash,
// cheque and online transfer. Rows are ticked for payment and marked for voucher
// printing; a form's lines show in a floating detail panel, whose attachment column
// opens a line's attachments for review. A list's form goes back to its submitter with a
// reason typed in a panel over the lists; the sheet last confirmed from a list has its
// bank file written, and the cash and online lists open the payment-sheet query.
class PaymentWindow : public QWidget {
    Q_OBJECT
public:
    // The voucher print window comes through `vouchers`.
    PaymentWindow(Session &session, VoucherPrintRequest &vouchers, QWidget *parent = nullptr);

private:
    QWidget *buildFilterBar();
    QFrame *buildDetailPanel();
    void connectSignals();

    void loadDepartments();
    void chooseDepartment(QTreeWidgetItem *node);
    void onAllDepartments();
    void refresh();
    void showDetail(PaymentListPanel *panel, int row);
    void onDetailClick(int row, int col);
    void writeReturn(PaymentMethod list, const QString &reason);
    void writeBankFile(const PaymentListPanel *panel);
    void openSheets(PaymentMethod method);
    void updateControls();

    Session &session_;
    VoucherPrintRequest &vouchers_;
    QString departmentCode_; // the chosen department; empty until one is chosen

    QLineEdit *departmentBox_;  // Text10
    QPushButton *treeButton_;   // Command11
    QTreeWidget *tree_;         // TreeView1
    QCheckBox *allDepartments_; // Check1
    QDateEdit *cutOff_;         // DTPicker4
    QPushButton *refresh_;      // Command12
    QPushButton *close_;        // Command13
    QTabBar *tabs_;             // TabStrip1
    QStackedWidget *stack_;
    std::array<PaymentListPanel *, 3> panels_{}; // Picture3(0..2), by method
    QFrame *detail_;            // Picture5
    FlexGrid *lines_;           // MSFlexGrid4
    ReturnReasonPanel *reason_; // Picture1
};
