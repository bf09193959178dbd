#include "DbErrorBox.h"

#include "AppInfo.h"
#include "Database.h"
#include "Prompt.h"

void showDbError(Prompt &prompt, const DbError &error)
{
    const QString text = error.nativeCode().isEmpty() ? error.message() : error.nativeCode() + u' ' + error.message();
    prompt.message(text, AppInfo::fileName(), Prompt::Icon::Information);
}
