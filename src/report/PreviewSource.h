#pragma once

#include <QString>

// A record window whose drawn list the print preview shows: the preview's print button
// hands printing back to it, and it prints the same record in full on a printer the
// user chooses.
class PreviewSource {
public:
    virtual ~PreviewSource() = default;
    // Empty when the record printed or the user cancelled the printer dialog; else the
    // reason printing failed.
    virtual QString printPreviewed() = 0;
};
