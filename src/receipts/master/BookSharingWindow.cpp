/*
 * Lets the user choose a receiving department and edit the list of departments that share its
 * books. Choosing one in the combo box loads its stored list; the tree, the move buttons and
 * double-clicks then change only the list widget. Nothing reaches the database until the save
 * button hands the listed codes, top to bottom, to BookSharing. The constructor builds the
 * controls before it connects them and loads the data, since both later steps use the widget
 * pointers.
 */
#include "BookSharingWindow.h"

#include "Controls.h"
#include "DbErrorBox.h"
#include "DepartmentTree.h"
#include "ItemRoles.h"
#include "Prompt.h"
#include "Session.h"
#include "WindowHelpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

BookSharingWindow::BookSharingWindow(Session &session, QWidget *parent)
    : QWidget(parent), session_(session), sharing_(session.db())
{
    setObjectName(QStringLiteral("frm票据簿共用设置"));
    setWindowTitle(QStringLiteral("票据簿共用设置"));
    buildControls();
    connectSignals();
    resize(640, 460);
    CenterInMDIOnFirstShow(this);
    // One attempt covers both loads, so an error thrown while the tree fills skips the receiving
    // departments as well.
    attempt(session_.prompt(), [this] {
        LoadDepartmentTree();
        fillReceivingDepartments();
    });
}

void BookSharingWindow::buildControls()
{
    receiving_ = named<QComboBox>(this, QStringLiteral("Combo1"));
    tree_ = named<QTreeWidget>(this, QStringLiteral("TreeView1"));
    tree_->setHeaderHidden(true);
    // The window decides what a double-click does to a parent (see onTreeDoubleClicked).
    tree_->setExpandsOnDoubleClick(false);
    list_ = named<QListWidget>(this, QStringLiteral("List1"));
    save_ = named<QPushButton>(this, QStringLiteral("Command2"), QStringLiteral("确定"));
    close_ = named<QPushButton>(this, QStringLiteral("Command3"), QStringLiteral("退出"));

    auto *grid = new QGridLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("领用部门"), this));
    top->addWidget(receiving_, 1);
    grid->addLayout(top, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("选择部门"), this), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("共用部门"), this), 1, 2);
    grid->addWidget(tree_, 2, 0);
    grid->addLayout(buildMovePanel(), 2, 1);
    grid->addWidget(list_, 2, 2);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(save_);
    bottom->addWidget(close_);
    grid->addLayout(bottom, 3, 0, 1, 3);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
}

QLayout *BookSharingWindow::buildMovePanel()
{
    // The stretches above and below keep the three buttons in the vertical middle of the panel.
    auto *moves = new QVBoxLayout;
    moves->addStretch();
    // The order fixes what connectSignals binds to each index: 0 adds, 1 removes the selection, 2
    // empties the list.
    const QStringList captions = {QStringLiteral(">"), QStringLiteral("<"), QStringLiteral("<<")};
    for (int i = 0; i < 3; ++i) {
        move_[i] = named<QPushButton>(this, QStringLiteral("Command1(%1)").arg(i), captions[i]);
        move_[i]->setFixedWidth(48);
        moves->addWidget(move_[i]);
    }
    moves->addStretch();
    return moves;
}

void BookSharingWindow::connectSignals()
{
    // The activated signal comes from the user's choice alone, so filling the box in code does not
    // load a sharing list.
    connect(receiving_, &QComboBox::activated, this, &BookSharingWindow::onReceivingChosen);
    connect(move_[0], &QPushButton::clicked, this, [this] { addDepartment(tree_->currentItem()); });
    // Deleting a QListWidgetItem also takes it out of its list; the stored rows stay until the
    // next save.
    connect(move_[1], &QPushButton::clicked, this, [this] { qDeleteAll(list_->selectedItems()); });
    connect(move_[2], &QPushButton::clicked, list_, &QListWidget::clear);
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, &BookSharingWindow::onTreeDoubleClicked);
    connect(save_, &QPushButton::clicked, this, &BookSharingWindow::onSave);
    connect(close_, &QPushButton::clicked, this, [this] { closeWorkWindow(this); });
}

void BookSharingWindow::LoadDepartmentTree()
{
    DepartmentTree::Options options;
    options.rule = DepartmentTree::RowRule::LatestParent;
    options.order = DepartmentTree::Order::BySerial;
    options.keyPrefix = u'$';
    options.selectFirst = true;
    DepartmentTree::FillDepartmentTree(tree_, session_.db(), options);
}

void BookSharingWindow::fillReceivingDepartments()
{
    receiving_->clear();
    for (const BookSharing::Department &d : sharing_.receivingDepartments())
        receiving_->addItem(d.text(), d.code);
    // Qt makes the first item added to an empty box current. Resetting the index leaves no
    // department chosen, so receivingCode is empty and a save is refused.
    receiving_->setCurrentIndex(-1);
    list_->clear();
}

void BookSharingWindow::onReceivingChosen()
{
    if (receiving_->currentIndex() < 0)
        return;
    attempt(session_.prompt(), [this] {
        const QList<BookSharing::Department> shared = sharing_.sharingDepartments(receivingCode());
        list_->clear();
        for (const BookSharing::Department &d : shared)
            listDepartment(d.code, d.text());
    });
}

void BookSharingWindow::addDepartment(QTreeWidgetItem *node)
{
    // A tree can have a current item that is not selected; such a node is not added.
    if (!node || !node->isSelected())
        return;
    const QString code = DepartmentTree::picked(node).code;
    // A code that is listed already, or is the receiving department's own, is dropped without a
    // message.
    if (BookSharing::canAdd(listedCodes(), receivingCode(), code))
        listDepartment(code, node->text(0));
}

void BookSharingWindow::onTreeDoubleClicked(QTreeWidgetItem *node)
{
    // A double-click collapses an open parent and adds it; on a closed parent it only
    // opens it; a leaf is added.
    if (node && node->childCount() > 0) {
        // Read before the toggle, because setExpanded changes what isExpanded returns.
        const bool wasExpanded = node->isExpanded();
        node->setExpanded(!wasExpanded);
        if (!wasExpanded)
            return;
    }
    addDepartment(node);
}

void BookSharingWindow::onSave()
{
    attempt(session_.prompt(), [this] { sharing_.save(receivingCode(), listedCodes()); });
}

QString BookSharingWindow::receivingCode() const
{
    // With index -1 the data is an invalid QVariant, whose text is empty.
    return receiving_->currentData().toString();
}

QStringList BookSharingWindow::listedCodes() const
{
    QStringList out;
    for (int i = 0; i < list_->count(); ++i)
        out << list_->item(i)->data(ItemRole::Key).toString();
    return out;
}

void BookSharingWindow::listDepartment(const QString &code, const QString &text)
{
    // Giving list_ as the parent appends the item and makes the list its owner.
    auto *item = new QListWidgetItem(text, list_);
    item->setData(ItemRole::Key, code);
}
