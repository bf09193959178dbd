#pragma once

#include "FreeStandingWindow.h"
#include "GridRows.h"
#include "TaxCancellationRecords.h"

class QLineEdit;
class Session;

// The tax cancellation records window (objectName "frm票据税务注销记录"): the records
// cancelled in a date range, queried again at every activation, and the books of the
// record clicked. It writes nothing.
class TaxCancellationRecordsWindow : public FreeStandingWindow {
    Q_OBJECT
public:
    explicit TaxCancellationRecordsWindow(Session &session, QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;

private:
    void refresh();
    void showLines(int row);

    Session &session_;
    QLineEdit *from_; // Text1(0)
    QLineEdit *to_;   // Text1(1)
    GridRows<TaxCancellationRecords::Record> records_; // MSFlexGrid1
    FlexGrid *lines_;                                  // MSFlexGrid2
};
