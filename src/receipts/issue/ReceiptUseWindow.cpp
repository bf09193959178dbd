#include "ReceiptUseWindow.h"

#include "AppInfo.h"
#include "Controls.h"
#include "DbErrorBox.h"
#include "PageSurface.h"
#include "Prompt.h"
#include "Session.h"
#include "WindowHelpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

ReceiptUseWindow::ReceiptUseWindow(Session &session, QWidget *parent)
    : QWidget(parent), session_(session), logic_(session.db())
{
    setObjectName(QStringLiteral("frm票据使用查询"));
    setWindowTitle(QStringLiteral("票据使用查询"));
    book_ = named<QLineEdit>(this, QStringLiteral("Text2"));
    receipt_ = named<QLineEdit>(this, QStringLiteral("Text1"));
    query_ = named<QPushButton>(this, QStringLiteral("Command1"), QStringLiteral("查询"));
    close_ = named<QPushButton>(this, QStringLiteral("Command2"), QStringLiteral("关闭"));
    report_ = named<QPlainTextEdit>(this, QStringLiteral("Text3"), ReceiptUse::heading());
    report_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(PageSurface::resolveFamily(QStringLiteral("宋体")), 15);
    font.setBold(true);
    report_->setFont(font);

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("票据本编号："), this), 0, 0);
    grid->addWidget(book_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("票据号码："), this), 1, 0);
    grid->addWidget(receipt_, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(query_);
    buttons->addWidget(close_);
    grid->addLayout(buttons, 0, 2, 2, 1);
    grid->addWidget(report_, 2, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);

    connect(query_, &QPushButton::clicked, this, &ReceiptUseWindow::onQuery);
    connect(close_, &QPushButton::clicked, this, [this] { closeWorkWindow(this); });
    resize(560, 520);
    CenterInMDIOnFirstShow(this);
}

void ReceiptUseWindow::onQuery()
{
    report_->setPlainText(ReceiptUse::heading());
    const QString book = book_->text(), receipt = receipt_->text();
    const auto say = [this](const QString &message, QLineEdit *box) {
        session_.prompt().message(message, AppInfo::fileName(), Prompt::Icon::Information);
        box->setFocus();
    };
    if (const auto refusal = ReceiptUse::check(book, receipt)) {
        showRefusal(session_.prompt(), *refusal);
        (refusal->field == ReceiptUse::BookField ? book_ : receipt_)->setFocus();
        return;
    }
    attempt(session_.prompt(), [&] {
        const QList<ReceiptUse::Issue> issues = logic_.issues(book, receipt);
        if (issues.isEmpty()) {
            say(ReceiptUse::notFoundMessage(), book_);
            return;
        }
        for (const ReceiptUse::Issue &issue : issues)
            append(ReceiptUse::text(issue));
        if (const auto invoicing = logic_.invoicing(book, receipt))
            append(ReceiptUse::text(*invoicing));
    });
}

void ReceiptUseWindow::append(const QString &text)
{
    report_->moveCursor(QTextCursor::End);
    report_->insertPlainText(text);
}
