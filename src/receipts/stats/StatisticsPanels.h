#pragma once

#include <QString>

#include <functional>

class FlexGrid;
class QWidget;
class Session;

// The pieces both statistics windows show around their grid.
namespace StatisticsPanels {

// The title label `Label1` above the grid and the unit label `Label2` "单位：本".
QWidget *heading(QWidget *parent, const QString &title);

// The button strip `Picture1`: `Command4` "统计" runs the statistics, `Command6`
// "输出EXCEL" hands the grid to the export window with the title as sheet name and
// title (without waiting; the export reads the grid while the window stays open), and
// `Command3` "退出" closes the window.
QWidget *buttonStrip(QWidget *window, Session &session, FlexGrid *grid, const QString &title,
                     std::function<void()> run);

} // namespace StatisticsPanels
