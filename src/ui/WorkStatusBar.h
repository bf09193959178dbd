#pragma once

#include <QStatusBar>

class QLabel;

// The status bar of the large work windows: seven panels, numbered from 1 as the
// windows' descriptions count them: the caption "部门", the department, the caption
// "岗位", the post, a message, today's date and the time. Date and time keep current.
class WorkStatusBar : public QStatusBar {
    Q_OBJECT
public:
    static constexpr int Panels = 7;
    enum Panel { Department = 2, Post = 4, Message = 5, Date = 6, Time = 7 };

    WorkStatusBar(QWidget *parent, const QString &departmentName, const QString &postName);

    QString panelText(int panel) const;
    void setPanelText(int panel, const QString &text);

private:
    void showClock();
    QLabel *panels_[Panels];
};
