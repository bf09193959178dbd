#pragma once

#include "BookDetail.h"

#include <QDialog>
#include <QList>

#include <array>
#include <optional>

class FlexGrid;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QShowEvent;
class Session;

// The book detail window (objectName "frm票据详细"): the receipts of one book with a
// state colour each, filtered by state or by the day written out; the invoicing data of
// a clicked receipt, or for a fixed-amount type its face value; the detail list of the
// receipts with their voucher states, and its export. Callers show it modally.
//
// It refreshes when it is shown and when the export window it opened has closed, never
// on a mere activation: closing one of its message boxes activates it again.
class BookDetailWindow : public QDialog {
    Q_OBJECT
public:
    BookDetailWindow(Session &session, const QString &bookNumber, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildListPanel();
    QWidget *buildInvoiceView();    // Picture1
    QWidget *buildFixedAmountView(); // Picture2
    QWidget *buildDetailPanel();    // Picture3
    QGroupBox *buildFilterFrame();

    void refresh();
    void showTypeView(const ReceiptTypes::ReceiptType &type);
    void layOutLines(const QStringList &fields);
    void stretchSummary();
    void fillList(const QList<DetailReceipt> &receipts);
    void showInvoice();
    void fillInvoice(const BookDetail::Invoice &invoice);
    void wrapSummaries();
    void showDetails();
    void exportDetails();
    // The chosen filter, or none after its message when a date box holds no date.
    std::optional<BookDetail::ReceiptFilter> chosenFilter();
    int lineHeightTwips() const;

    Session &session_;
    BookDetail logic_;
    std::optional<BookDetail::Book> shown_; // the book of the last refresh that found one
    QList<DetailReceipt> listed_;           // one per data row of the receipt list
    QString detailBook_;                    // the book the detail list holds
    int summaryColumn_ = -1;                // 摘要 in the lines grid; -1 when the type has none
    int summaryHeading_ = 0;                // its width as laid out, in twips

    QLineEdit *number_;         // Text1
    FlexGrid *receipts_;        // MSFlexGrid3
    QWidget *invoiceView_;      // Picture1
    FlexGrid *lines_;           // MSFlexGrid1
    std::array<QLineEdit *, 5> invoiceBoxes_; // Text3(0) to Text3(4)
    QWidget *fixedView_;        // Picture2
    QLabel *fixedCaption_;      // Label1(10)
    QLabel *faceValue_;         // Label1(12)
    QLabel *fixedNumber_;       // Label1(13)
    QWidget *detailPanel_;      // Picture3
    FlexGrid *details_;         // MSFlexGrid2
    QButtonGroup *filters_;     // Option1(0) to Option1(5), ids in BookDetail::Filter order
    QLineEdit *from_;           // Text2(0)
    QLineEdit *to_;             // Text2(1)
};
