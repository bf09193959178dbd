#pragma once

#include "VoucherImportLayout.h"
#include "VoucherUpload.h"
#include "VoucherUploadClient.h"

#include <QList>
#include <QWidget>

class DepartmentTickRules;
class FlexGrid;
class QCheckBox;
class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class Session;
class TickTree;
class VoucherUploadPanel;
class WorkStatusBar;

// The voucher upload window (objectName "frm财务凭证上传"): the approved, submitted,
// not yet uploaded income vouchers of the ticked departments, listed as entries of the
// external accounting program's import layout, saved as a workbook for it or sent to
// its interface program through the upload panel. It insists on its two settings the
// first time it is shown.
class VoucherUploadWindow : public QWidget {
    Q_OBJECT
public:
    explicit VoucherUploadWindow(Session &session, QWidget *parent = nullptr);
    // The upload's port and time-outs given, not read from the settings.
    VoucherUploadWindow(Session &session, VoucherUploadClient::Options upload, QWidget *parent = nullptr);

    // The listed entries, one per data row of the voucher grid, in row order.
    const QList<VoucherEntry> &entries() const { return entries_; }
    // Empties the list to the grid's heading row.
    void clearEntries();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildTitle();
    QWidget *buildChoice();
    QWidget *buildList();
    QWidget *buildButtons();
    void firstActivation();
    void loadTree();
    void listVouchers();
    void showEntries(const QList<VoucherEntry> &entries);
    void exportWorkbook();
    void writeWorkbook(const QString &path);
    void updateControls();

    Session &session_;
    VoucherUpload logic_;
    QList<VoucherEntry> entries_;
    bool activated_ = false;
    bool uploadOpen_ = false; // the upload panel is open
    bool exporting_ = false;  // a workbook is being chosen and written

    QDateEdit *from_;       // DTPicker1
    QDateEdit *to_;         // DTPicker2
    QCheckBox *selectAll_;  // Check1
    QTreeWidget *tree_;     // TreeView1
    TickTree *ticks_;
    DepartmentTickRules *rules_;
    QWidget *listPanel_;    // Picture3
    QLabel *status_;        // Label1(3)
    FlexGrid *grid_;        // MSFlexGrid1
    FlexGrid *cashFlow_;    // MSFlexGrid2, never shown
    QPushButton *list_;     // Command1
    QPushButton *export_;   // Command7
    QPushButton *upload_;   // Command3
    QPushButton *exit_;     // Command2
    QWidget *buttonBar_;    // Picture4
    VoucherUploadPanel *uploadPanel_; // Picture5
    QProgressBar *progress_; // ProgressBar1
};
