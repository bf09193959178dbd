#pragma once

#include "VoucherImportLayout.h"
#include "VoucherInterfaceLine.h"
#include "InterfaceUpload.h"
#include "VoucherUploadClaim.h"
#include "VoucherUploadClient.h"
#include "WaitCursor.h"

#include <QFrame>
#include <QList>

#include <array>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class Session;

// The upload panel of the voucher upload window (objectName "Picture5"): shows the
// interface program's host from the settings table, connects to it, sends the listed
// entries it could claim against every other client and, once the interface program
// saved them, marks their income vouchers as uploaded. It can be dragged by its background. Hidden until open(); the window keeps
// its button bar disabled from opened() to closed() and empties its list on uploaded().
class VoucherUploadPanel : public QFrame {
    Q_OBJECT
public:
    VoucherUploadPanel(Session &session, VoucherUploadClient::Options options, QWidget *parent = nullptr,
                       VoucherUploadLease lease = {});
    ~VoucherUploadPanel() override;

    // 上传 over the listed entries: nothing over an empty list; stays closed when the
    // host is not set.
    void open(const QList<VoucherEntry> &entries);

signals:
    void opened();
    void closed();
    // The entries are saved by the interface program and marked here.
    void uploaded();

protected:
    bool event(QEvent *event) override;

private:
    void connectToInterface();
    void startUpload();
    void closePanel();
    void onSaved();
    void updateControls();

    Session &session_;
    InterfaceUpload logic_;
    VoucherUploadClient::Options options_;
    VoucherUploadLease lease_;
    VoucherUploadClient *client_ = nullptr;
    QList<VoucherInterfaceLine> lines_;
    // The vouchers of the upload that runs, held from its start until it ends.
    std::unique_ptr<VoucherUploadClaim> claim_;
    bool started_ = false;
    std::unique_ptr<WaitCursor> waitCursor_;

    QToolButton *closeImage_;            // Image1(0)
    QLineEdit *host_;                    // Text1(0)
    std::array<QLabel *, 2> connection_; // Text1(1) socket, Text1(2) connection
    std::array<QLabel *, 2> upload_;     // Text2(0) progress, Text2(1) result
    QPushButton *connect_;               // Command6
    QPushButton *start_;                 // Command5
    QPushButton *close_;                 // Command4
    QLabel *waitNotice_;                 // Label3
};
