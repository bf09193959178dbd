#pragma once

#include "LoginContext.h"

#include <QString>

#include <optional>

// The line with which the information system's main program hands a logged-in
// employee over: ten login fields joined by "{}", "【】", the connection string,
// "【】", the company name.
struct HandOver {
    LoginFields fields;     // as they stand, not trimmed
    QString connectionText; // an ADO connection string, or empty for the settings
    QString companyName;

    // Nothing for a line without "【】", with fewer than three parts or with fewer
    // than ten fields. Later parts and fields are ignored.
    static std::optional<HandOver> parse(const QString &line);
};
