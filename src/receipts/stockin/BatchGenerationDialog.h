#pragma once

#include "BatchGeneration.h"
#include "ReceiptTypes.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class Session;
struct Refusal;

// The batch generation dialog (objectName "frm批量生成票据"): a run of books of one of
// the manager group's receipt types, numbered by a prefix and a serial or by each
// book's first receipt number, written under the dialog's own progress bar; 取消 stops
// a running batch.
class BatchGenerationDialog : public QDialog {
    Q_OBJECT
public:
    BatchGenerationDialog(Session &session, int managerId, QWidget *parent = nullptr);

protected:
    void reject() override;

private:
    QGroupBox *buildFrame();
    void connectSignals();
    void updateControls();
    void loadLists();
    void onTypeChosen(int index);
    void proposeSerial();
    void recomputeLast();
    void onConfirm();
    void generate(const BatchGeneration::Plan &plan);
    BatchInput input() const;
    // Sends the user back to the input a refusal names.
    void focusRefused(const Refusal &refusal);

    Session &session_;
    int managerId_;
    BatchGeneration logic_;
    QList<ReceiptTypes::ReceiptType> types_; // one per entry of the type list
    bool generating_ = false; // a batch is being written
    bool cancelled_ = false;  // the running batch was asked to stop

    QGroupBox *frame_;             // Frame1
    QComboBox *typeList_;          // Combo1
    QComboBox *machines_;          // Combo2
    QLineEdit *prefix_;            // Text6
    QRadioButton *serialRule_;     // Option1(0)
    QRadioButton *firstRule_;      // Option1(1)
    QLabel *serialStartLabel_;     // Label1(0)
    QLineEdit *serialStart_;       // Text1(0)
    QLabel *patternLabel_;         // Label1(10)
    QLineEdit *pattern_;           // Text1(1)
    QLineEdit *copies_;            // Text2
    QLineEdit *first_;             // Text4
    QLineEdit *last_;              // Text3
    QLineEdit *books_;             // Text5
    QDateEdit *date_;              // dtDate
    QLabel *progressText_;         // Label2
    QProgressBar *progressBar_;    // ProgressBar1
    QPushButton *confirmButton_;   // Command2
    QPushButton *closeButton_;     // Command4
};
