#pragma once

#include "SalaryLists.h"

#include <QStringList>
#include <QWidget>

class FlexGrid;
class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class Session;
struct PaymentTable;
class TickTree;

// The salary payment window (objectName "frm工资财务处理"): the approved, unpaid salary
// sheets are ticked, split into a bank-card list and a cash list, shown, printed and
// exported, and confirmed as a numbered payment table; the tables of this year are
// listed and shown again.
class SalaryPaymentWindow : public QWidget {
    Q_OBJECT
public:
    explicit SalaryPaymentWindow(Session &session, QWidget *parent = nullptr);

private:
    QWidget *buildButtonBar();
    void connectSignals();
    void load();
    void fillSheets();
    void fillTables();
    void fitListsToTexts();
    void appendTable(const PaymentTable &table);

    void resetLists();
    void build();
    void confirm();
    void showStored(QTreeWidgetItem *node);
    void showLists(bool stored);
    void showCardList(bool card);
    void print();
    void exportList();
    void updateControls();

    FlexGrid *shownGrid() const;
    QString shownListName() const;

    Session &session_;
    bool hasSheets_ = false;  // sheets were listed at load
    bool listsShown_ = false; // built or stored lists are in the grids
    bool storedShown_ = false;
    QString tableNumber_;     // the stored table shown, empty while not stored
    QStringList builtFrom_;   // the sheets the lists shown were built from
    SalaryLists lists_;
    bool filling_ = false;    // ticks set while the tree is filled are no user's

    QCheckBox *all_;          // Check1
    QTreeWidget *sheets_;     // TreeView1
    TickTree *ticks_;
    QTreeWidget *tables_;     // TreeView2
    QLabel *listName_;        // Label1(1)
    FlexGrid *card_;          // MSFlexGrid1
    FlexGrid *cash_;          // MSFlexGrid2
    QPushButton *buildButton_;   // Command1
    QPushButton *cardButton_;    // Command2
    QPushButton *cashButton_;    // Command3
    QPushButton *printButton_;   // Command4
    QPushButton *exportButton_;  // Command5
    QPushButton *confirmButton_; // Command6
    QPushButton *closeButton_;   // Command7
};
