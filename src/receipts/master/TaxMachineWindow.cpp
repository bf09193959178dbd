/*
 * Builds a window for listing, adding, changing, dating and deleting tax-control machines, and
 * turns each click into a call on the register. A list click reads the machine afresh and copies
 * it to the fields; saving goes the other way, from the fields through input() to the register.
 * Two flags and a date kind, set when a machine is shown or the mode changes, decide what the
 * buttons say and allow, and updateControls must run after they change. After a successful write
 * the list is rebuilt from the database, which also ends new-machine mode.
 */
#include "TaxMachineWindow.h"

#include "Controls.h"
#include "DateBoxes.h"
#include "DateText.h"
#include "DbErrorBox.h"
#include "DepartmentTree.h"
#include "ItemRoles.h"
#include "Prompt.h"
#include "ReceiptTypes.h"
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
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

using DateKind = TaxMachineRegister::DateKind;
using State = TaxMachineRegister::State;

// The fields Text1 .. Text8, by index into fields_.
enum Field { Number, Department, TaxCode, TaxRegistration, Bank, Account, EnableDate, StopDate };

const QString QuestionTitle = QStringLiteral("提醒");

} // namespace

// The widget pointers hold nothing until the build functions have run, so all of these, the
// overlays included, come before connectSignals and updateControls. load() is last because it
// fills the finished widgets and may report an error.
TaxMachineWindow::TaxMachineWindow(Session &session, QWidget *parent)
    : QWidget(parent), session_(session), register_(session.db())
{
    setObjectName(QStringLiteral("frm税控机设置"));
    setWindowTitle(QStringLiteral("税控机设置"));
    auto *right = new QVBoxLayout;
    right->addLayout(buildFieldPanel());
    right->addStretch();
    right->addLayout(buildButtonRow());
    auto *main = new QHBoxLayout(this);
    main->addLayout(buildMachinePanel(), 2);
    main->addLayout(right, 3);
    buildOverlays();
    connectSignals();
    resize(760, 480);
    CenterInMDIOnFirstShow(this);
    updateControls();
    load();
}

QLayout *TaxMachineWindow::buildMachinePanel()
{
    machines_ = named<QTreeWidget>(this, QStringLiteral("TreeView1"));
    machines_->setHeaderHidden(true);
    machines_->setMinimumWidth(200);
    showStopped_ = named<QCheckBox>(this, QStringLiteral("Check1"), QStringLiteral("显示终止使用数据"));
    auto *panel = new QVBoxLayout;
    panel->addWidget(machines_);
    panel->addWidget(showStopped_);
    return panel;
}

QLayout *TaxMachineWindow::buildFieldPanel()
{
    auto *form = new QGridLayout;
    const QStringList labels = {QStringLiteral("税控机编号"), QStringLiteral("使用部门"),   QStringLiteral("税 控 码"),
                                QStringLiteral("税务登记号"), QStringLiteral("开户银行"),   QStringLiteral("银行帐号"),
                                QStringLiteral("启用日期"),   QStringLiteral("停用日期")};
    // Rows of the form: the receipt-type box sits below the department.
    const int rowOf[8] = {0, 1, 3, 4, 5, 6, 7, 8};
    // Row 2 is skipped for the receipt type, so index 2 (TaxCode) becomes Text3 in row 3. Each
    // field spans columns 1 and 2, except the department, which leaves column 2 of its row to the
    // button that opens the tree.
    for (int i = 0; i < 8; ++i) {
        fields_[i] = named<QLineEdit>(this, QStringLiteral("Text%1").arg(i + 1));
        form->addWidget(new QLabel(labels[i], this), rowOf[i], 0);
        form->addWidget(fields_[i], rowOf[i], 1, 1, i == Department ? 1 : 2);
    }
    // The department comes from the tree, the dates from the date panel; the number is
    // typed only for a new machine (updateControls).
    for (Field f : {Department, EnableDate, StopDate})
        fields_[f]->setReadOnly(true);
    pickDepartment_ = named<QPushButton>(this, QStringLiteral("Command1"), QStringLiteral("…"));
    pickDepartment_->setFixedWidth(32);
    form->addWidget(pickDepartment_, 1, 2);
    receiptType_ = named<QComboBox>(this, QStringLiteral("Combo1"));
    form->addWidget(new QLabel(QStringLiteral("对应票据类型"), this), 2, 0);
    form->addWidget(receiptType_, 2, 1, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("说明：设置了使用部门后才能设置启用日期"), this), 9, 0, 1, 3);
    return form;
}

QLayout *TaxMachineWindow::buildButtonRow()
{
    // This button and the date button get no caption here; theirs depend on the mode and the shown
    // machine and come from updateControls.
    newButton_ = named<QPushButton>(this, QStringLiteral("Command2"));
    saveButton_ = named<QPushButton>(this, QStringLiteral("Command3"), QStringLiteral("确定"));
    deleteButton_ = named<QPushButton>(this, QStringLiteral("Command4"), QStringLiteral("删除"));
    dateButton_ = named<QPushButton>(this, QStringLiteral("Command5"));
    closeButton_ = named<QPushButton>(this, QStringLiteral("Command6"), QStringLiteral("关闭"));
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *b : {newButton_, saveButton_, deleteButton_, dateButton_, closeButton_})
        row->addWidget(b);
    return row;
}

// These widgets belong to no layout of the window, so they take no room in the form and stay
// hidden until placeOverlay gives them a position.
void TaxMachineWindow::buildOverlays()
{
    // Shown over the fields on demand.
    departments_ = named<QTreeWidget>(this, QStringLiteral("TreeView2"));
    departments_->setHeaderHidden(true);
    departments_->hide();

    datePanel_ = named<QGroupBox>(this, QStringLiteral("Frame1"));
    // Without its own background the fields beneath would show through the panel.
    datePanel_->setAutoFillBackground(true);
    dateLabel_ = named<QLabel>(datePanel_, QStringLiteral("Label1(2)"));
    // The picker starts at today and is not reset when the panel opens again, so it keeps the date
    // chosen last.
    datePicker_ = dateBox(datePanel_, QStringLiteral("DTPicker1"), QDate::currentDate());
    dateOk_ = named<QPushButton>(datePanel_, QStringLiteral("Command7"), QStringLiteral("确定"));
    dateCancel_ = named<QPushButton>(datePanel_, QStringLiteral("Command8"), QStringLiteral("取消"));
    auto *panel = new QGridLayout(datePanel_);
    panel->addWidget(dateLabel_, 0, 0);
    panel->addWidget(datePicker_, 0, 1, 1, 2);
    panel->addWidget(dateOk_, 1, 1);
    panel->addWidget(dateCancel_, 1, 2);
    datePanel_->hide();
}

void TaxMachineWindow::connectSignals()
{
    // A click reads the machine again, even the one already shown (restoring edited
    // fields, ending new-machine mode); the arrow keys read the machine they move to.
    connect(machines_, &QTreeWidget::itemClicked, this, &TaxMachineWindow::onNodeChosen);
    // A mouse press also changes the current item, so this handler acts only while no button is
    // held; otherwise one click would read the machine here and again through itemClicked.
    connect(machines_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        if (QApplication::mouseButtons() == Qt::NoButton)
            onNodeChosen(current);
    });
    // The list is read inside attempt because the query can fail, and a slot has no caller to pass
    // the failure to.
    connect(showStopped_, &QCheckBox::toggled, this, [this] { attempt(session_.prompt(), [this] { loadMachineList(); }); });
    connect(pickDepartment_, &QPushButton::clicked, this, &TaxMachineWindow::toggleDepartmentTree);
    connect(departments_, &QTreeWidget::itemClicked, this, &TaxMachineWindow::onDepartmentPicked);
    connect(newButton_, &QPushButton::clicked, this, &TaxMachineWindow::onNewOrCancel);
    connect(saveButton_, &QPushButton::clicked, this, &TaxMachineWindow::onSave);
    connect(deleteButton_, &QPushButton::clicked, this, &TaxMachineWindow::onDelete);
    connect(dateButton_, &QPushButton::clicked, this, &TaxMachineWindow::onDateButton);
    connect(dateOk_, &QPushButton::clicked, this, &TaxMachineWindow::onDateConfirmed);
    connect(dateCancel_, &QPushButton::clicked, datePanel_, &QWidget::hide);
    connect(closeButton_, &QPushButton::clicked, this, [this] { closeWorkWindow(this); });
}

// Depends only on newMode_, dateKind_ and showsStopped_, so it can be called at any time after the
// widgets exist. Dates are blocked in new mode because setDate works on a machine already saved.
void TaxMachineWindow::updateControls()
{
    newButton_->setText(newMode_ ? QStringLiteral("取消") : QStringLiteral("新增"));
    fields_[Number]->setReadOnly(!newMode_);
    deleteButton_->setEnabled(!newMode_);
    const bool enable = dateKind_ == DateKind::Enable;
    dateButton_->setText(enable ? QStringLiteral("启用") : QStringLiteral("停用"));
    dateButton_->setEnabled(!newMode_ && !showsStopped_);
    dateLabel_->setText(enable ? QStringLiteral("启用日期") : QStringLiteral("停用日期"));
}

void TaxMachineWindow::load()
{
    // Loading stops at the first failure; the window keeps what was loaded.
    attempt(
        session_.prompt(),
        [this] {
            // The type's code is stored as item data: showMachine finds the item by it and input()
            // hands it back for saving.
            for (const ReceiptTypes::ReceiptType &t : ReceiptTypes::standardTypes(session_.db()))
                receiptType_->addItem(t.text(), t.code);
            // Adding the first item to an empty box selects it. Clearing the selection makes
            // input() return an empty type until one is chosen or shown.
            receiptType_->setCurrentIndex(-1);
            loadMachineList();
            DepartmentTree::Options options;
            options.rule = DepartmentTree::RowRule::ValidToday;
            options.order = DepartmentTree::Order::ByCode;
            options.keyPrefix = u'B';
            DepartmentTree::FillDepartmentTree(departments_, session_.db(), options);
            departments_->expandAll();
        },
        DbErrorForm::Untitled);
}

void TaxMachineWindow::loadMachineList()
{
    // Read before the tree is cleared, so a failing query leaves the old list in place.
    const QStringList numbers = register_.machineNumbers(showStopped_->isChecked());
    const QIcon picture = QApplication::style()->standardIcon(QStyle::SP_DriveHDIcon);
    // Clearing the tree and setting the current item would otherwise emit currentItemChanged and
    // run onNodeChosen in the middle of the rebuild.
    const QSignalBlocker quiet(machines_);
    machines_->clear();
    auto *root = new QTreeWidgetItem(machines_, {QStringLiteral("税控机列表")});
    root->setIcon(0, picture);
    QList<QTreeWidgetItem *> nodes;
    for (const QString &number : numbers) {
        auto *node = new QTreeWidgetItem({number});
        node->setData(0, ItemRole::Key, number); // the machine number; the root holds none
        node->setIcon(0, picture);
        nodes << node;
    }
    root->addChildren(nodes);
    root->setExpanded(true);
    machines_->setCurrentItem(root);
    // Called directly since the signals are blocked. The root has no key, so this only ends
    // new-machine mode and leaves the fields as they are, which onDateConfirmed and a refused
    // change rely on.
    onNodeChosen(root);
}

void TaxMachineWindow::onNodeChosen(QTreeWidgetItem *node)
{
    if (!node)
        return;
    // Comes before the key test, so choosing the root ends new-machine mode too.
    setNewMode(false);
    const QString number = node->data(0, ItemRole::Key).toString();
    if (number.isEmpty())
        return;
    attempt(session_.prompt(), [this, &number] {
        // A machine deleted since the list was drawn yields nothing here, and the fields keep
        // their previous contents.
        if (const auto m = register_.machine(number))
            showMachine(*m);
    });
}

void TaxMachineWindow::showMachine(const TaxMachineRegister::Machine &m)
{
    fields_[Number]->setText(m.number);
    fields_[Department]->setText(m.departmentName);
    // The field shows only the name; the code kept beside it is what saving and setDate use, so
    // the two must change together.
    departmentCode_ = m.departmentCode;
    // A type that matches no item leaves the box as it was.
    if (const int item = receiptType_->findData(m.receiptType); !m.receiptType.isEmpty() && item >= 0)
        receiptType_->setCurrentIndex(item);
    fields_[TaxCode]->setText(m.taxCode);
    fields_[TaxRegistration]->setText(m.taxRegistration);
    fields_[Bank]->setText(m.bank);
    fields_[Account]->setText(m.account);
    fields_[EnableDate]->setText(DateText::day(m.enableDate));
    fields_[StopDate]->setText(DateText::day(m.stopDate));
    const State state = m.state();
    // An enabled machine is offered its stop date, any other the enable date. For a stopped one
    // the kind has no effect, because showsStopped_ disables the button.
    dateKind_ = state == State::Enabled ? DateKind::Stop : DateKind::Enable;
    showsStopped_ = state == State::Stopped;
    updateControls();
}

void TaxMachineWindow::toggleDepartmentTree()
{
    if (departments_->isVisible()) {
        departments_->hide();
        return;
    }
    placeOverlay(departments_, fields_[Department]);
}

// Changes only the window; the department reaches the register when the machine is saved.
void TaxMachineWindow::onDepartmentPicked(QTreeWidgetItem *node)
{
    if (!node || node->text(0).isEmpty())
        return;
    const DepartmentTree::Picked picked = DepartmentTree::picked(node);
    fields_[Department]->setText(picked.name);
    departmentCode_ = picked.code;
    departments_->hide();
}

void TaxMachineWindow::setNewMode(bool on)
{
    newMode_ = on;
    updateControls();
}

void TaxMachineWindow::onNewOrCancel()
{
    // Cancelling only ends the mode: the fields are not read again, and a click on a machine
    // refills them.
    if (newMode_) {
        setNewMode(false);
        return;
    }
    for (QLineEdit *field : fields_)
        field->clear();
    // A new machine takes only the department picked for it, and the fields no longer
    // show a stopped machine.
    departmentCode_.clear();
    // Matters once the mode ends: left true, it would keep the date button disabled for the
    // machine just added.
    showsStopped_ = false;
    // Must come before typing can start, since it lifts the read-only state of the number field.
    setNewMode(true);
    fields_[Number]->setFocus();
}

TaxMachineRegister::Input TaxMachineWindow::input() const
{
    // Filled by position in the order of Input's members. All are strings, so a swapped pair would
    // still compile and save data in the wrong columns.
    return {fields_[Number]->text(), receiptType_->currentData().toString(), departmentCode_, fields_[TaxCode]->text(),
            fields_[TaxRegistration]->text(), fields_[Bank]->text(), fields_[Account]->text()};
}

void TaxMachineWindow::onSave()
{
    Prompt &prompt = session_.prompt();
    // Taken once, so the check, the question and the write all work on the same values.
    const TaxMachineRegister::Input in = input();
    if (const auto refusal = TaxMachineRegister::check(in)) {
        showRefusal(prompt, *refusal);
        return;
    }
    // Saving reports the error number and the text run together, as this window always did.
    if (newMode_) {
        attempt(
            prompt,
            [this, &in] {
                // If add throws, the reload is skipped, so new-machine mode and the typed values
                // stay for correction. On success the reload ends the mode and the fields go on
                // showing the new machine.
                register_.add(in);
                loadMachineList();
            },
            DbErrorForm::RunTogether);
        return;
    }
    // The list is drawn again whether the change went through or was refused, so that a
    // machine deleted meanwhile leaves it.
    attempt(
        prompt,
        [this, &prompt, &in] {
            // Looked up before asking, so nobody confirms a change to a machine that is gone. This
            // refusal is shown rather than thrown, and so reaches the common reload below, as does
            // answering no; a refusal thrown by change skips it and is handled by the last
            // argument.
            if (!register_.exists(in.number))
                showRefusal(prompt, TaxMachineRegister::refusal(TaxMachineRegister::notFoundMessage(in.number)));
            else if (prompt.question(TaxMachineRegister::changeQuestion(), QuestionTitle, Prompt::Icon::Information))
                register_.change(in);
            loadMachineList();
        },
        DbErrorForm::RunTogether,
        [this](const Refusal &) { attempt(session_.prompt(), [this] { loadMachineList(); }, DbErrorForm::RunTogether); });
}

void TaxMachineWindow::onDelete()
{
    const QString number = fields_[Number]->text().trimmed();
    if (const auto refusal = TaxMachineRegister::checkDelete(number)) {
        showRefusal(session_.prompt(), *refusal);
        return;
    }
    if (!session_.prompt().question(TaxMachineRegister::deleteQuestion(), QuestionTitle, Prompt::Icon::Warning))
        return;
    attempt(session_.prompt(), [this, &number] {
        // The moment is taken after the question is answered, so use is judged at the time of
        // deletion. A refusal throws past the message and the reload.
        register_.remove(number, QDateTime::currentDateTime());
        session_.prompt().message(TaxMachineRegister::deletedMessage(number), QString(), Prompt::Icon::None);
        loadMachineList();
    });
}

void TaxMachineWindow::onDateButton()
{
    placeOverlay(datePanel_, fields_[StopDate]);
}

void TaxMachineWindow::onDateConfirmed()
{
    const QString number = fields_[Number]->text();
    attempt(session_.prompt(), [this, &number] {
        // Passes the department held by the window, so one picked but not yet saved fails to match
        // the stored one and no date is set.
        register_.setDate(dateKind_, number, departmentCode_, datePicker_->date());
        // Reached only after the date is written; on a refusal the panel stays open for another
        // date.
        datePanel_->hide();
        // Must precede showing the machine, as it moves the selection to the root. A machine just
        // stopped may drop out of the list, yet is still read by number and shown in the fields.
        loadMachineList();
        // The fields follow the stored dates, and the button the machine's new state.
        if (const auto m = register_.machine(number))
            showMachine(*m);
    });
}


void TaxMachineWindow::placeOverlay(QWidget *overlay, QWidget *below)
{
    // As wide as the fields' column, from under the given field.
    const QPoint at = below->mapTo(this, QPoint(0, below->height()));
    const int height = overlay == departments_ ? 240 : overlay->sizeHint().height();
    // The number field gives the width because it spans both columns, while the department field
    // is narrower by its button.
    overlay->setGeometry(at.x(), at.y(), fields_[Number]->width(), height);
    // The overlay shares its parent with the fields and has to be lifted above them to be seen and
    // clicked.
    overlay->raise();
    overlay->show();
}
