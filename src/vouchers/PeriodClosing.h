#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class Database;

// The closings of departments' books (table 封帐): closing the ticked departments for
// a date, a department's closings with its direct sub-departments', and reopening one.
class PeriodClosing {
public:
    // A closing as the window lists it.
    struct Closing {
        qint64 id = 0;
        QString departmentCode, departmentName;
        QDate date;
        QString closedBy; // the closer's name, or the stored number when no employee has it
        bool operator==(const Closing &) const = default;
    };

    explicit PeriodClosing(Database &db);

    // The closings of the department and of every department that ever had it as
    // parent, newest closing date first.
    QList<Closing> list(const QString &departmentCode) const;

    // Closes each department for the date under the user's number, in one transaction:
    // a department already closed on that date is passed over. Returns the rows added.
    int close(const QStringList &departmentCodes, const QDate &date, const QString &userNo);

    // Deletes the closing; one deleted meanwhile by another user is no fault.
    void reopen(qint64 id);

    // The year and month a closing on the date files under, e.g. 201907.
    static QString yearMonth(const QDate &date);

    static QString nothingTickedText() { return QStringLiteral("请选择封账部门"); }
    static QString closeQuestion() { return QStringLiteral("您确定要封帐吗？"); }
    // The question before reopening names the department the closing belongs to.
    static QString reopenQuestion(const Closing &closing);

private:
    Database &db_;
};
