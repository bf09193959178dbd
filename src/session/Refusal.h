#pragma once

#include "Prompt.h"

#include <QDate>
#include <QString>

#include <exception>
#include <optional>
#include <utility>

// A rule the user broke: the message to show, the box it is shown in and the input the
// user is sent back to. Checks return it as std::optional<Refusal>; a write refused
// part-way, inside its transaction, throws it as Refused so that the transaction rolls
// back on the way out. attempt() (DbErrorBox.h) shows a thrown one.
struct Refusal {
    QString message;
    // The input the user is sent back to: a key the logic class names and the window
    // maps to its control; empty for none.
    QString field;
    // The box's title and icon, where the rule gives them; an empty title is the
    // program's title (Prompt::message).
    QString title;
    Prompt::Icon icon = Prompt::Icon::None;
    // The position, in the list the input gave, of the entry the refusal names; -1 for none.
    int item = -1;
    bool operator==(const Refusal &) const = default;
};

// A write refused as a whole, with nothing written.
class Refused : public std::exception {
public:
    explicit Refused(Refusal refusal) : refusal_(std::move(refusal)) {}
    const Refusal &refusal() const { return refusal_; }
    const QString &message() const { return refusal_.message; }
    const char *what() const noexcept override { return "refused"; }

private:
    Refusal refusal_;
};

// Shows the refusal's message in its box.
void showRefusal(Prompt &prompt, const Refusal &refusal);

// The refusal of a day before the first the server stores (DateText::firstStoredDay()),
// named as the user knows it and sending the user back to the field; none for a day it
// stores or no day at all. The date boxes offer no such day; this holds every write to
// the same rule, whatever hands it the day.
std::optional<Refusal> unstorableDay(const QDate &day, const QString &name, const QString &field = {});
// The same, thrown as Refused.
void refuseUnstorableDay(const QDate &day, const QString &name, const QString &field = {});
