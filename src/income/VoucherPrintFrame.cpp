/*
 * Builds the dialog in the constructor but leaves loading to the first show, which queues the
 * derived window's prepare(). The layout in page_ is what the parts share: loadLayout() fills it
 * and hands it to the paper, the derived window changes it through page(), and printPage() sends
 * it to the printer. Page buttons go through turner_ to showPage(). A window therefore calls
 * loadLayout() before it touches page(), and startPages() before its buttons can turn anything.
 */
#include "VoucherPrintFrame.h"

#include "ChosenPrinter.h"
#include "Controls.h"
#include "LoginContext.h"
#include "PageSurface.h"
#include "PaperView.h"
#include "Prompt.h"
#include "Session.h"
#include "VoucherLayoutLoader.h"
#include "VoucherPages.h"
#include "WaitCursor.h"
#include "WindowHelpers.h"
#include "WorkStatusBar.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Gives control array names: "Command4" and 2 become "Command4(2)".
QString indexed(const char *name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

} // namespace

VoucherPrintFrame::VoucherPrintFrame(Session &session, Buttons buttons, const QString &fixedStatus, QWidget *parent)
    : QDialog(parent), session_(session)
{
    setModal(true);
    paper_ = new PaperView(this);
    paper_->setStripPanel(buildNavigation());
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QWidget *strip = buildButtons(buttons);
    if (buttons == Buttons::AtTop)
        column->addWidget(strip);
    // The strip is added either before or after this line, which puts it above or below the paper.
    // The stretch of 1 gives the paper the spare height.
    column->addWidget(paper_, 1);
    if (buttons == Buttons::AtBottom)
        column->addWidget(strip);
    column->addWidget(buildStatusBar(fixedStatus));
    resize(900, 640);
}

QWidget *VoucherPrintFrame::buildButtons(Buttons place)
{
    auto *strip = named<QWidget>(this, QStringLiteral("Picture3"));
    auto *row = new QHBoxLayout(strip);
    auto *print = print_ = named<QPushButton>(strip, QStringLiteral("Command1"), QStringLiteral("打印"));
    auto *setUp = named<QPushButton>(strip, QStringLiteral("Command2"), QStringLiteral("打印机设置"));
    auto *quit = named<QPushButton>(strip, QStringLiteral("Command3"), QStringLiteral("退出"));
    if (place == Buttons::AtTop) {
        for (QPushButton *b : {quit, print, setUp})
            row->addWidget(b);
        row->addStretch();
    } else {
        row->addStretch();
        for (QPushButton *b : {setUp, print, quit})
            row->addWidget(b);
    }
    // Push buttons in a QDialog are auto-default unless told otherwise; without this, Enter could
    // print or close the window.
    for (QPushButton *b : {print, setUp, quit})
        b->setAutoDefault(false);
    connect(print, &QPushButton::clicked, this, &VoucherPrintFrame::printPage);
    connect(setUp, &QPushButton::clicked, this, &VoucherPrintFrame::setUpPrinter);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    return strip;
}

QWidget *VoucherPrintFrame::buildNavigation()
{
    // Has no parent here; the constructor passes it on to the paper view.
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("Picture5"));
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 2, 4, 2);
    counter_ = named<QLabel>(panel, QStringLiteral("Label1"), VoucherPages::clearedCounterText());
    // The position in this array is the number in Command4(i) and the index that onPageButton()
    // gives to the turner, so the captions must stay in the order of PageTurner's constants. The
    // order on screen is set separately by the addWidget calls below.
    const std::array<QString, 4> captions = {QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("|<"),
                                             QStringLiteral(">|")};
    // Shown from the left as |< < counter > >|.
    for (int i = 0; i < 4; ++i) {
        pageButtons_[size_t(i)] = named<QPushButton>(panel, indexed("Command4", i), captions[size_t(i)]);
        pageButtons_[size_t(i)]->setAutoDefault(false);
        // Stays off until startPages() finds that there are pages to turn.
        pageButtons_[size_t(i)]->setEnabled(false);
        connect(pageButtons_[size_t(i)], &QPushButton::clicked, this, [this, i] { onPageButton(i); });
    }
    row->addWidget(pageButtons_[PageTurner::First]);
    row->addWidget(pageButtons_[PageTurner::Previous]);
    row->addWidget(counter_);
    row->addWidget(pageButtons_[PageTurner::Next]);
    row->addWidget(pageButtons_[PageTurner::Last]);
    return panel;
}

// 操作员, 部门 and 岗位 with the login's values, a fixed text, the date and the time.
QStatusBar *VoucherPrintFrame::buildStatusBar(const QString &fixedStatus)
{
    const LoginContext &login = session_.context();
    auto *bar = new WorkStatusBar(this, login.gUserName, login.gDeptName, login.gPostName);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setMessage(fixedStatus);
    return bar;
}

QString VoucherPrintFrame::cancelledSetUpMessage()
{
    return QStringLiteral("取消打印机设置!");
}

void VoucherPrintFrame::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A show event comes again whenever the dialog is hidden and shown; the flag keeps a filled
    // page from being prepared a second time.
    if (prepared_)
        return;
    prepared_ = true;
    // As large as the main window's work area, below its menus and banner.
    fillWorkArea(this);
    // The zero timer lets this event handler return before prepare() runs, which may show messages
    // or close the window. With this as its context, the call is dropped if the dialog is
    // destroyed first.
    QTimer::singleShot(0, this, [this] { prepare(); });
}

bool VoucherPrintFrame::loadLayout()
{
    page_ = VoucherLayoutLoader(session_.db()).loadForWindow(session_.prompt());
    if (!page_) {
        // Closing is queued, so the prepare() that called this can still return normally; it
        // should stop on false, as page() has no layout to give.
        QTimer::singleShot(0, this, &QDialog::reject);
        return false;
    }
    // Passes the address of the layout inside page_, the same object that page() hands out for
    // filling; refreshPaper() is called after such changes.
    paper_->setPage(&*page_);
    // The set-up starts from the layout's paper, so that the page prints whole.
    printer_.setPageLayout(paperPageLayout(page_->paper));
    return true;
}

void VoucherPrintFrame::refreshPaper()
{
    paper_->refresh();
}

void VoucherPrintFrame::startPages(int count)
{
    // The turner is reset first because mayTurn() answers for the new count. Neither showPage()
    // nor the counter is touched here, so the window draws its first page itself.
    turner_.reset(count);
    for (QPushButton *b : pageButtons_)
        b->setEnabled(turner_.mayTurn());
}

void VoucherPrintFrame::onPageButton(int index)
{
    // When the turner does not move, neither counter nor page is redrawn. A move from page 1 to 2
    // of 3 writes "第 2 张 共 3 张" and then draws page 2.
    if (!turner_.turn(index))
        return;
    counter_->setText(VoucherPages::counterText(turner_.current(), turner_.count()));
    showPage(turner_.current());
}

void VoucherPrintFrame::setUpPrinter()
{
    if (!session_.prompt().choosePrinter(printer_))
        session_.prompt().message(cancelledSetUpMessage(), VoucherLayoutLoader::title(), Prompt::Icon::Information);
}

void VoucherPrintFrame::printPage()
{
    // The print button is enabled from the start, so a click can come before a layout is loaded;
    // it then does nothing.
    if (!page_)
        return;
    // Declared outside the inner block so that it outlives the wait cursor and can still be asked
    // for its error. It works on printer_, the printer that setUpPrinter() changes.
    PrinterSurface surface(printer_);
    {
        const WaitCursor wait; // the arrow is back before any message
        PrintVoucherPage(surface, *page_, printCells());
    }
    if (surface.failed())
        showPrintFailure(surface.errorText());
}

// The leading :: below picks the program's free function; without it the name would find this
// member, whose parameters do not match.
void VoucherPrintFrame::showPrintFailure(const QString &reason)
{
    ::showPrintFailure(session_.prompt(), reason);
}
