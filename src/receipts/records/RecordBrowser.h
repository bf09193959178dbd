#pragma once

#include "ChosenRecordPrint.h"
#include "Controls.h"
#include "DbErrorBox.h"
#include "FlexGrid.h"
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

    // How a grid shows its rows: its format string, a row's cells as the index-th row
    // (1 for the first under the heading), and the margin its texts get where they
    // widen the columns up to `lastWidened` (-1: every column).
    template <class Row>
    struct Grid {
        QString format;
        QStringList (*cells)(const Row &row, int index);
        int marginTwips;
        int lastWidened = -1;
    };
    struct Shape {
        Grid<Record> records;
        Grid<Line> lines;
        QString previewTag; // names the records window to the preview
        Draw print, preview; // a chosen record on the printer and on the preview page
    };

    // Makes the two grids as children of `window`, whose font measures their texts.
    RecordBrowser(QWidget *window, Session &session, const Logic &logic, Shape shape)
        : window_(window), session_(session), logic_(logic), shape_(std::move(shape)),
          printing_(session.prompt(), shape_.previewTag, std::move(shape_.print), std::move(shape_.preview)),
          recordGrid_(named<FlexGrid>(window, QStringLiteral("MSFlexGrid1"))),
          lineGrid_(named<FlexGrid>(window, QStringLiteral("MSFlexGrid2")))
    {
        recordGrid_->setFormatString(shape_.records.format);
        recordGrid_->setRowSelection(true);
        lineGrid_->setFormatString(shape_.lines.format);
        for (FlexGrid *grid : {recordGrid_, lineGrid_}) {
            grid->setFixedCols(1);
            grid->setRowAlignment(0, FlexGrid::CenterCenter);
        }
    }

    FlexGrid *recordGrid() const { return recordGrid_; }
    FlexGrid *lineGrid() const { return lineGrid_; }

    // The records listed, one a row under the heading; the record chosen stays.
    void list(QList<Record> records)
    {
        records_ = std::move(records);
        show(recordGrid_, shape_.records, records_);
    }
    const QList<Record> &records() const { return records_; }

    // A click on a row of the record list: the record chosen with its lines as read
    // now, and its row selected. False when the row holds no record or the lines
    // could not be read (said through the prompt); the record chosen before stays.
    bool choose(int row)
    {
        const int at = row - recordGrid_->fixedRows();
        if (at < 0 || at >= records_.size())
            return false;
        recordGrid_->setCurrentCell(row, 0);
        recordGrid_->setSelectionEnd(row, recordGrid_->cols() - 1);
        const Record record = records_[at];
        return attempt(session_.prompt(), [&] {
            printing_.choose(Chosen{record, logic_.lines(record.number)});
            show(lineGrid_, shape_.lines, printing_.chosen()->lines);
        });
    }
    const std::optional<Chosen> &chosen() const { return printing_.chosen(); }
    // Nothing chosen any more, and no lines shown.
    void forget()
    {
        printing_.forget();
        lineGrid_->clearRows();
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
    template <class Row>
    void show(FlexGrid *grid, const Grid<Row> &shape, const QList<Row> &rows) const
    {
        QList<QStringList> cells;
        cells.reserve(rows.size());
        for (qsizetype i = 0; i < rows.size(); ++i)
            cells << shape.cells(rows[i], int(i + 1));
        grid->setUpdatesEnabled(false);
        grid->setRows(std::move(cells));
        grid->widenColumnsToText(grid->fixedRows(), grid->rows() - 1, shape.marginTwips, window_->font(), 0,
                                 shape.lastWidened);
        grid->setUpdatesEnabled(true);
    }

    QWidget *window_;
    Session &session_;
    const Logic &logic_;
    Shape shape_;
    ChosenRecordPrint<Chosen> printing_; // of the record clicked last
    QList<Record> records_;              // one per record row
    FlexGrid *recordGrid_;               // MSFlexGrid1
    FlexGrid *lineGrid_;                 // MSFlexGrid2
};
