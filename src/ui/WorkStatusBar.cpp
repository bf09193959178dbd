/*
 * Lays out a row of labels numbered from 1 and rewrites the date and time labels every second.
 * Each constructor settles first_, the shift from the seven-panel numbering, before build() makes
 * the labels. Captions and names follow build(), since setPanelText() needs the labels to exist.
 */
#include "WorkStatusBar.h"

#include "DateText.h"

#include <QDateTime>
#include <QLabel>
#include <QTimer>

WorkStatusBar::WorkStatusBar(QWidget *parent, const QString &departmentName, const QString &postName)
    : QStatusBar(parent)
{
    build(Panels);
    setPanelText(1, QStringLiteral("部门"));
    setPanelText(Department, u' ' + departmentName);
    setPanelText(3, QStringLiteral("岗位"));
    setPanelText(Post, u' ' + postName);
}

WorkStatusBar::WorkStatusBar(QWidget *parent, const QString &userName, const QString &departmentName,
                             const QString &postName)
    : QStatusBar(parent)
{
    first_ = 2;
    build(Panels + first_);
    setPanelText(1, QStringLiteral("操作员"));
    setPanelText(2, userName);
    setPanelText(3, QStringLiteral("部门"));
    setPanelText(4, departmentName);
    setPanelText(5, QStringLiteral("岗位"));
    setPanelText(6, postName);
}

WorkStatusBar::WorkStatusBar(QWidget *parent)
    : QStatusBar(parent)
{
    // 1 - 5 = -4, so build() makes 7 - 4 = 3 panels: message 1, date 2, time 3.
    first_ = 1 - Message;
    build(Panels + first_);
}

void WorkStatusBar::build(int count)
{
    setSizeGripEnabled(false);
    for (int i = 0; i < count; ++i) {
        auto *panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // The message panel takes the room the others leave.
        addWidget(panel, i + 1 == Message + first_ ? 1 : 0);
        panels_ << panel;
    }
    // Fills date and time at once; the timer's first tick comes a second later.
    showClock();
    auto *clock = new QTimer(this);
    connect(clock, &QTimer::timeout, this, &WorkStatusBar::showClock);
    clock->start(1000);
}

QString WorkStatusBar::panelText(int panel) const
{
    // Panels count from 1, the list from 0: the number must lie within 1 to panelCount().
    return panels_[panel - 1]->text();
}

void WorkStatusBar::setPanelText(int panel, const QString &text)
{
    panels_[panel - 1]->setText(text);
}

void WorkStatusBar::showClock()
{
    const QDateTime now = QDateTime::currentDateTime();
    setPanelText(Date + first_, DateText::day(now.date()));
    setPanelText(Time + first_, now.time().toString(QStringLiteral("HH:mm:ss")));
}
