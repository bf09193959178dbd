#pragma once

#include <QString>

// The embedded file's driver reports its failures in English. The common ones are said
// in Chinese for the office, with the driver's own text after it for whoever helps.
namespace DriverMessages {

// The text as the user reads it: a known failure's Chinese explanation followed by the
// driver's text; any other text, and one that already carries its explanation, as it is.
QString explained(const QString &driverText);

} // namespace DriverMessages
