#pragma once

#include <QList>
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
    // With the operator in front: nine panels, "操作员" and the user's name before the
    // seven, which then count from 3 (the department is panel 4, the date panel 8).
    WorkStatusBar(QWidget *parent, const QString &userName, const QString &departmentName, const QString &postName);
    // Without the login panels: three panels, a blank message panel, the date and the time.
    explicit WorkStatusBar(QWidget *parent);

    int panelCount() const { return int(panels_.size()); }

    QString panelText(int panel) const;
    void setPanelText(int panel, const QString &text);
    // The message panel, wherever the operator panels put it.
    void setMessage(const QString &text) { setPanelText(Message + first_, text); }

private:
    void build(int count);
    void showClock();
    QList<QLabel *> panels_;
    int first_ = 0; // panels in front of the seven (negative: the login panels left out)
};
