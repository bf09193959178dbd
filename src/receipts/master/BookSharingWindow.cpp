#include "BookSharingWindow.h"

#include "AppInfo.h"
#include "Database.h"
#include "DbErrorBox.h"
#include "DepartmentTree.h"
#include "Prompt.h"
#include "Session.h"
#include "WindowHelpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

BookSharingWindow::BookSharingWindow(Session &session, QWidget *parent)
    : QWidget(parent), session_(session), sharing_(session.db())
{
    setObjectName(QStringLiteral("frm票据簿共用设置"));
    setWindowTitle(QStringLiteral("票据簿共用设置"));
    buildControls();
    resize(640, 460);
    try {
        LoadDepartmentTree();
        DataToCombo();
    } catch (const DbError &e) {
        showDbError(session_.prompt(), e);
    }
}

void BookSharingWindow::buildControls()
{
    receiving_ = new QComboBox(this);
    receiving_->setObjectName(QStringLiteral("Combo1"));
    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("TreeView1"));
    tree_->setHeaderHidden(true);
    // The window decides what a double-click does to a parent (see onTreeDoubleClicked).
    tree_->setExpandsOnDoubleClick(false);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("List1"));

    auto *moves = new QVBoxLayout;
    moves->addStretch();
    const QStringList captions = {QStringLiteral(">"), QStringLiteral("<"), QStringLiteral("<<")};
    QPushButton *move[3];
    for (int i = 0; i < 3; ++i) {
        move[i] = new QPushButton(captions[i], this);
        move[i]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        move[i]->setFixedWidth(48);
        moves->addWidget(move[i]);
    }
    moves->addStretch();
    auto *save = new QPushButton(QStringLiteral("确定"), this);
    save->setObjectName(QStringLiteral("Command2"));
    auto *close = new QPushButton(QStringLiteral("退出"), this);
    close->setObjectName(QStringLiteral("Command3"));

    auto *grid = new QGridLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("领用部门"), this));
    top->addWidget(receiving_, 1);
    grid->addLayout(top, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("选择部门"), this), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("共用部门"), this), 1, 2);
    grid->addWidget(tree_, 2, 0);
    grid->addLayout(moves, 2, 1);
    grid->addWidget(list_, 2, 2);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(save);
    bottom->addWidget(close);
    grid->addLayout(bottom, 3, 0, 1, 3);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);

    connect(receiving_, &QComboBox::activated, this, &BookSharingWindow::onReceivingChosen);
    connect(move[0], &QPushButton::clicked, this, [this] { addDepartment(tree_->currentItem()); });
    connect(move[1], &QPushButton::clicked, this, [this] { qDeleteAll(list_->selectedItems()); });
    connect(move[2], &QPushButton::clicked, list_, &QListWidget::clear);
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, &BookSharingWindow::onTreeDoubleClicked);
    connect(save, &QPushButton::clicked, this, &BookSharingWindow::onSave);
    connect(close, &QPushButton::clicked, this, [this] {
        // Inside the main window the child frame closes (and deletes) the window.
        if (parentWidget())
            parentWidget()->close();
        else
            this->close();
    });
}

void BookSharingWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!centred_) {
        centred_ = true;
        // Once the main window has fitted the child frame to this window.
        QTimer::singleShot(0, this, [this] { CenterInMDI(this); });
    }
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

void BookSharingWindow::DataToCombo()
{
    receiving_->clear();
    receiving_->addItems(sharing_.receivingDepartments());
    receiving_->setCurrentIndex(-1);
    list_->clear();
}

void BookSharingWindow::onReceivingChosen()
{
    if (receiving_->currentIndex() < 0)
        return;
    try {
        const QStringList shared = sharing_.sharingDepartments(DepartmentTree::codeOf(receiving_->currentText()));
        list_->clear();
        list_->addItems(shared);
    } catch (const DbError &e) {
        showDbError(session_.prompt(), e);
    }
}

void BookSharingWindow::addDepartment(QTreeWidgetItem *node)
{
    if (!node || !node->isSelected())
        return;
    if (BookSharing::canAdd(entries(), receiving_->currentText(), node->text(0)))
        list_->addItem(node->text(0));
}

void BookSharingWindow::onTreeDoubleClicked(QTreeWidgetItem *node)
{
    // A double-click collapses an open parent and adds it; on a closed parent it only
    // opens it; a leaf is added.
    if (node && node->childCount() > 0) {
        const bool wasExpanded = node->isExpanded();
        node->setExpanded(!wasExpanded);
        if (!wasExpanded)
            return;
    }
    addDepartment(node);
}

void BookSharingWindow::onSave()
{
    try {
        if (const auto refusal = sharing_.save(receiving_->currentText(), entries()))
            session_.prompt().message(*refusal, AppInfo::fileName(), Prompt::Icon::Information);
    } catch (const DbError &e) {
        showDbError(session_.prompt(), e);
    }
}

QStringList BookSharingWindow::entries() const
{
    QStringList out;
    for (int i = 0; i < list_->count(); ++i)
        out << list_->item(i)->text();
    return out;
}
