#pragma once

#include "PageTurner.h"
#include "VoucherLayout.h"
#include "VoucherPagePrint.h"

#include <QDialog>
#include <QPrinter>

#include <array>
#include <optional>

class PaperView;
class QLabel;
class QPushButton;
class QStatusBar;
class Session;

// The frame the voucher print dialogs share: the voucher layout on its paper, the page
// navigation in the strip under the paper (Label1 and Command4(0..3)), the buttons
// 打印 (Command1), 打印机设置 (Command2) and 退出 (Command3), the status bar of the
// login (StatusBar1) and the printer that the set-up chooses and the print button
// prints on, which starts on the paper of the layout loaded. A window says what happens when it is first shown and how a page is
// drawn, and which of its cells print.
class VoucherPrintFrame : public QDialog {
    Q_OBJECT
public:
    // Where the button strip (Picture3) stands, and the order of its buttons from the
    // left: at the top 退出, 打印, 打印机设置; at the bottom, right-aligned, 打印机设置,
    // 打印, 退出.
    enum class Buttons { AtTop, AtBottom };

    VoucherPrintFrame(Session &session, Buttons buttons, const QString &fixedStatus, QWidget *parent = nullptr);

    // The printer set-up: a cancelled or failed dialog says "取消打印机设置!" and leaves
    // the printer as it was.
    void setUpPrinter();
    // Prints the page on view on the printer set up; a printer that fails is said.
    void printPage();

    static QString cancelledSetUpMessage(); // "取消打印机设置!"

    // The page as on view; none before the layout is loaded.
    const VoucherLayout *pageOnView() const { return page_ ? &*page_ : nullptr; }

protected:
    // Runs once, one event-loop turn after the window is first shown over the work area.
    virtual void prepare() = 0;
    // Draws page `page` (from 1) of the pages started.
    virtual void showPage(int page) = 0;
    // The window's cells as they print.
    virtual VoucherPrintCells printCells() const = 0;
    // Says that the printer failed, and why; the program's print failure message unless
    // a window says it its own way.
    virtual void showPrintFailure(const QString &reason);

    void showEvent(QShowEvent *event) override;

    Session &session() { return session_; }
    // Loads the layout onto the paper. False when there is none to use: the refusal or
    // the database error was shown and the window closes.
    bool loadLayout();
    // The layout as loaded and filled since; only after loadLayout succeeded.
    VoucherLayout &page() { return *page_; }
    PaperView *paperView() const { return paper_; }
    // Draws the paper again after page() changed.
    void refreshPaper();

    // `count` pages, the first on view; the buttons work while there is more than one.
    // The counter's text is the window's to write.
    void startPages(int count);
    const PageTurner &turner() const { return turner_; }
    QLabel *counter() const { return counter_; }
    QPushButton *pageButton(int index) const { return pageButtons_[size_t(index)]; }
    QPushButton *printButton() const { return print_; }

private:
    void onPageButton(int index);
    QWidget *buildButtons(Buttons place);
    QWidget *buildNavigation();
    QStatusBar *buildStatusBar(const QString &fixedStatus);

    Session &session_;
    std::optional<VoucherLayout> page_;
    PageTurner turner_;
    QPrinter printer_{QPrinter::HighResolution};
    bool prepared_ = false;

    PaperView *paper_;                           // Picture1
    QPushButton *print_ = nullptr;               // Command1
    QLabel *counter_ = nullptr;                  // Label1
    std::array<QPushButton *, 4> pageButtons_{}; // Command4(0..3)
};
