#include "StockStatisticsWindow.h"

#include "Controls.h"
#include "DbErrorBox.h"
#include "FlexGrid.h"
#include "Session.h"
#include "StatisticsPanels.h"
#include "StretchColumns.h"
#include "WaitCursor.h"
#include "WindowHelpers.h"
#include "WorkStatusBar.h"

#include <QEvent>
#include <QVBoxLayout>

namespace {

const QString Title = QStringLiteral("票据库存情况表");
// The status and type columns share out the grid's width, each less this margin.
constexpr int StretchMarginTwips = 40;

} // namespace

StockStatisticsWindow::StockStatisticsWindow(Session &session, QWidget *parent)
    : QWidget(parent), session_(session), logic_(session.db())
{
    setObjectName(QStringLiteral("frm票据库存情况统计"));
    setWindowTitle(QStringLiteral("票据库存情况统计"));

    grid_ = named<FlexGrid>(this, QStringLiteral("MSFlexGrid1"));
    auto *status = new WorkStatusBar(this, QString(), QString());
    status->setObjectName(QStringLiteral("StatusBar1"));
    auto *main = new QVBoxLayout(this);
    main->addWidget(StatisticsPanels::heading(this, Title));
    main->addWidget(grid_, 1);
    main->addWidget(StatisticsPanels::buttonStrip(this, session_, grid_, Title, [this] { runStatistics(); }), 0,
                    Qt::AlignRight);
    main->addWidget(status);

    grid_->viewport()->installEventFilter(this);
    resize(900, 560);
    maximiseWhenActivated(this);
    // The window opens with the figures; a database that cannot give the types cannot
    // give them either.
    if (loadTypeColumns())
        runStatistics();
}

bool StockStatisticsWindow::loadTypeColumns()
{
    // When the types cannot be read, the grid keeps the two leading columns only.
    QList<ReceiptTypes::ReceiptType> types;
    const bool read = attempt(session_.prompt(), [&] { types = logic_.types(); });
    QStringList layout{QStringLiteral("<序  "), QStringLiteral("<票据状态   ")};
    for (const ReceiptTypes::ReceiptType &t : types) {
        layout << t.text();
        typeCodes_ << t.code;
    }
    grid_->setFormatString(layout.join(u'|'));
    return read;
}

void StockStatisticsWindow::runStatistics()
{
    WaitCursor wait;
    attempt(session_.prompt(), [this] { grid_->setRows(logic_.count(typeCodes_).gridRows(QStringLiteral("合计"))); });
}

bool StockStatisticsWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grid_->viewport() && event->type() == QEvent::Resize)
        StretchColumns(*grid_, 1, grid_->cols() - 1, StretchMarginTwips);
    return QWidget::eventFilter(watched, event);
}
