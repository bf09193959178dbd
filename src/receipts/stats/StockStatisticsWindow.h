#pragma once

#include "StockStatistics.h"

#include <QStringList>
#include <QWidget>

class FlexGrid;
class Session;

// The stock statistics window (objectName "frm票据库存情况统计"): receipt books by
// status and receipt type, with a totals row, for export. The type columns are made
// once when the window opens; the figures are counted then and at each "统计".
class StockStatisticsWindow : public QWidget {
    Q_OBJECT
public:
    explicit StockStatisticsWindow(Session &session, QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool loadTypeColumns(); // false when the types could not be read
    void runStatistics();

    Session &session_;
    StockStatistics logic_;
    QStringList typeCodes_; // of the type columns, left to right
    FlexGrid *grid_;        // MSFlexGrid1
};
