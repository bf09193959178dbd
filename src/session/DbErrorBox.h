#pragma once

#include <QString>

#include <functional>

class DbError;
class Prompt;
struct Refusal;

// How a window reports a failed database action.
enum class DbErrorForm {
    // The error number, a blank and the description, titled with the program's file name.
    Common,
    // The number and the description run together, same title (the tax-machine saves).
    RunTogether,
    // The number, a blank and the description, with neither title nor icon (a window's load).
    Untitled,
    // The description alone, titled with the program's file name (the paid lists' fill).
    DescriptionOnly,
    // "错误号：" and the number, a line break, "错误描述：" and the description, titled
    // "提示" (the attachment window).
    Labelled,
    // "错误号:" and the number, " 错误描述: " and the description, titled "系统提示" (the
    // voucher print window).
    Numbered,
    // "错误码: " and the number, " 错误描述: " and the description, titled "系统提示" (the
    // voucher upload window).
    Coded,
    // The description alone, titled "系统提示", with the critical icon (the upload's
    // marking of vouchers the interface has saved).
    Critical,
};

// Shows a failed database action in the given form.
void showDbError(Prompt &prompt, const DbError &error, DbErrorForm form = DbErrorForm::Common);
// The same box for a failure that is no database error (a file not written): its
// number, if any, and its description.
void showErrorParts(Prompt &prompt, const QString &number, const QString &description, DbErrorForm form);

// Runs an action. A Refused it throws is shown in its own box, then handed to onRefused
// (where the window sends the user back to the input); a DbError is shown in the given
// form, and so is any other exception, which never gets past here. Either leaves the
// caller's state as the action left it. Says whether the action ran through.
bool attempt(Prompt &prompt, const std::function<void()> &action, DbErrorForm form = DbErrorForm::Common,
             const std::function<void(const Refusal &)> &onRefused = {});
