/*
 * Builds one settings struct from two stores. load() takes everything but the super-user from the
 * user's store and the super-user from the machine's. Both readers fetch their values through
 * text(), which turns whatever the store parsed back into a single string. Nothing here writes to
 * a store.
 */
#include "AppSettings.h"

#include <QSettings>

namespace {

// A value as a whole text. An INI file's reader takes an unquoted value with commas for
// a list ("Svr=db01,1433"); joined again at the commas, it is the text written.
QString wholeText(const QVariant &value)
{
    // toString() gives an empty string for a list of several entries, so "db01,1433", parsed as
    // two, has to be joined here.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u',');
    return value.toString();
}

} // namespace

AppSettings AppSettings::read(QSettings &store)
{
    // The call inside is qualified because a bare text would name this lambda itself.
    auto text = [&store](const char *key, const QString &fallback = {}) {
        return AppSettings::text(store, QLatin1String(key), fallback);
    };
    AppSettings s;
    const QString edition = text("DBConfig/Edition", QStringLiteral("2000"));
    if (edition.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0) {
        s.connection = ConnectionTarget::sqlite(text("DBConfig/DBname"));
        bool whole = false;
        const int cacheMB = text("DBConfig/CacheMB").trimmed().toInt(&whole);
        // Text that is no whole number, such as "64MB", and values of zero or less leave cacheMB
        // as sqlite() set it.
        if (whole && cacheMB > 0)
            s.connection.cacheMB = cacheMB;
    } else {
        s.connection.driver = text("DBConfig/Driver", QStringLiteral("FreeTDS"));
        s.connection.setAddress(text("DBConfig/Svr"));
        s.connection.user = text("DBConfig/UID");
        s.connection.password = text("DBConfig/PWD");
        s.connection.database = text("DBConfig/DBname");
    }
    s.companyName = text("CompanyName/Name");
    s.companyNameEng = text("CompanyName/Name_ENG");
    s.companyFullName = text("CompanyName/FullName");
    return s;
}

SuperUser AppSettings::readSuperUser(QSettings &machineStore)
{
    return SuperUser(text(machineStore, QStringLiteral("SuperUser/Name")),
                     text(machineStore, QStringLiteral("SuperUser/PasswordHash")));
}

AppSettings AppSettings::load()
{
    AppSettings s = read(*userStore());
    s.superUser = readSuperUser(*machineStore());
    return s;
}

QString AppSettings::text(QSettings &store, const QString &key, const QString &fallback)
{
    // The fallback stands in only for an absent key; a key present with an empty value gives empty
    // text.
    return wholeText(store.value(key, fallback));
}

std::unique_ptr<QSettings> AppSettings::userStore()
{
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>(
        QStringLiteral("HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\Norvane2011"),
        QSettings::NativeFormat);
#else
    // QSettings by default also looks in the system-wide file for a key the user's file lacks.
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Norvane2011"),
                                       QStringLiteral("Norvane2011"));
#endif
}

std::unique_ptr<QSettings> AppSettings::machineStore()
{
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>(QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Norvane2011"),
                                       QSettings::NativeFormat);
#else
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::SystemScope, QStringLiteral("Norvane2011"),
                                       QStringLiteral("Norvane2011"));
#endif
}
