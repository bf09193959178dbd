#pragma once

#include "ChosenRecordPrint.h"
#include "Controls.h"
#include "DbErrorBox.h"
#include "FlexGrid.h"
#include "GridRows.h"
#include "Session.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <utility>

// The two grids of a receipt records window and the record chosen in them. MSFlexGrid1
// lists a group's records; a click on a record's row reads its lines through `Logic`
// and lists them in MSFlexGrid2, and that record, header and lines together, is the
// one printed and previewed, whatever the list shows since. `Logic` is the window's
// widget-free reader: it names its `Record` (with a `number`) and `Line` and reads a
// record's lines with `lines(number)`.
template <class Logic>
class RecordBrowser {
public:
    using Record = typename Logic::Record;
    using Line = typename Logic::Line;
    struct Chosen {
        Record record;
        QList<Line> lines;
    };
    using Draw = typename ChosenRecordPrint<Chosen>::Draw;

    struct Shape {
        typename GridRows<Record>::Shape records;
        typename GridRows<Line>::Shape lines;
        QString previewTag; // names the records window to the preview
        Draw print, preview; // a chosen record on the printer and on the preview page
    };

    // Makes the two grids as children of `window`, whose font measures their texts.
    RecordBrowser(QWidget *window, Session &session, const Logic &logic, Shape shape)
        : window_(window), session_(session), logic_(logic), shape_(std::move(shape)),
          printing_(session.prompt(), shape_.previewTag, std::move(shape_.print), std::move(shape_.preview)),
          records_(named<FlexGrid>(window, QStringLiteral("MSFlexGrid1"))),
          lines_(named<FlexGrid>(window, QStringLiteral("MSFlexGrid2")))
    {
        recordGrid()->setFormatString(shape_.records.format);
        recordGrid()->setRowSelection(true);
        lineGrid()->setFormatString(shape_.lines.format);
        for (FlexGrid *grid : {recordGrid(), lineGrid()}) {
            grid->setFixedCols(1);
            grid->setRowAlignment(0, FlexGrid::CenterCenter);
        }
    }

    FlexGrid *recordGrid() const { return records_.grid(); }
    FlexGrid *lineGrid() const { return lines_.grid(); }

    // The records listed, one a row under the heading; the record chosen stays.
    void list(QList<Record> records) { records_.show(std::move(records), shape_.records, window_->font()); }
    const QList<Record> &records() const { return records_.rows(); }
    // The line a row of the line list shows, none for any other row.
    const Line *lineAt(int row) const { return lines_.at(row); }

    // A click on a row of the record list: the record chosen with its lines as read
    // now, and its row selected. False when the row holds no record or the lines
    // could not be read (said through the prompt); the record chosen before stays.
    bool choose(int row)
    {
        const Record *shown = records_.at(row);
        if (!shown)
            return false;
        recordGrid()->setCurrentCell(row, 0);
        recordGrid()->setSelectionEnd(row, recordGrid()->cols() - 1);
        const Record record = *shown;
        return attempt(session_.prompt(), [&] {
            printing_.choose(Chosen{record, logic_.lines(record.number)});
            lines_.show(printing_.chosen()->lines, shape_.lines, window_->font());
        });
    }
    const std::optional<Chosen> &chosen() const { return printing_.chosen(); }
    // Nothing chosen any more, and no lines shown.
    void forget()
    {
        printing_.forget();
        lines_.clear();
    }

    void printChosen() const { printing_.printChosen(); }
    template <class RecordWindow>
    void previewChosen(RecordWindow *window)
    {
        printing_.previewChosen(PrintPreviewWindow::instance(session_), window);
    }
    // For the records window's PreviewSource::printPreviewed.
    QString printPreviewed() const { return printing_.printPreviewed(); }

private:
    QWidget *window_;
    Session &session_;
    const Logic &logic_;
    Shape shape_;
    ChosenRecordPrint<Chosen> printing_; // of the record clicked last
    GridRows<Record> records_;           // MSFlexGrid1
    GridRows<Line> lines_;               // MSFlexGrid2, the chosen record's lines
};
