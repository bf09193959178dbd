#pragma once

#include "ChosenPrinter.h"
#include "PrintPreviewWindow.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>

class Prompt;

// The print side of a record window: the record clicked last (`Chosen`: the record as
// read with its lines) is printed on a chosen printer or drawn on the print preview,
// and the preview's print button prints the record the preview shows, whatever was
// clicked since.
template <class Chosen>
class ChosenRecordPrint {
public:
    using Draw = std::function<void(PageSurface &, const Chosen &)>;

    // `tag` names the record window to the preview; `print` and `preview` draw a record
    // on the printer and on the preview page. The prompt asks for the printer and says
    // a failure.
    ChosenRecordPrint(Prompt &prompt, QString tag, Draw print, Draw preview)
        : prompt_(prompt), tag_(std::move(tag)), print_(std::move(print)), preview_(std::move(preview))
    {
    }

    const std::optional<Chosen> &chosen() const { return chosen_; }
    void choose(Chosen chosen) { chosen_ = std::move(chosen); }
    void forget() { chosen_.reset(); }

    // The record chosen, printed; a failure is said.
    void printChosen() const
    {
        if (!chosen_)
            return;
        if (const QString failure = print(*chosen_); !failure.isEmpty())
            showPrintFailure(prompt_, failure);
    }

    // The record chosen, drawn on a blank page of the preview, shown in front, whose
    // print button calls `window`.
    template <class RecordWindow>
    void previewChosen(PrintPreviewWindow &preview, RecordWindow *window)
    {
        if (!chosen_)
            return;
        preview.request(window, tag_);
        preview_(preview.page(), *chosen_);
        previewed_ = chosen_;
        preview.show();
        preview.raise();
        preview.activateWindow();
    }

    // For the preview's print button: as PreviewSource::printPreviewed.
    QString printPreviewed() const { return previewed_ ? print(*previewed_) : QString(); }

private:
    QString print(const Chosen &chosen) const
    {
        return printOnChosenPrinter(prompt_, [&](PageSurface &surface) { print_(surface, chosen); }).failure;
    }

    Prompt &prompt_;
    QString tag_;
    Draw print_;
    Draw preview_;
    std::optional<Chosen> chosen_;    // the record clicked last
    std::optional<Chosen> previewed_; // the record the preview shows
};
