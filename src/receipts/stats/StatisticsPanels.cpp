/*
 * Builds the heading and the button strip that statistics windows place around their grid. Both
 * functions return a widget that the caller puts in its own layout. The strip knows nothing of the
 * figures: it calls the function it was given to produce them and passes the caller's grid to the
 * export window.
 */
#include "StatisticsPanels.h"

#include "Controls.h"
#include "ExportWindow.h"
#include "WindowHelpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace StatisticsPanels {

QWidget *heading(QWidget *parent, const QString &title)
{
    auto *panel = new QWidget(parent);
    auto *titleLabel = named<QLabel>(panel, QStringLiteral("Label1"), title);
    titleLabel->setAlignment(Qt::AlignCenter);
    QFont big = titleLabel->font();
    // The size is relative to the label's own font, so a 9 point font gives a 13.5 point title.
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    titleLabel->setFont(big);
    auto *unit = named<QLabel>(panel, QStringLiteral("Label2"), QStringLiteral("单位：本"));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(titleLabel);
    layout->addWidget(unit, 0, Qt::AlignRight);
    return panel;
}

QWidget *buttonStrip(QWidget *window, Session &session, FlexGrid *grid, const QString &title,
                     std::function<void()> run)
{
    auto *strip = named<QWidget>(window, QStringLiteral("Picture1"));
    auto *runButton = named<QPushButton>(strip, QStringLiteral("Command4"), QStringLiteral("统计"));
    auto *exportButton = named<QPushButton>(strip, QStringLiteral("Command6"), QStringLiteral("输出EXCEL"));
    auto *close = named<QPushButton>(strip, QStringLiteral("Command3"), QStringLiteral("退出"));
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *b : {runButton, exportButton, close})
        row->addWidget(b);
    // The window is the context object of these connections, so they end when it is destroyed and
    // no handler runs on a dead window or grid.
    QObject::connect(runButton, &QPushButton::clicked, window, std::move(run));
    // The session is captured by reference and must outlive the window; the title is copied.
    QObject::connect(exportButton, &QPushButton::clicked, window, [&session, grid, title] {
        ExportWindow &w = ExportWindow::instance(session);
        w.setGrid(grid, title, title);
        w.show();
    });
    QObject::connect(close, &QPushButton::clicked, window, [window] { closeWorkWindow(window); });
    return strip;
}

} // namespace StatisticsPanels
