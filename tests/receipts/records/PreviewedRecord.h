#pragma once

#include "PreviewPrint.h"
#include "PrintPreviewWindow.h"

#include <QString>

// A record of a records window clicked in its list and shown in the print preview with
// the window's preview button; the preview is deleted with this.
template <class Rig>
class PreviewedRecord {
public:
    PreviewedRecord(Rig &rig, const char *previewButton, const QString &record)
    {
        rig.clickRecord(record);
        rig.click(previewButton);
        preview_ = &PrintPreviewWindow::instance(rig.session);
        discard_.window = preview_;
    }

    PrintPreviewWindow &window() { return *preview_; }

private:
    PrintPreviewWindow *preview_ = nullptr;
    Discard discard_;
};
