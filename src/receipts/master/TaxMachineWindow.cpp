#include "TaxMachineWindow.h"

#include "AppInfo.h"
#include "Database.h"
#include "DbErrorBox.h"
#include "DepartmentTree.h"
#include "Prompt.h"
#include "Session.h"
#include "WindowHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The fields Text1 .. Text8, by index into fields_.
enum Field { Number, Department, TaxCode, TaxRegistration, Bank, Account, EnableDate, StopDate };

constexpr int KeyRole = Qt::UserRole + 1;
const QString RootKey = QStringLiteral("Z");
const QString Enable = QStringLiteral("启用");
const QString Stop = QStringLiteral("停用");
const QString DateFormat = QStringLiteral("yyyy-MM-dd");

QPushButton *button(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

TaxMachineWindow::TaxMachineWindow(Session &session, QWidget *parent)
    : QWidget(parent), session_(session), register_(session.db())
{
    setObjectName(QStringLiteral("frm税控机设置"));
    setWindowTitle(QStringLiteral("税控机设置"));
    buildControls();
    resize(760, 480);
    load();
}

void TaxMachineWindow::buildControls()
{
    machines_ = new QTreeWidget(this);
    machines_->setObjectName(QStringLiteral("TreeView1"));
    machines_->setHeaderHidden(true);
    machines_->setMinimumWidth(200);
    showStopped_ = new QCheckBox(QStringLiteral("显示终止使用数据"), this);
    showStopped_->setObjectName(QStringLiteral("Check1"));

    auto *form = new QGridLayout;
    const QStringList labels = {QStringLiteral("税控机编号"), QStringLiteral("使用部门"),   QStringLiteral("税 控 码"),
                                QStringLiteral("税务登记号"), QStringLiteral("开户银行"),   QStringLiteral("银行帐号"),
                                QStringLiteral("启用日期"),   QStringLiteral("停用日期")};
    // Rows of the form: the receipt-type box sits below the department.
    const int rowOf[8] = {0, 1, 3, 4, 5, 6, 7, 8};
    for (int i = 0; i < 8; ++i) {
        fields_[i] = new QLineEdit(this);
        fields_[i]->setObjectName(QStringLiteral("Text%1").arg(i + 1));
        form->addWidget(new QLabel(labels[i], this), rowOf[i], 0);
        form->addWidget(fields_[i], rowOf[i], 1, 1, i == Department ? 1 : 2);
    }
    // The department comes from the tree; the dates from the date panel.
    for (Field f : {Number, Department, EnableDate, StopDate})
        fields_[f]->setReadOnly(true);
    pickDepartment_ = button(QStringLiteral("Command1"), QStringLiteral("…"), this);
    pickDepartment_->setFixedWidth(32);
    form->addWidget(pickDepartment_, 1, 2);
    receiptType_ = new QComboBox(this);
    receiptType_->setObjectName(QStringLiteral("Combo1"));
    form->addWidget(new QLabel(QStringLiteral("对应票据类型"), this), 2, 0);
    form->addWidget(receiptType_, 2, 1, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("说明：设置了使用部门后才能设置启用日期"), this), 9, 0, 1, 3);

    newButton_ = button(QStringLiteral("Command2"), QStringLiteral("新增"), this);
    saveButton_ = button(QStringLiteral("Command3"), QStringLiteral("确定"), this);
    deleteButton_ = button(QStringLiteral("Command4"), QStringLiteral("删除"), this);
    dateButton_ = button(QStringLiteral("Command5"), Enable, this);
    closeButton_ = button(QStringLiteral("Command6"), QStringLiteral("关闭"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {newButton_, saveButton_, deleteButton_, dateButton_, closeButton_})
        buttons->addWidget(b);

    auto *left = new QVBoxLayout;
    left->addWidget(machines_);
    left->addWidget(showStopped_);
    auto *right = new QVBoxLayout;
    right->addLayout(form);
    right->addStretch();
    right->addLayout(buttons);
    auto *main = new QHBoxLayout(this);
    main->addLayout(left, 2);
    main->addLayout(right, 3);

    // Shown over the fields on demand.
    departments_ = new QTreeWidget(this);
    departments_->setObjectName(QStringLiteral("TreeView2"));
    departments_->setHeaderHidden(true);
    departments_->hide();

    datePanel_ = new QGroupBox(this);
    datePanel_->setObjectName(QStringLiteral("Frame1"));
    datePanel_->setAutoFillBackground(true);
    dateLabel_ = new QLabel(datePanel_);
    dateLabel_->setObjectName(QStringLiteral("Label1(2)"));
    datePicker_ = new QDateEdit(QDate::currentDate(), datePanel_);
    datePicker_->setObjectName(QStringLiteral("DTPicker1"));
    datePicker_->setCalendarPopup(true);
    datePicker_->setDisplayFormat(DateFormat);
    auto *dateOk = button(QStringLiteral("Command7"), QStringLiteral("确定"), datePanel_);
    auto *dateCancel = button(QStringLiteral("Command8"), QStringLiteral("取消"), datePanel_);
    auto *panel = new QGridLayout(datePanel_);
    panel->addWidget(dateLabel_, 0, 0);
    panel->addWidget(datePicker_, 0, 1, 1, 2);
    panel->addWidget(dateOk, 1, 1);
    panel->addWidget(dateCancel, 1, 2);
    datePanel_->hide();

    // A click reads the machine again, even the one already shown (restoring edited
    // fields, ending new-machine mode); the arrow keys read the machine they move to.
    connect(machines_, &QTreeWidget::itemClicked, this, &TaxMachineWindow::onNodeChosen);
    connect(machines_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        if (QApplication::mouseButtons() == Qt::NoButton)
            onNodeChosen(current);
    });
    connect(showStopped_, &QCheckBox::toggled, this, [this] { guarded([this] { loadMachineList(); }); });
    connect(pickDepartment_, &QPushButton::clicked, this, &TaxMachineWindow::toggleDepartmentTree);
    connect(departments_, &QTreeWidget::itemClicked, this, &TaxMachineWindow::onDepartmentPicked);
    connect(newButton_, &QPushButton::clicked, this, &TaxMachineWindow::onNewOrCancel);
    connect(saveButton_, &QPushButton::clicked, this, &TaxMachineWindow::onSave);
    connect(deleteButton_, &QPushButton::clicked, this, &TaxMachineWindow::onDelete);
    connect(dateButton_, &QPushButton::clicked, this, &TaxMachineWindow::onDateButton);
    connect(dateOk, &QPushButton::clicked, this, &TaxMachineWindow::onDateConfirmed);
    connect(dateCancel, &QPushButton::clicked, datePanel_, &QWidget::hide);
    connect(closeButton_, &QPushButton::clicked, this, [this] {
        // Inside the main window the child frame closes (and deletes) the window.
        if (parentWidget())
            parentWidget()->close();
        else
            close();
    });
}

void TaxMachineWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!centred_) {
        centred_ = true;
        // Once the main window has fitted the child frame to this window.
        QTimer::singleShot(0, this, [this] { CenterInMDI(this); });
    }
}

void TaxMachineWindow::load()
{
    try {
        receiptType_->addItems(register_.receiptTypeTexts());
        receiptType_->setCurrentIndex(-1);
        loadMachineList();
        DepartmentTree::Options options;
        options.rule = DepartmentTree::RowRule::ValidToday;
        options.order = DepartmentTree::Order::ByCode;
        options.keyPrefix = u'B';
        DepartmentTree::FillDepartmentTree(departments_, session_.db(), options);
        departments_->expandAll();
    } catch (const DbError &e) {
        // Loading reports without a title; the window keeps what was loaded.
        session_.prompt().message(e.nativeCode().isEmpty() ? e.message() : e.nativeCode() + u' ' + e.message(),
                                  QString(), Prompt::Icon::None);
    }
}

void TaxMachineWindow::loadMachineList()
{
    const QStringList numbers = register_.machineNumbers(showStopped_->isChecked());
    const QIcon picture = QApplication::style()->standardIcon(QStyle::SP_DriveHDIcon);
    const QSignalBlocker quiet(machines_);
    machines_->clear();
    auto *root = new QTreeWidgetItem(machines_, {QStringLiteral("税控机列表")});
    root->setData(0, KeyRole, RootKey);
    root->setIcon(0, picture);
    QList<QTreeWidgetItem *> nodes;
    for (const QString &number : numbers) {
        auto *node = new QTreeWidgetItem({number});
        node->setData(0, KeyRole, number + u'H');
        node->setIcon(0, picture);
        nodes << node;
    }
    root->addChildren(nodes);
    root->setExpanded(true);
    machines_->setCurrentItem(root);
    onNodeChosen(root);
}

void TaxMachineWindow::onNodeChosen(QTreeWidgetItem *node)
{
    if (!node)
        return;
    setNewMode(false);
    if (!node->data(0, KeyRole).toString().endsWith(u'H'))
        return;
    const QString number = node->text(0);
    guarded([this, &number] {
        if (const auto m = register_.machine(number))
            showMachine(*m);
    });
}

void TaxMachineWindow::showMachine(const TaxMachineRegister::Machine &m)
{
    fields_[Number]->setText(m.number);
    fields_[Department]->setText(m.departmentName);
    departmentCode_ = m.departmentCode;
    if (!m.receiptType.isEmpty()) {
        for (int i = 0; i < receiptType_->count(); ++i)
            if (DepartmentTree::codeOf(receiptType_->itemText(i)) == m.receiptType) {
                receiptType_->setCurrentIndex(i);
                break;
            }
    }
    fields_[TaxCode]->setText(m.taxCode);
    fields_[TaxRegistration]->setText(m.taxRegistration);
    fields_[Bank]->setText(m.bank);
    fields_[Account]->setText(m.account);
    fields_[EnableDate]->setText(m.enableDate.toString(DateFormat));
    fields_[StopDate]->setText(m.stopDate.toString(DateFormat));
    const TaxMachineRegister::State state = m.state();
    dateButton_->setText(state == TaxMachineRegister::State::Enabled ? Stop : Enable);
    dateButton_->setEnabled(state != TaxMachineRegister::State::Stopped);
}

void TaxMachineWindow::toggleDepartmentTree()
{
    if (departments_->isVisible()) {
        departments_->hide();
        return;
    }
    placeOverlay(departments_, fields_[Department]);
}

void TaxMachineWindow::onDepartmentPicked(QTreeWidgetItem *node)
{
    if (!node || node->text(0).isEmpty())
        return;
    const DepartmentTree::Picked picked = DepartmentTree::fromNode(node->data(0, DepartmentTree::KeyRole).toString(),
                                                                   node->text(0));
    fields_[Department]->setText(picked.name);
    departmentCode_ = picked.code;
    departments_->hide();
}

void TaxMachineWindow::setNewMode(bool on)
{
    newMode_ = on;
    newButton_->setText(on ? QStringLiteral("取消") : QStringLiteral("新增"));
    fields_[Number]->setReadOnly(!on);
    deleteButton_->setEnabled(!on);
    // A stopped machine's date button stays disabled.
    dateButton_->setEnabled(!on && !(dateButton_->text() == Enable && !fields_[StopDate]->text().isEmpty()));
}

void TaxMachineWindow::onNewOrCancel()
{
    if (newMode_) {
        setNewMode(false);
        return;
    }
    for (QLineEdit *field : fields_)
        field->clear();
    // A new machine takes only the department picked for it.
    departmentCode_.clear();
    setNewMode(true);
    fields_[Number]->setFocus();
}

TaxMachineRegister::Input TaxMachineWindow::input() const
{
    return {fields_[Number]->text(), receiptType_->currentText(), departmentCode_, fields_[TaxCode]->text(),
            fields_[TaxRegistration]->text(), fields_[Bank]->text(), fields_[Account]->text()};
}

void TaxMachineWindow::onSave()
{
    const TaxMachineRegister::Input in = input();
    if (const auto refusal = TaxMachineRegister::check(in)) {
        info(*refusal);
        return;
    }
    if (newMode_) {
        guardedSave([this, &in] {
            if (const auto refusal = register_.add(in)) {
                info(*refusal);
                return;
            }
            loadMachineList();
        });
        return;
    }
    guardedSave([this, &in] {
        if (!register_.exists(in.number))
            info(TaxMachineRegister::notFoundMessage(in.number));
        else if (session_.prompt().question(TaxMachineRegister::changeQuestion(), QStringLiteral("提醒"),
                                            Prompt::Icon::Information))
            if (const auto refusal = register_.change(in))
                info(*refusal);
        loadMachineList();
    });
}

void TaxMachineWindow::onDelete()
{
    const QString number = fields_[Number]->text().trimmed();
    if (const auto refusal = TaxMachineRegister::checkDelete(number)) {
        info(*refusal);
        return;
    }
    if (!session_.prompt().question(TaxMachineRegister::deleteQuestion(), QStringLiteral("提醒"), Prompt::Icon::Warning))
        return;
    guarded([this, &number] {
        if (const auto refusal = register_.remove(number, QDateTime::currentDateTime())) {
            info(*refusal);
            return;
        }
        session_.prompt().message(TaxMachineRegister::deletedMessage(number), QString(), Prompt::Icon::None);
        loadMachineList();
    });
}

void TaxMachineWindow::onDateButton()
{
    dateLabel_->setText(dateButton_->text() == Enable ? QStringLiteral("启用日期") : QStringLiteral("停用日期"));
    placeOverlay(datePanel_, fields_[StopDate]);
}

void TaxMachineWindow::onDateConfirmed()
{
    const auto kind = dateButton_->text() == Enable ? TaxMachineRegister::DateKind::Enable
                                                    : TaxMachineRegister::DateKind::Stop;
    const QString number = fields_[Number]->text();
    guarded([this, kind, &number] {
        if (const auto refusal = register_.setDate(kind, number, departmentCode_, datePicker_->date())) {
            info(*refusal);
            return;
        }
        datePanel_->hide();
        loadMachineList();
        // The fields follow the stored dates, and the button the machine's new state.
        if (const auto m = register_.machine(number))
            showMachine(*m);
    });
}

void TaxMachineWindow::guarded(const std::function<void()> &action)
{
    try {
        action();
    } catch (const DbError &e) {
        showDbError(session_.prompt(), e);
    }
}

void TaxMachineWindow::guardedSave(const std::function<void()> &action)
{
    // Saving reports the error number and the text run together, as this window always did.
    try {
        action();
    } catch (const DbError &e) {
        info(e.nativeCode() + e.message());
    }
}

void TaxMachineWindow::info(const QString &text)
{
    session_.prompt().message(text, AppInfo::fileName(), Prompt::Icon::Information);
}

void TaxMachineWindow::placeOverlay(QWidget *overlay, QWidget *below)
{
    // As wide as the fields' column, from under the given field.
    const QPoint at = below->mapTo(this, QPoint(0, below->height()));
    const int height = overlay == departments_ ? 240 : overlay->sizeHint().height();
    overlay->setGeometry(at.x(), at.y(), fields_[Number]->width(), height);
    overlay->raise();
    overlay->show();
}
