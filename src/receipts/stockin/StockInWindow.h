#pragma once

#include "ReceiptTypes.h"
#include "StockIn.h"

#include <QList>
#include <QWidget>

#include <optional>

class FlexGrid;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class Session;
class WorkStatusBar;

// The stock-in window (objectName "frm票据入库"): a manager group's receipt types on
// the left, the books entered since the last type choice in the grid, and the entry
// area of one book below it.
class StockInWindow : public QWidget {
    Q_OBJECT
public:
    explicit StockInWindow(Session &session, QWidget *parent = nullptr);

private:
    // Idle: nothing to save. New: a new book is being entered. Edit: the fields show
    // the book of the row last clicked. Saved: a new book was just stored (its row
    // may be deleted). Emptied: the last listed book was deleted; a type choice starts
    // over.
    enum class Mode { Idle, New, Edit, Saved, Emptied };

    QLayout *buildSelectionPanel();
    QGroupBox *buildEntryPanel();
    QLayout *buildButtonRow();
    void buildQueryPanel();
    void connectSignals();
    void updateControls();
    // After a query, or once the last listed book is deleted, nothing new is entered:
    // the next type choice starts an empty list.
    bool listAwaitsTypeChoice() const;

    void loadGroups();
    void onGroupChosen(int index);
    void loadTypes();
    void loadMachines();
    void onTypeChosen(QTreeWidgetItem *node);
    void onNewOrCancel();
    void onAutoNumberToggled(bool automatic);
    void onSave();
    void onRowClicked();
    // The book detail window for a book, modal.
    void showDetail(const QString &number);
    void onDelete();
    void onBatch();
    void onExport();
    void openQueryPanel();
    void onQuery();
    // The book query as the filter panel sets it.
    BookFilter queryFilter() const;
    void showQueryResult(const QList<BookRow> &books);
    void recomputeLast();
    // Issues the new tax-control book of this grid row to its machine's department.
    void issueDirectly(int row);

    // What the fields hold; reads the type of an edited book the group no longer handles.
    BookInput input();
    std::optional<ReceiptTypes::ReceiptType> chosenType() const;
    std::optional<qsizetype> typeIndex(const QString &code) const;
    void chooseTypeNode(qsizetype index);
    // Sends the user back to the input a refusal names.
    void focusRefused(const Refusal &refusal);
    void appendBook(const BookRow &book);
    void showBook(int row, const BookRow &book);
    void showRow(const BookRow &book);
    void selectRow(int row);
    void removeBook(int row);
    void clearBooks();

    Session &session_;
    StockIn logic_;
    int managerId_ = 0; // 0 until a group is chosen
    QList<ReceiptTypes::ReceiptType> types_; // one per node of the type tree, by node order
    QList<BookRow> books_; // one per data row of the grid
    int currentRow_ = 0;   // the grid row of the book the fields and the delete act on
    Mode mode_ = Mode::Idle;
    // The grid shows a query's result, or showed it until its last book was deleted.
    bool queried_ = false;

    QComboBox *groups_;         // Combo4
    QTreeWidget *typeTree_;     // TreeView1
    FlexGrid *grid_;            // MSFlexGrid1
    WorkStatusBar *status_;     // StatusBar2
    QCheckBox *autoNumber_;     // Check1
    QLineEdit *number_;         // Text1
    QComboBox *machines_;       // Combo2
    QLineEdit *copies_;         // Text2
    QDateEdit *date_;           // dtDate
    QLineEdit *first_;          // Text3
    QLineEdit *last_;           // Text4
    QLineEdit *remark_;         // Text5
    QPushButton *newButton_;    // Command1
    QPushButton *saveButton_;   // Command2
    QPushButton *deleteButton_; // Command3
    QPushButton *closeButton_;  // Command4
    QPushButton *batchButton_;  // Command5
    QPushButton *queryButton_;  // Command7
    QPushButton *exportButton_; // Command9

    // The filter panel of the book query.
    QFrame *queryPanel_;            // Picture1
    QList<QCheckBox *> filterOn_;   // Check2(0)..Check2(4): date, machine, numbers, receipt, status
    QDateEdit *fromDay_;            // DTPicker1
    QDateEdit *toDay_;              // DTPicker2
    QComboBox *queryMachines_;      // Combo1
    QLineEdit *queryFirst_;         // Text6
    QLineEdit *queryLast_;          // Text7
    QLineEdit *queryReceipt_;       // Text8
    QComboBox *queryStatus_;        // Combo3
    QButtonGroup *queryOrder_;      // Option1(0)..Option1(3), by BookFilter::Order
    QLabel *queryType_;             // Label1(16)
    QPushButton *runQueryButton_;   // Command6
    QPushButton *closeQueryButton_; // Command8
};
