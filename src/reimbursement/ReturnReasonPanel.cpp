/*
 * Asks for a return reason and emits it with the list that open() stored; the receiver decides
 * whether to hide the panel.
 */
#include "ReturnReasonPanel.h"

#include "Controls.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int WidthTwips = 5235;
constexpr int HeightTwips = 2205;

} // namespace

ReturnReasonPanel::ReturnReasonPanel(QWidget *parent)
    : QFrame(parent), reason_(named<QLineEdit>(this, QStringLiteral("Text4")))
{
    auto *confirm = named<QPushButton>(this, QStringLiteral("Command18"), QStringLiteral("确定"));
    auto *close = named<QPushButton>(this, QStringLiteral("Command19"), QStringLiteral("关闭"));
    setObjectName(QStringLiteral("Picture1"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    // At 96 dpi a pixel is 15 twips, giving 349 by 147 pixels.
    const double pixelsPerTwip = logicalDpiX() / 1440.0;
    setFixedSize(qRound(WidthTwips * pixelsPerTwip), qRound(HeightTwips * pixelsPerTwip));

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("请输入退回原因"), this), 0, 0, 1, 3);
    layout->addWidget(reason_, 1, 0, 1, 3);
    layout->addWidget(confirm, 2, 1);
    layout->addWidget(close, 2, 2);
    layout->setColumnStretch(0, 1);

    // list_ is read at the click, so the latest open() decides the target.
    connect(confirm, &QPushButton::clicked, this, [this] { emit confirmed(list_, reason_->text()); });
    // Enter goes through the button, so both ways emit the same signal.
    connect(reason_, &QLineEdit::returnPressed, confirm, &QPushButton::click);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    hide();
}

void ReturnReasonPanel::open(PaymentMethod list)
{
    list_ = list;
    // A reason left from an earlier form must not go out with the next one.
    reason_->clear();
    show();
    raise();
    reason_->setFocus();
}
