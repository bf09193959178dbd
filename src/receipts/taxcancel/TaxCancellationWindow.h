#pragma once

#include "TaxCancellation.h"

#include <QWidget>

class FlexGrid;
class GridMarking;
class QComboBox;
class QDateEdit;
class QLineEdit;
class Session;

// The tax cancellation window (objectName "frm票据税务注销处理"): the written-off,
// returned books not yet cancelled; the books marked are cancelled under one record.
class TaxCancellationWindow : public QWidget {
    Q_OBJECT
public:
    explicit TaxCancellationWindow(Session &session, QWidget *parent = nullptr);

    enum Col {
        Index, Mark, Number, TypeName, First, Last, Receipts, StoredOn, IssuedOn, Department, Recipient,
        ReturnedOn, WrittenOffOn, Note, Id
    };

private:
    void loadBooks();
    void showProposal(const TaxCancellation::Proposal &proposal);
    void onConfirm();
    void removeMarkedRows();

    Session &session_;
    TaxCancellation::Proposal proposal_;
    QList<TaxCancellation::Book> books_; // one per data row, in row order

    QComboBox *types_;   // Combo1
    FlexGrid *grid_;     // MSFlexGrid1
    GridMarking *marking_;
    QLineEdit *number_;  // Text8
    QDateEdit *date_;    // DTPicker1
    QLineEdit *count_;   // Text1
    QLineEdit *note_;    // Text2
};
