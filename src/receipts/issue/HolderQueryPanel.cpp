/*
 * Looks up who received a receipt or a book, in a panel laid over another widget. The constructor
 * builds the two frames, connects the controls and leaves the panel hidden until showOver() resets
 * and shows it. onQuery() takes the kind and number from the controls, asks managerId_ for the
 * group at that moment and passes the finding to showHolder(), which fills or blanks the result
 * labels. An event filter keeps the panel on the covered widget.
 */
#include "HolderQueryPanel.h"

#include "Controls.h"
#include "DateText.h"
#include "DbErrorBox.h"
#include "SelectAllOnFocus.h"
#include "Session.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString numberCaption(HolderQuery::By by)
{
    return by == HolderQuery::By::Receipt ? QStringLiteral("票据编号") : QStringLiteral("票据簿编号");
}

} // namespace

HolderQueryPanel::HolderQueryPanel(Session &session, std::function<int()> managerId, QWidget *covered,
                                   QWidget *parent)
    : QGroupBox(QStringLiteral("票据查询"), parent), session_(session), logic_(session.db()),
      managerId_(std::move(managerId)), covered_(covered)
{
    setObjectName(QStringLiteral("Frame2"));
    // A child widget paints no background of its own by default, so the covered frame would show
    // through without this.
    setAutoFillBackground(true);
    query_ = named<QPushButton>(this, QStringLiteral("Command10"), QStringLiteral("查询确定"));
    close_ = named<QPushButton>(this, QStringLiteral("Command11"), QStringLiteral("关闭"));
    auto *buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(query_);
    buttons->addWidget(close_);
    buttons->addStretch();
    auto *row = new QHBoxLayout(this);
    // The two build functions create the radio buttons and the number box, so they must run before
    // the connections below.
    row->addWidget(buildKindFrame(), 1);
    row->addWidget(buildResultFrame(), 1);
    row->addLayout(buttons);

    connect(byReceipt_, &QRadioButton::clicked, this, [this] { chooseKind(HolderQuery::By::Receipt); });
    connect(byBook_, &QRadioButton::clicked, this, [this] { chooseKind(HolderQuery::By::Book); });
    connect(query_, &QPushButton::clicked, this, &HolderQueryPanel::onQuery);
    connect(close_, &QPushButton::clicked, this, &QWidget::hide);
    selectAllOnFocus(number_);
    // The covered widget must not be null, and it must still exist whenever showOver() is called.
    covered_->installEventFilter(this);
    // An explicitly hidden child stays hidden when its parent window is shown.
    hide();
}

QWidget *HolderQueryPanel::buildKindFrame()
{
    auto *frame = named<QGroupBox>(this, QStringLiteral("Frame3"), QStringLiteral("查询方式："));
    // Radio buttons with the same parent exclude each other, so onQuery() needs to read only this
    // one.
    byReceipt_ = named<QRadioButton>(frame, QStringLiteral("Option2"), QStringLiteral("按票据查询"));
    byBook_ = named<QRadioButton>(frame, QStringLiteral("Option3"), QStringLiteral("按票据本查询"));
    byReceipt_->setChecked(true);
    numberLabel_ = named<QLabel>(frame, QStringLiteral("Label6"), numberCaption(HolderQuery::By::Receipt));
    number_ = named<QLineEdit>(frame, QStringLiteral("Text4"));
    auto *grid = new QGridLayout(frame);
    grid->addWidget(byReceipt_, 0, 0);
    grid->addWidget(byBook_, 0, 1);
    grid->addWidget(numberLabel_, 1, 0);
    grid->addWidget(number_, 1, 1);
    return frame;
}

QWidget *HolderQueryPanel::buildResultFrame()
{
    auto *frame = named<QGroupBox>(this, QStringLiteral("Frame4"), QStringLiteral("领用信息显示"));
    department_ = named<QLabel>(frame, QStringLiteral("Label7"));
    recipient_ = named<QLabel>(frame, QStringLiteral("Label8"));
    issuedAt_ = named<QLabel>(frame, QStringLiteral("Label9"));
    auto *grid = new QGridLayout(frame);
    const QStringList captions = {QStringLiteral("领用部门："), QStringLiteral("领用人："), QStringLiteral("领用时间：")};
    const QList<QLabel *> values = {department_, recipient_, issuedAt_};
    for (int i = 0; i < 3; ++i) {
        // The captions are named on from 3: row 0 is "Label3" and row 2 is "Label5".
        grid->addWidget(named<QLabel>(frame, QStringLiteral("Label%1").arg(3 + i), captions[i]), i, 0);
        grid->addWidget(values[i], i, 1);
    }
    grid->setColumnStretch(1, 1);
    return frame;
}

void HolderQueryPanel::showOver()
{
    // The geometry is relative to the parent, so it fits only when the panel and the covered
    // widget have the same parent.
    setGeometry(covered_->geometry());
    byReceipt_->setChecked(true);
    // Checking a button from code emits no clicked signal, so chooseKind() does not run and the
    // caption has to be set here.
    numberLabel_->setText(numberCaption(HolderQuery::By::Receipt));
    number_->clear();
    showHolder(std::nullopt);
    show();
    // Puts the panel above its siblings, the covered widget among them.
    raise();
}

bool HolderQueryPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == covered_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        setGeometry(covered_->geometry());
    // The event is passed on and not consumed, so the covered widget still handles its own move or
    // resize.
    return QGroupBox::eventFilter(watched, event);
}

void HolderQueryPanel::chooseKind(HolderQuery::By by)
{
    numberLabel_->setText(numberCaption(by));
    // The number already typed is kept but selected, so the next key replaces it.
    number_->selectAll();
    number_->setFocus();
}

void HolderQueryPanel::onQuery()
{
    const QString number = number_->text();
    // An empty number starts no query and leaves the last result standing.
    if (number.isEmpty())
        return;
    const HolderQuery::By by = byReceipt_->isChecked() ? HolderQuery::By::Receipt : HolderQuery::By::Book;
    // Blanked first, so that a failed query does not leave the holder of an earlier number beside
    // the new one.
    showHolder(std::nullopt);
    // When no issue is found the labels simply stay blank; no message is shown.
    attempt(session_.prompt(), [&] { showHolder(logic_.find(by, number, managerId_())); });
}

void HolderQueryPanel::showHolder(const std::optional<HolderQuery::Holder> &holder)
{
    department_->setText(holder ? holder->department : QString());
    recipient_->setText(holder ? holder->recipient : QString());
    issuedAt_->setText(holder ? DateText::moment(holder->issuedAt) : QString());
}
