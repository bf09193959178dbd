#pragma once

#include "TaxMachineRegister.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class Session;

// The register of tax-control machines (objectName "frm税控机设置"): the machine list
// on the left, the shown machine's fields on the right, the department tree and the
// date panel shown over the fields on demand.
class TaxMachineWindow : public QWidget {
    Q_OBJECT
public:
    explicit TaxMachineWindow(Session &session, QWidget *parent = nullptr);

private:
    QLayout *buildMachinePanel();
    QLayout *buildFieldPanel();
    QLayout *buildButtonRow();
    void buildOverlays();
    void connectSignals();
    // Draws the captions and enabled states from the mode and the machine last shown.
    void updateControls();

    void load();
    void loadMachineList();
    void onNodeChosen(QTreeWidgetItem *node);
    void showMachine(const TaxMachineRegister::Machine &m);
    void toggleDepartmentTree();
    void onDepartmentPicked(QTreeWidgetItem *node);
    void onNewOrCancel();
    void onSave();
    void onDelete();
    void onDateButton();
    void onDateConfirmed();
    void setNewMode(bool on);
    TaxMachineRegister::Input input() const;
    void placeOverlay(QWidget *overlay, QWidget *below);

    Session &session_;
    TaxMachineRegister register_;
    bool newMode_ = false;
    // What Command5 sets, from the state of the machine last shown: the enable date of
    // a new machine, the stop date of one in use. It changes only when a machine is
    // shown, so after a date is written the same date can be written again.
    TaxMachineRegister::DateKind dateKind_ = TaxMachineRegister::DateKind::Enable;
    // The fields show a stopped machine, which takes no more dates.
    bool showsStopped_ = false;
    QString departmentCode_; // the department picked for Text2

    QTreeWidget *machines_;       // TreeView1
    QCheckBox *showStopped_;      // Check1
    QLineEdit *fields_[8];        // Text1 .. Text8
    QPushButton *pickDepartment_; // Command1
    QTreeWidget *departments_;    // TreeView2
    QComboBox *receiptType_;      // Combo1
    QPushButton *newButton_;      // Command2
    QPushButton *saveButton_;     // Command3
    QPushButton *deleteButton_;   // Command4
    QPushButton *dateButton_;     // Command5
    QPushButton *closeButton_;    // Command6
    QGroupBox *datePanel_;        // Frame1
    QLabel *dateLabel_;           // Label1(2)
    QDateEdit *datePicker_;       // DTPicker1
    QPushButton *dateOk_;         // Command7
    QPushButton *dateCancel_;     // Command8
};
