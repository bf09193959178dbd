#include "Session.h"

#include "Prompt.h"

bool Session::openConnection(const ConnectionTarget &target)
{
    db_.reset(); // the previous connection closes before the new one opens
    db_ = std::make_unique<Database>(target);
    if (db_->open())
        return true;
    prompt_.message(QStringLiteral("错误信息：") + db_->lastError(), QStringLiteral("信息文本"),
                    Prompt::Icon::Information);
    return false;
}
