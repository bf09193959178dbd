#pragma once

#include "BonusIssues.h"
#include "BonusPayment.h"
#include "BonusPaymentList.h"
#include "GridRows.h"

#include <QWidget>

class FlexGrid;
class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class Session;
class TickTree;
class WorkbookSheet;

// 奖金财务处理: the cashier ticks payable bonus sheets, builds the list of their
// employees with the stored cards proposed, corrects banks and cards in the list and
// confirms the payment as one numbered issue; prints and exports the list; and, in the
// paid-issue view, browses the issues of a range of days down to their sheets and
// employees.
class BonusPaymentWindow : public QWidget {
    Q_OBJECT
public:
    explicit BonusPaymentWindow(Session &session, QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // One floating list of employees over the sheet panel and its controls.
    struct EmployeePanel {
        QFrame *frame;
        FlexGrid *grid;
        QPushButton *exportButton;
        QPushButton *close;
        QToolButton *closeIcon;
    };

    void buildPaymentControls();
    void buildPaidView();
    EmployeePanel buildEmployeePanel(const QString &name, const QString &captionName, const QString &closeIcon,
                                     const QString &gridName, const QString &exportName, const QString &closeName);
    void connectSignals();
    void layOut();

    // The payment road.
    void loadSheets();
    void resetPanel(bool keepPrintButtons);
    void updateControls();
    void buildList();
    void fillList();
    void openEditor(int row, int col);
    void onEditorChanged(const QString &text);
    void onEditorEnter();
    void confirm();
    void printList();
    void exportList();
    bool writeWorkbook(const WorkbookSheet &sheet);

    // The paid-issue view.
    void showPaidView(bool open);
    void dropCalendar(int box);
    void loadIssues();
    void loadIssueSheets(int row);
    void showSheetEmployees();
    void showIssueEmployees();
    void exportIssueEmployees();

    Session &session_;
    BonusPayment payment_;
    BonusIssues issues_;
    BonusPaymentList list_;
    bool listFilled_ = false;  // the inputs and 支付确认 are open
    bool printable_ = false;   // 打印清单 and 导出清单 are open
    bool paidViewOpen_ = false;   // the paid-issue view's days are shown, 支付确认 is not
    bool paidListsShown_ = false; // its issue and sheet lists are shown
    bool fillingTree_ = false; // ticks set by the program are no user's tick change
    int calendarBox_ = 0;      // the date box a day click fills
    QString lastPath_;         // the save dialog proposes the file chosen last

    QWidget *topBar_;    // Picture1(0)
    QWidget *leftPanel_; // Picture1(1)
    QWidget *bottomBar_; // Picture1(2)
    QWidget *statusBar_;
    QLabel *total_;            // Label2
    QPushButton *print_;       // Command5
    QPushButton *export_;      // Command6
    QCheckBox *selectAll_;     // Check1
    QTreeWidget *tree_;        // TreeView1
    TickTree *ticks_;
    QPushButton *paidView_;    // Command2
    QPushButton *buildList_;   // Command1
    QList<QLabel *> inputLabels_; // Label1(2), Label1(3), Label1(4)
    QLineEdit *handler_;       // Text1
    QComboBox *method_;        // Combo1
    QDateEdit *paymentDate_;   // DTPicker1
    QPushButton *confirm_;     // Command3
    QPushButton *exit_;        // Command4
    FlexGrid *listGrid_;      // MSFlexGrid1
    QLineEdit *editor_;        // Text2

    QFrame *issuePanel_;   // Picture2
    QFrame *datePanel_;    // Picture3
    QFrame *sheetPanel_;   // Picture4
    QLineEdit *dateBoxes_[2];     // Text3(0), Text3(1)
    QToolButton *dropButtons_[2]; // Command7(0), Command7(1)
    QCalendarWidget *calendar_;   // MonthView1
    QPushButton *loadIssues_;     // Command8
    QPushButton *back_;           // Command9
    QPushButton *allEmployees_;   // Command12
    FlexGrid *issueGrid_;         // MSFlexGrid2
    FlexGrid *sheetGrid_;         // MSFlexGrid3
    GridRows<PaidBonusIssue> paidIssues_{nullptr}; // the issues MSFlexGrid2 lists
    GridRows<PaidBonusSheet> paidSheets_{nullptr}; // the sheets MSFlexGrid3 lists
    EmployeePanel sheetEmployees_; // Picture5: MSFlexGrid4, Command10, Command11, Image1
    EmployeePanel issueEmployees_; // Picture6: MSFlexGrid5, Command14, Command13, Image2
};
