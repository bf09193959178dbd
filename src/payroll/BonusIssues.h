#pragma once

#include "Money.h"
#include "Refusal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>


class Database;

struct PaidBonusIssue {
    QString number;
    QDate date;
    QString handler;
    QString method;
};

struct PaidBonusSheet {
    QString number;
    QString title;
    QString department; // the making department's name
    QDate date;
    Money total;
    int people = 0;
    QString item;    // 工资项目.项目名称, blank without one
    QString funding; // the funding label
    Money limit;
    Money base;
    QString taxMethod;
    QDate approved; // none when not approved
    QString account; // 财务科目.科目名称, blank without one
};

struct BonusEmployeeLine {
    QString department; // code, blank, name
    QString post;       // code, blank, name
    QString category;   // 员工类别, blank without an employee row
    QString employeeNo;
    QString name;
    Money amount;
    QString identity; // 身份证号码, blank without an employee row
};

// The reads of the paid-issue view: the issues paid in a range of days, the sheets of
// one issue, and the employee lines of one sheet or of several.
class BonusIssues {
public:
    explicit BonusIssues(Database &db) : db_(db) {}

    // The issues whose 发放日期 lies from the first day to the whole of the last, both
    // typed as dates; throws Refused naming the box whose text is no date.
    QList<PaidBonusIssue> issues(const QString &fromText, const QString &toText) const;
    // A sheet whose making department is unknown is left out.
    QList<PaidBonusSheet> sheets(const QString &issue) const;
    // Without the category and identity, which only the issue's list shows.
    QList<BonusEmployeeLine> lines(const QString &sheet) const;
    QList<BonusEmployeeLine> linesWithEmployees(const QStringList &sheets) const;

    // A flag counts as set when it is non-zero; NULL counts as not set.
    static QString fundingLabel(const QVariant &budget, const QVariant &namedDepartment, const QVariant &ownDepartment);
    static QString notADateMessage(const QString &text);

    // The grids' rows, row number first.
    static QList<QStringList> issueCells(const QList<PaidBonusIssue> &issues);
    static QList<QStringList> sheetCells(const QList<PaidBonusSheet> &sheets);
    static QList<QStringList> lineCells(const QList<BonusEmployeeLine> &lines, bool withEmployees);

private:
    Database &db_;
};
