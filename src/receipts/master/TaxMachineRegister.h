#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "Refusal.h"

#include <optional>

class Database;

// The queries and writes of the tax-control machine window: the register 票据税控机,
// one row per machine with its using department, receipt type, tax and bank data and
// the days from which it is in use and stopped.
class TaxMachineRegister {
public:
    explicit TaxMachineRegister(Database &db);

    enum class State { New, Enabled, Stopped };
    enum class DateKind { Enable, Stop };

    struct Machine {
        QString number;
        QString receiptType; // 对应票据类型; empty when Null
        QString departmentCode, departmentName;
        QString taxCode, taxRegistration, bank, account;
        QDate enableDate, stopDate; // null while not set
        State state() const;
        // In use from the start of its enable day until the start of its stop day.
        bool inUseAt(const QDateTime &moment) const;
    };

    // What the fields hold when saving.
    struct Input {
        QString number;
        QString receiptType; // the chosen type's 票据类型代号, or empty
        QString departmentCode;
        QString taxCode, taxRegistration, bank, account;
    };

    // The numbers of the machines whose department exists, stopped ones only when asked,
    // shortest numbers first.
    QStringList machineNumbers(bool withStopped) const;
    std::optional<Machine> machine(const QString &number) const;
    bool exists(const QString &number) const;

    // The checks before any write, in the order the window shows them. Every refusal
    // here is shown in the information box titled with the program's file name.
    static std::optional<Refusal> check(const Input &in);
    // The writes below check first and throw Refused for what they refuse.
    // A new machine, its number checked as a key (UniqueKey) under the write lock;
    // neither date is set.
    void add(const Input &in);
    // The shown machine's department, receipt type and tax and bank data; the number
    // and the dates stay.
    void change(const Input &in);
    // Sets the enable or the stop date of the machine, only while it is saved with the
    // given department.
    void setDate(DateKind kind, const QString &number, const QString &departmentCode, const QDate &date);
    // Removes a machine that is not in use at the given moment and that no receipt book
    // names.
    void remove(const QString &number, const QDateTime &now);

    // The texts the window shows around these actions.
    static QString changeQuestion();
    static QString deleteQuestion();
    static std::optional<Refusal> checkDelete(const QString &number);
    static QString duplicateMessage();
    static QString deletedMessage(const QString &number);
    static QString notFoundMessage(const QString &number);
    // The refusal of a text, in the box every refusal here is shown in.
    static Refusal refusal(const QString &message);
    static QString inUseMessage(const QString &number);
    static QString boundToBooksMessage(const QString &number);

private:
    Database &db_;
};
