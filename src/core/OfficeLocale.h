#pragma once

class QCoreApplication;

// The office reads Chinese: the locale of China is the program's default (the system's
// short date text, the calendar, the date boxes), and Qt's own dialogs and buttons
// ("确定", the file and printer dialogs) speak Chinese through Qt's translations.
namespace OfficeLocale {

// Call before the application object is made: the system's locale, which Qt's file
// dialog lists sizes and dates in, becomes China's.
void prepareEnvironment();

// Call once, before the first window is made. False when Qt's Chinese translations
// are not installed; the locale is set either way.
bool install(QCoreApplication &app);

} // namespace OfficeLocale
