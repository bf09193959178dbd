#include "DbErrorBox.h"

#include "AppInfo.h"
#include "Database.h"
#include "Prompt.h"

void showDbError(Prompt &prompt, const DbError &error, DbErrorForm form)
{
    const QString number = error.nativeCode();
    const QString separated = number.isEmpty() ? error.message() : number + u' ' + error.message();
    switch (form) {
    case DbErrorForm::Common:
        prompt.message(separated, AppInfo::fileName(), Prompt::Icon::Information);
        break;
    case DbErrorForm::RunTogether:
        prompt.message(number + error.message(), AppInfo::fileName(), Prompt::Icon::Information);
        break;
    case DbErrorForm::Untitled:
        prompt.message(separated, QString(), Prompt::Icon::None);
        break;
    case DbErrorForm::DescriptionOnly:
        prompt.message(error.message(), AppInfo::fileName(), Prompt::Icon::Information);
        break;
    case DbErrorForm::Labelled:
        prompt.message(QStringLiteral("错误号：") + number + QStringLiteral("\n错误描述：") + error.message(),
                       QStringLiteral("提示"), Prompt::Icon::Information);
        break;
    case DbErrorForm::Numbered:
        prompt.message(QStringLiteral("错误号:") + number + QStringLiteral(" 错误描述: ") + error.message(),
                       QStringLiteral("系统提示"), Prompt::Icon::Information);
        break;
    }
}

bool attempt(Prompt &prompt, const std::function<void()> &action, DbErrorForm form)
{
    try {
        action();
        return true;
    } catch (const DbError &e) {
        showDbError(prompt, e, form);
        return false;
    }
}
