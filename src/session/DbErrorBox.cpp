/*
 * Turns failures into message boxes. attempt() runs an action and sorts what it throws: a refusal
 * goes to its own box and then to the caller's handler, while other failures end in
 * showErrorParts(), where the form picks wording, title and icon. A failure without a number
 * passes an empty one, and the text then starts with the description or its label.
 */
#include "DbErrorBox.h"

#include "AppInfo.h"
#include "Database.h"
#include "Prompt.h"
#include "Refusal.h"

#include <QStringList>

#include <exception>
#include <initializer_list>
#include <utility>

namespace {

// Each label with its value, joined; a part whose value is empty is left out, so a
// failure without a number shows no bare "错误号:".
QString labelled(std::initializer_list<std::pair<QString, QString>> parts, QStringView separator)
{
    QStringList shown;
    for (const auto &[label, value] : parts) {
        if (!value.isEmpty())
            shown << label + value;
    }
    // The separator stands only between parts that were kept, so a lone description gets no
    // leading line break or blank.
    return shown.join(separator);
}

} // namespace

void showDbError(Prompt &prompt, const DbError &error, DbErrorForm form)
{
    showErrorParts(prompt, error.nativeCode(), error.message(), form);
}

void showErrorParts(Prompt &prompt, const QString &number, const QString &description, DbErrorForm form)
{
    // "547" and "Conflict" give "547 Conflict"; without a number the blank goes too.
    const QString separated = number.isEmpty() ? description : number + u' ' + description;
    // There is no default branch: a form added to the enum without a case here would show no box.
    switch (form) {
    case DbErrorForm::Common:
        prompt.message(separated, AppInfo::fileName(), Prompt::Icon::Information);
        break;
    case DbErrorForm::RunTogether:
        prompt.message(number + description, AppInfo::fileName(), Prompt::Icon::Information);
        break;
    case DbErrorForm::Untitled:
        prompt.message(separated, QString(), Prompt::Icon::None);
        break;
    case DbErrorForm::DescriptionOnly:
        prompt.message(description, AppInfo::fileName(), Prompt::Icon::Information);
        break;
    case DbErrorForm::Labelled:
        prompt.message(labelled({{QStringLiteral("错误号："), number}, {QStringLiteral("错误描述："), description}}, u"\n"),
                       QStringLiteral("提示"), Prompt::Icon::Information);
        break;
    case DbErrorForm::Numbered:
        // Unlike the Labelled form, these labels use the ASCII colon.
        prompt.message(labelled({{QStringLiteral("错误号:"), number}, {QStringLiteral("错误描述: "), description}}, u" "),
                       QStringLiteral("系统提示"), Prompt::Icon::Information);
        break;
    case DbErrorForm::Coded:
        prompt.message(labelled({{QStringLiteral("错误码: "), number}, {QStringLiteral("错误描述: "), description}}, u" "),
                       QStringLiteral("系统提示"), Prompt::Icon::Information);
        break;
    case DbErrorForm::Critical:
        prompt.message(description, QStringLiteral("系统提示"), Prompt::Icon::Critical);
        break;
    }
}

bool attempt(Prompt &prompt, const std::function<void()> &action, DbErrorForm form,
             const std::function<void(const Refusal &)> &onRefused)
{
    try {
        action();
        // Reached only when the action returns normally; the handlers below fall through to false.
        return true;
    } catch (const Refused &refused) {
        // Refused derives from std::exception, so its handler must come before that one, or the
        // user would see only the what() text "refused".
        showRefusal(prompt, refused.refusal());
        // The callback is optional, and calling an empty std::function would throw.
        if (onRefused)
            onRefused(refused.refusal());
    } catch (const DbError &e) {
        showDbError(prompt, e, form);
    } catch (const std::exception &e) {
        // A fault below the database (an amount out of range, memory): shown like a
        // database error, so it never reaches the event loop and ends the program.
        showErrorParts(prompt, QString(), QString::fromUtf8(e.what()), form);
    } catch (...) {
        // An object of unknown type offers no text to read, so a fixed description stands in.
        showErrorParts(prompt, QString(), QStringLiteral("操作未能完成"), form);
    }
    return false;
}
