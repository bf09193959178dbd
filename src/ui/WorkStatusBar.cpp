#include "WorkStatusBar.h"

#include "DateText.h"

#include <QDateTime>
#include <QLabel>
#include <QTimer>

WorkStatusBar::WorkStatusBar(QWidget *parent, const QString &departmentName, const QString &postName)
    : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    for (int i = 0; i < Panels; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        panels_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // The message panel takes the room the others leave.
        addWidget(panels_[i], i + 1 == Message ? 1 : 0);
    }
    setPanelText(1, QStringLiteral("部门"));
    setPanelText(Department, u' ' + departmentName);
    setPanelText(3, QStringLiteral("岗位"));
    setPanelText(Post, u' ' + postName);
    showClock();
    auto *clock = new QTimer(this);
    connect(clock, &QTimer::timeout, this, &WorkStatusBar::showClock);
    clock->start(1000);
}

QString WorkStatusBar::panelText(int panel) const
{
    return panels_[panel - 1]->text();
}

void WorkStatusBar::setPanelText(int panel, const QString &text)
{
    panels_[panel - 1]->setText(text);
}

void WorkStatusBar::showClock()
{
    const QDateTime now = QDateTime::currentDateTime();
    setPanelText(Date, DateText::day(now.date()));
    setPanelText(Time, now.time().toString(QStringLiteral("HH:mm:ss")));
}
