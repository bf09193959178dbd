#include "OfficeLocale.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Texts of Qt's file dialog that its Chinese translation leaves in English: the kinds
// of entries in the dialog's list.
class MissingQtTexts final : public QTranslator {
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        static const QHash<QByteArray, QString> texts{
            {"Drive", QStringLiteral("驱动器")},
            {"Folder", QStringLiteral("文件夹")},
            {"Shortcut", QStringLiteral("快捷方式")},
            {"%1 File", QStringLiteral("%1 文件")},
            {"File", QStringLiteral("文件")},
        };
        return texts.value(QByteArray(sourceText));
    }
};

} // namespace

namespace OfficeLocale {

void prepareEnvironment()
{
    // Qt's file dialog writes sizes and dates in the system's locale, not the default,
    // and reads the system's locale once: its messages and times are China's too.
    qputenv("LC_MESSAGES", "zh_CN.UTF-8");
    qputenv("LC_TIME", "zh_CN.UTF-8");
}

bool install(QCoreApplication &app)
{
    const QLocale china(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    QLocale::setDefault(china);
    QCoreApplication::installTranslator(new MissingQtTexts(&app));
    auto *qt = new QTranslator(&app);
    if (!qt->load(china, QStringLiteral("qtbase"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qt;
        return false;
    }
    return QCoreApplication::installTranslator(qt);
}

} // namespace OfficeLocale
