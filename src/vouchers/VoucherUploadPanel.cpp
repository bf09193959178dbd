/*
 * Leads the user through one upload per opening: open() reads the host and the lines and builds a
 * client, the user connects, and startUpload() claims the vouchers before the client sends
 * anything. From then on the client's signals drive the panel, filling the status boxes, switching
 * the wait display and calling onSaved() to mark the vouchers. The claim lives in claim_ from the
 * start until the upload ends or the panel closes, and destroying it releases the rows. What the
 * buttons allow follows from started_ and the client's phase, so updateControls() has to run after
 * either changes.
 */
#include "VoucherUploadPanel.h"

#include "Controls.h"
#include "Database.h"
#include "DbErrorBox.h"
#include "DragByBackground.h"
#include "Prompt.h"
#include "Session.h"
#include "VoucherUpload.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

namespace {

// A read-only status display: it holds a message of up to this many characters on one
// line and wraps a longer one, rather than cutting it.
constexpr int StatusLineChars = 20;

QLabel *statusBox(QWidget *parent, const QString &name)
{
    auto *box = named<QLabel>(parent, name);
    box->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    box->setWordWrap(true);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    box->setMargin(2);
    const QFontMetrics metrics = box->fontMetrics();
    const int frame = 2 * (box->frameWidth() + box->margin());
    // Room for 20 full-width characters on one line, plus the frame and margin on both sides. It
    // is a minimum, so a wrapped message can make the box taller.
    box->setMinimumSize(metrics.horizontalAdvance(QString(StatusLineChars, u'国')) + frame, metrics.height() + frame);
    return box;
}

} // namespace

// Builds the controls once and leaves the panel hidden; there is no client until open(), so
// client_ may be null in whatever runs before that.
VoucherUploadPanel::VoucherUploadPanel(Session &session, VoucherUploadClient::Options options, QWidget *parent,
                                       VoucherUploadLease lease)
    : QFrame(parent), session_(session), logic_(session.db()), options_(options), lease_(lease),
      closeImage_(named<QToolButton>(this, QStringLiteral("Image1(0)"))),
      connect_(named<QPushButton>(this, QStringLiteral("Command6"), QStringLiteral("连接"))),
      start_(named<QPushButton>(this, QStringLiteral("Command5"), QStringLiteral("开始上传"))),
      close_(named<QPushButton>(this, QStringLiteral("Command4"), QStringLiteral("关闭"))),
      waitNotice_(named<QLabel>(this, QStringLiteral("Label3"), QStringLiteral("请等待接口回传凭证保存结果......")))
{
    setObjectName(QStringLiteral("Picture5"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    host_ = named<QLineEdit>(this, QStringLiteral("Text1(0)"));
    host_->setReadOnly(true); // only the configured host is used
    // The boxes are numbered from 1, because Text1(0) is the host field: connection_[0] becomes
    // Text1(1) and connection_[1] becomes Text1(2).
    for (int i = 0; i < int(connection_.size()); ++i)
        connection_[i] = statusBox(this, QStringLiteral("Text1(%1)").arg(i + 1));
    closeImage_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    closeImage_->setAutoRaise(true);
    QFont notice(QStringLiteral("微软雅黑"), 9);
    notice.setBold(true);
    waitNotice_->setFont(notice);
    waitNotice_->setStyleSheet(QStringLiteral("color: red"));
    // Its room is kept while it is hidden: showing it must not take room from the boxes.
    QSizePolicy keepRoom = waitNotice_->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    waitNotice_->setSizePolicy(keepRoom);

    auto *frame = named<QGroupBox>(this, QStringLiteral("Frame1"), QStringLiteral("上传状态"));
    auto *frameLayout = new QGridLayout(frame);
    const std::array<const char16_t *, 2> uploadCaptions = {u"上传过程", u"上传结果"};
    for (int i = 0; i < int(upload_.size()); ++i) {
        upload_[i] = statusBox(frame, QStringLiteral("Text2(%1)").arg(i));
        // The captions continue the numbering of the labels below: Label2(0) is the heading, 1 to
        // 3 belong to the connection rows, and 4 and 5 are these two.
        frameLayout->addWidget(named<QLabel>(frame, QStringLiteral("Label2(%1)").arg(i + 4), QString::fromUtf16(uploadCaptions[i])), i, 0);
        frameLayout->addWidget(upload_[i], i, 1);
    }

    auto *layout = new QGridLayout(this);
    layout->addWidget(named<QLabel>(this, QStringLiteral("Label2(0)"), QStringLiteral("凭证上传接口通讯状态")), 0, 0, 1, 2);
    layout->addWidget(closeImage_, 0, 2, Qt::AlignRight);
    const std::array<const char16_t *, 3> connectionCaptions = {u"接口程序IP地址", u"接口程序通讯状态",
                                                                 u"接口程序连接状态"};
    for (int i = 0; i < int(connectionCaptions.size()); ++i)
        layout->addWidget(named<QLabel>(this, QStringLiteral("Label2(%1)").arg(i + 1), QString::fromUtf16(connectionCaptions[i])), i + 1, 0);
    layout->addWidget(host_, 1, 1);
    // Row 0 is the heading and row 1 the host with the connect button beside it, so these boxes
    // take rows 2 and 3 and span the button's column as well.
    for (int i = 0; i < int(connection_.size()); ++i)
        layout->addWidget(connection_[i], i + 2, 1, 1, 2);
    layout->addWidget(connect_, 1, 2);
    layout->addWidget(frame, 4, 0, 1, 3);
    layout->addWidget(waitNotice_, 5, 0, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(start_);
    buttons->addWidget(close_);
    layout->addLayout(buttons, 6, 0, 1, 3);

    connect(connect_, &QPushButton::clicked, this, &VoucherUploadPanel::connectToInterface);
    connect(start_, &QPushButton::clicked, this, &VoucherUploadPanel::startUpload);
    connect(close_, &QPushButton::clicked, this, &VoucherUploadPanel::closePanel);
    connect(closeImage_, &QToolButton::clicked, this, &VoucherUploadPanel::closePanel);
    DragByBackground::attach(this);
    hide();
}

// The window closing with the panel open still says goodbye to the interface program;
// nothing the client reports then reaches the panel.
VoucherUploadPanel::~VoucherUploadPanel()
{
    if (client_) {
        // Comes before close(), which can still take a waiting reply and emit signals; their
        // handlers would use a panel already being destroyed.
        QObject::disconnect(client_, nullptr, nullptr, nullptr);
        client_->close();
    }
}

// Does everything that can fail or be refused first, using local variables, so that a failed
// reading leaves the panel, its lines and its client as they were.
void VoucherUploadPanel::open(const QList<VoucherEntry> &entries)
{
    if (entries.isEmpty())
        return;
    Prompt &prompt = session_.prompt();
    prompt.message(InterfaceUpload::confirmAccountsText(), VoucherUpload::title(), Prompt::Icon::Warning);
    std::optional<QString> host;
    if (!attempt(prompt, [&] { host = logic_.interfaceHostSetting(); }))
        return;
    // A host that is not set stops here, whereas one that is set but empty opens the panel and is
    // refused by connectToInterface().
    if (!host) {
        prompt.message(InterfaceUpload::noHostText(), QStringLiteral("系统提示:"), Prompt::Icon::Information);
        return;
    }
    QList<VoucherInterfaceLine> lines;
    if (!attempt(prompt, [&] { lines = logic_.lines(entries); }))
        return;
    lines_ = lines;
    started_ = false;
    // A client cannot be used again after close(), and the host may have changed since, so each
    // opening gets a new one. Deleting the old client also removes its connections to the panel;
    // on the first opening the pointer is null and nothing is deleted.
    delete client_;
    client_ = new VoucherUploadClient(VoucherUploadClient::hostFor(*host), options_, this);
    connect(client_, &VoucherUploadClient::socketStatusChanged, connection_[0], &QLabel::setText);
    connect(client_, &VoucherUploadClient::connectionStatusChanged, connection_[1], &QLabel::setText);
    connect(client_, &VoucherUploadClient::progressChanged, upload_[0], &QLabel::setText);
    connect(client_, &VoucherUploadClient::resultChanged, upload_[1], &QLabel::setText);
    connect(client_, &VoucherUploadClient::saved, this, &VoucherUploadPanel::onSaved);
    // Saved and marked, or stopped: what is still claimed can be uploaded again (a claim
    // kept for saved vouchers that were not marked stays).
    connect(client_, &VoucherUploadClient::ended, this, [this] { claim_.reset(); });
    // The wait cursor lasts as long as the object in waitCursor_. The client has changed its phase
    // before it emits this, so updateControls() reads the new state.
    connect(client_, &VoucherUploadClient::awaitingSaveChanged, this, [this](bool awaiting) {
        if (awaiting)
            waitCursor_ = std::make_unique<WaitCursor>();
        else
            waitCursor_.reset();
        updateControls();
    });

    // Shows the setting as it is stored, not the address that hostFor() made of it.
    host_->setText(*host);
    connection_[0]->clear();
    connection_[1]->clear();
    upload_[0]->setText(QStringLiteral("等待上传"));
    upload_[1]->clear();
    updateControls();
    adjustSize();
    // Centred by hand, since no layout places the panel: in an area 1000 wide a panel 400 wide is
    // put at x = 300. adjustSize() has to come first for the size to be right.
    if (QWidget *area = parentWidget())
        move((area->width() - width()) / 2, (area->height() - height()) / 2);
    show();
    raise();
    emit opened();
}

void VoucherUploadPanel::connectToInterface()
{
    if (host_->text().isEmpty()) {
        session_.prompt().message(InterfaceUpload::emptyHostText(), VoucherUpload::title(), Prompt::Icon::Information);
        return;
    }
    client_->connectToInterface();
}

// The checks that need no database come first and the claim last, so that no voucher is held
// against other clients while the user is still reading a question.
void VoucherUploadPanel::startUpload()
{
    Prompt &prompt = session_.prompt();
    if (!client_->isConnected()) {
        prompt.message(InterfaceUpload::notConnectedText(), VoucherUpload::title(), Prompt::Icon::Information);
        return;
    }
    if (const auto refusal = VoucherInterfaceMessages::firstRefusal(lines_)) {
        prompt.message(*refusal, VoucherUpload::title(), Prompt::Icon::Warning);
        return;
    }
    if (!prompt.question(InterfaceUpload::startQuestion(), VoucherUpload::title()))
        return;
    // When the claim is refused or fails, started_ is still false and the start button stays
    // usable for another try.
    if (!attempt(prompt, [&] { claim_ = VoucherUploadClaim::take(session_.db(), lines_, lease_); }, DbErrorForm::Coded))
        return;
    connect(claim_.get(), &VoucherUploadClaim::lost, client_,
            [this] { client_->stopSending(VoucherUploadClaim::lostText()); });
    // Stays true after the upload ends, whatever its result; closing or reopening the panel resets
    // it. A stopped upload is therefore repeated from a newly opened panel, with lines read again.
    started_ = true;
    updateControls();
    // Set before start(), which can report a result at once when the connection has dropped; set
    // afterwards, this text would cover that result.
    upload_[1]->setText(QStringLiteral(" 正在上传..."));
    client_->start(lines_);
}

// Runs inside the client's saved() signal, before ended() destroys the claim, so claim_ is still
// there for the marking. The client counts the upload as over by then, so a connection lost while
// a message box is open cannot end it a second time.
void VoucherUploadPanel::onSaved()
{
    Prompt &prompt = session_.prompt();
    if (!attempt(prompt, [&] { logic_.markUploaded(*claim_, lines_, QDate::currentDate(), session_.context().gUserNo); },
                 DbErrorForm::Critical)) {
        // Saved but not marked: no upload may send them again.
        try {
            claim_->keepUnmarked();
        } catch (const DbError &) {
            // The box above has said it; the rows run out as a stopped upload's.
        }
        // lines_ is kept and uploaded() is not emitted, so the window is not told to empty its
        // list of vouchers that are still unmarked.
        return;
    }
    // The claim goes before the message box, which may stay open for long. The handler of ended()
    // then finds claim_ empty, which does no harm.
    claim_.reset();
    lines_.clear();
    emit uploaded();
    prompt.message(InterfaceUpload::markedText(), VoucherUpload::title(), Prompt::Icon::Information);
}

void VoucherUploadPanel::closePanel()
{
    // The client is closed while the claim still exists, because close() may take a save result
    // that has already arrived, and onSaved() needs the claim to mark the vouchers.
    if (client_)
        client_->close();
    // Closing the client does not itself emit ended(), so the claim and the wait cursor are let go
    // here.
    claim_.reset();
    waitCursor_.reset();
    started_ = false;
    hide();
    updateControls();
    emit closed();
}

// The panel floats outside any layout, so nothing else grows it when a message wraps
// onto another line: once its layout has taken the change in, it grows to what the
// layout asks for at its width, and never shrinks.
bool VoucherUploadPanel::event(QEvent *event)
{
    const bool handled = QFrame::event(event);
    if (event->type() == QEvent::LayoutRequest) {
        // The width is settled first, because the height of wrapped text depends on it. At a
        // height of 300, with a minimum of 280 and 330 asked for at that width, the panel grows to
        // 330; a heightForWidth() of -1, meaning no such dependence, loses to the other values.
        const int w = std::max(width(), minimumSizeHint().width());
        resize(w, std::max({height(), minimumSizeHint().height(), heightForWidth(w)}));
    }
    return handled;
}

void VoucherUploadPanel::updateControls()
{
    // Closing is refused while the interface program is saving the upload.
    const bool awaitingSave = client_ && client_->isAwaitingSave();
    // Follows started_ rather than the client's phase, so the button does not come back when an
    // upload ends.
    start_->setEnabled(!started_);
    close_->setEnabled(!awaitingSave);
    closeImage_->setEnabled(!awaitingSave);
    waitNotice_->setVisible(awaitingSave);
}
