#include "DriverMessages.h"

#include <array>

namespace DriverMessages {

namespace {

struct Known {
    const char *phrase;
    const char16_t *chinese;
};

// SQLite's own wording of the failures a user can meet on a shared or local file.
constexpr std::array<Known, 8> known{{
    {"database is locked", u"数据库正被其他用户或程序使用，请稍后再试"},
    {"database table is locked", u"数据表正被其他用户或程序使用，请稍后再试"},
    {"disk I/O error", u"读写数据库文件时磁盘出错"},
    {"attempt to write a readonly database", u"数据库文件是只读的，不能写入"},
    {"database or disk is full", u"磁盘已满，数据库不能写入"},
    {"unable to open database file", u"无法打开数据库文件"},
    {"database disk image is malformed", u"数据库文件已损坏"},
    {"file is not a database", u"该文件不是数据库文件"},
}};

} // namespace

QString explained(const QString &driverText)
{
    for (const Known &k : known) {
        if (!driverText.contains(QLatin1String(k.phrase), Qt::CaseInsensitive))
            continue;
        const QString chinese = QString::fromUtf16(k.chinese);
        // A message passed on again (re-thrown, or told with words of its own around it)
        // already says it.
        if (driverText.contains(chinese))
            return driverText;
        return chinese + QStringLiteral("（") + driverText + QStringLiteral("）");
    }
    return driverText;
}

} // namespace DriverMessages
