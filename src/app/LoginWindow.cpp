/*
 * Shows the login dialog and turns the outcomes of Login::ok into the dialog's result: it stays
 * open, is accepted or rejected, or offers a list of posts. A post is taken by double-click, by
 * Enter or, when it is the only one, at once, and all three go through takeSelectedPost. One
 * dialog object serves every login, so prepareForSwitch has to reset it before it is shown again
 * after a log-off.
 */
#include "LoginWindow.h"

#include "AppInfo.h"
#include "Controls.h"
#include "EnterAsTab.h"
#include "SelectAllOnFocus.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

LoginWindow::LoginWindow(Login &login, QWidget *parent)
    : QDialog(parent), login_(login)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(AppInfo::title());
    user_ = named<QLineEdit>(this, QStringLiteral("TxtUser"));
    password_ = named<QLineEdit>(this, QStringLiteral("txtPassword"));
    password_->setEchoMode(QLineEdit::Password);
    // 42 is the character code of the asterisk, shown in place of each typed character.
    password_->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    ok_ = named<QPushButton>(this, QStringLiteral("cmdOK"), QStringLiteral("确定"));
    cancel_ = named<QPushButton>(this, QStringLiteral("cmdCancel"), QStringLiteral("取消"));
    postList_ = named<QListWidget>(this, QStringLiteral("List1"));
    postLabel_ = named<QLabel>(this, QStringLiteral("Label2"), QStringLiteral("请您选择要登录的岗位"));
    version_ = named<QLabel>(this, QStringLiteral("Label1"),
                             QStringLiteral("V%1.%2版").arg(AppInfo::versionMajor()).arg(AppInfo::versionMinor()));
    // About eight lines of text high; a longer list scrolls instead of growing the dialog.
    postList_->setMaximumHeight(fontMetrics().height() * 8);

    auto *title = new QLabel(AppInfo::title(), this);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    title->setFont(big);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("用户名："), user_);
    form->addRow(QStringLiteral("密　码："), password_);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(version_);
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addSpacing(8);
    layout->addLayout(form);
    layout->addWidget(postLabel_);
    layout->addWidget(postList_);
    layout->addLayout(buttons);
    setMinimumWidth(360);

    setTabOrder(user_, password_);
    setTabOrder(password_, ok_);
    setTabOrder(ok_, cancel_);
    setTabOrder(cancel_, postList_);
    // Enter is taken by the two text boxes; OK answers it only when it has the focus.
    ok_->setDefault(false);
    auto *enter = new EnterAsTab(this);
    enter->watch(user_);
    enter->watch(password_);
    selectAllOnFocus(user_);
    selectAllOnFocus(password_);
    user_->installEventFilter(this);
    postList_->installEventFilter(this);

    connect(ok_, &QPushButton::clicked, this, &LoginWindow::onOk);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(postList_, &QListWidget::itemDoubleClicked, this, &LoginWindow::takeSelectedPost);
    showPostList(false);
    user_->setFocus();
}

// The user name is left in its box; only the password is cleared.
void LoginWindow::prepareForSwitch()
{
    showPostList(false);
    tag_ = QStringLiteral("切换");
    password_->clear();
    user_->setFocus();
}

bool LoginWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Going back to the user box hides the posts, since they belong to the user checked before.
    if (watched == user_ && event->type() == QEvent::FocusIn)
        showPostList(false);
    // Enter on the highlighted post takes it, as a double-click does.
    if (watched == postList_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            takeSelectedPost();
            // The key is used up here, so neither the list nor the dialog acts on it again.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void LoginWindow::showPostList(bool visible)
{
    postLabel_->setVisible(visible);
    postList_->setVisible(visible);
    // Fits the window to its contents again, so hiding the list leaves no empty space.
    adjustSize();
}

void LoginWindow::onOk()
{
    const Login::Outcome outcome = login_.ok(user_->text(), password_->text());
    switch (outcome.kind) {
    case Login::Outcome::Kind::Stay:
        return;
    case Login::Outcome::Kind::EndProgram:
        reject();
        return;
    case Login::Outcome::Kind::SuperUser:
        accept();
        return;
    case Login::Outcome::Kind::ChoosePost:
        break;
    }
    // Kept in the same order as the list's rows, because takeSelectedPost uses the row number as
    // the index into posts_.
    posts_ = outcome.posts;
    postList_->clear();
    for (const PostChoice &p : posts_)
        postList_->addItem(p.line);
    if (posts_.size() == 1) {
        // This also selects the row, which takeSelectedPost requires.
        postList_->setCurrentRow(0);
        takeSelectedPost();
        return;
    }
    showPostList(true);
    postList_->setFocus();
}

void LoginWindow::takeSelectedPost()
{
    const int row = postList_->currentRow();
    // A list can have a current row that is not selected; such a row is not taken, and the dialog
    // stays open.
    if (row < 0 || row >= posts_.size() || postList_->selectedItems().isEmpty())
        return;
    login_.takePost(posts_[row]);
    accept();
}
