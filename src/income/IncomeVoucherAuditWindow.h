#pragma once

#include "AttachedBills.h"
#include "GridRows.h"
#include "IncomeVoucherAudit.h"

#include <QWidget>

#include <array>
#include <optional>

class FlexGrid;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class Session;

// The income voucher audit (objectName "frm收入凭证审核"): the departments with their
// pending vouchers, or with 用于查询 ticked those submitted in a range of days with
// their result; a voucher clicked shows page by page with its totals and the bills
// attached to it; a post with the voucher-audit right approves or rejects it; the bill
// list is printed or exported.
class IncomeVoucherAuditWindow : public QWidget {
    Q_OBJECT
public:
    explicit IncomeVoucherAuditWindow(Session &session, QWidget *parent = nullptr);

    // Empties the voucher panel: no voucher is shown and nothing can be audited.
    void clearVoucher();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static constexpr int Rows = VoucherPages::LinesPerPage;
    // The line boxes of one column: seven line rows and, for the amounts and the
    // summary, the totals row.
    using LineBoxes = std::array<QLineEdit *, Rows + 1>;

    QWidget *buildTopStrip();
    QWidget *buildPaper();
    QGroupBox *buildBills();
    QWidget *buildButtons();

    // The tree of the mode the window is in.
    void reloadTree();
    void fillTree(const QList<AuditTreeDepartment> &departments);
    void onModeToggled(bool dateRange);
    void onNodeClicked(QTreeWidgetItem *node);
    void showVoucher(int voucherId);
    void showBills(int voucherId);
    void onBillClicked(int row);
    void highlightBill(int row);
    void showInvoiceLines(const QString &book, const QString &number);
    void showPage(int page);
    void fitSummaries();
    void onPageButton(int index);
    void audit(bool approve);
    void printBills();
    void printVoucher();
    void exportBills();
    void searchDepartments(const QString &keyword);
    void jumpToDepartment(QListWidgetItem *item);
    void restoreSplitter();
    void updateControls();

    Session &session_;
    IncomeVoucherAudit logic_;
    bool mayAudit_ = false;
    std::optional<ShownVoucher> shown_; // the voucher on display
    QString attachedSheets_;            // its count of attached bills, once they are listed
    int page_ = 0;                      // its page on display, from 1; 0 for none

    QLineEdit *keyword_;      // Text6
    QListWidget *found_;      // List1
    QCheckBox *dateRange_;    // Check1
    QDateEdit *from_;         // DTPicker1(0)
    QDateEdit *to_;           // DTPicker1(1)
    QPushButton *query_;      // Command6
    QTreeWidget *tree_;       // TreeView1
    std::array<QLabel *, 6> header_{}; // Label5(0..5)
    QLabel *maker_ = nullptr;          // Label4
    QLabel *counter_ = nullptr;        // Label3
    std::array<QLabel *, 2> grandTotals_{}; // Label6(0..1)
    QLabel *auditState_ = nullptr;     // Label9
    QLabel *kind_ = nullptr;           // Label10
    LineBoxes summaries_{};            // Text1
    LineBoxes codes_{};                // Text2 (seven used)
    LineBoxes names_{};                // Text3 (seven used)
    LineBoxes debits_{};               // Text4
    LineBoxes credits_{};              // Text5
    std::array<QPushButton *, 4> pageButtons_{}; // Command1(0..3)
    FlexGrid *bills_ = nullptr;        // MSFlexGrid1
    GridRows<BillRecord> billRows_{nullptr}; // its bills, a row each; the totals row has none
    int highlightedBill_ = 0;          // the bill row in the highlight colour; 0 for none
    QSplitter *splitter_ = nullptr;    // its handle is Picture5
    QWidget *detail_ = nullptr;        // Picture2
    std::array<QLabel *, 6> billDetail_{}; // Label8(0..5)
    FlexGrid *invoiceLines_ = nullptr; // MSFlexGrid3
    QPushButton *printVoucher_;        // Command5
    QPushButton *exportBills_;         // Command8
    QPushButton *printBills_;          // Command7
    QPushButton *approve_;             // Command2
    QPushButton *reject_;              // Command3
};
