// Exporting 100,000 rows x 10 columns into a new .xlsx file: through Workbook against
// libxlsxwriter writing the same cells and format; and adding a sheet to a workbook
// that already holds such a sheet, against writing that sheet anew.
#include "RatioReporter.h"
#include "Workbook.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

namespace {

constexpr int Rows = 100000;
constexpr int Columns = 10;
constexpr int TextColumns = 6; // the rest are numbers
constexpr int AddedRows = 1000;

// Both lists are flat and row by row, so a cell is found by arithmetic: the text of row r, column
// c is at r * 6 + c, the number at r * 4 + c - 6. Row 2, column 7 is thus numbers[9], which holds
// 2 * 1.25 + 7 = 9.5.
struct Data {
    std::vector<QString> texts;        // Rows x TextColumns
    // Converted once here, so that the timed libxlsxwriter loop doesn't pay for turning QString
    // into UTF-8.
    std::vector<QByteArray> utf8Texts; // the same, for libxlsxwriter
    std::vector<double> numbers;       // Rows x (Columns - TextColumns)
};

const Data &data()
{
    // Built on the first call and shared from then on. A benchmark has to call data() before its
    // loop, or the first iteration would be charged for building it.
    static const Data d = [] {
        Data out;
        for (int r = 0; r < Rows; ++r) {
            for (int c = 0; c < TextColumns; ++c) {
                // Even columns differ in every row (row 7, column 2 gives E000007-2), while odd
                // ones repeat after 50 rows (rows 7 and 57 both give 部门7), so the sheet mixes
                // unique and recurring texts.
                out.texts.push_back(c % 2 ? QStringLiteral("部门%1").arg(r % 50)
                                          : QStringLiteral("E%1-%2").arg(r, 6, 10, QLatin1Char('0')).arg(c));
                out.utf8Texts.push_back(out.texts.back().toUtf8());
            }
            for (int c = TextColumns; c < Columns; ++c)
                out.numbers.push_back(r * 1.25 + c);
        }
        return out;
    }();
    return d;
}

// The rows are the first ones of data(), so `rows` must not exceed Rows. Cells are addressed from
// 1 here, while the libxlsxwriter loop counts from 0.
WorkbookSheet exportSheet(const QString &name, int rows)
{
    const Data &d = data();
    WorkbookSheet sheet(name);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < TextColumns; ++c)
            sheet.setText(r + 1, c + 1, d.texts[static_cast<size_t>(r * TextColumns + c)]);
        for (int c = TextColumns; c < Columns; ++c)
            sheet.setNumber(r + 1, c + 1, d.numbers[static_cast<size_t>(r * (Columns - TextColumns) + c - TextColumns)]);
    }
    sheet.format({1, 1, rows, Columns}, {.fontSize = 10.5, .borders = true});
    return sheet;
}

void BM_WorkbookNewFile(benchmark::State &state)
{
    data();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.xlsx"));
    for (auto _ : state) {
        state.PauseTiming();
        // Without this, the second iteration would write to the workbook left by the first instead
        // of creating a file.
        QFile::remove(path);
        state.ResumeTiming();
        // exportSheet runs inside the timed part on purpose: the baseline's cell calls are timed
        // as well.
        if (!Workbook::write(path, exportSheet(QStringLiteral("明细"), Rows)))
            state.SkipWithError("write failed");
    }
}

void BM_XlsxwriterNewFile(benchmark::State &state)
{
    const Data &d = data();
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("baseline.xlsx")));
    for (auto _ : state) {
        lxw_workbook *book = workbook_new(path.constData());
        lxw_worksheet *sheet = workbook_add_worksheet(book, "明细");
        lxw_format *format = workbook_add_format(book);
        format_set_font_size(format, 10.5);
        format_set_border(format, LXW_BORDER_THIN);
        for (int r = 0; r < Rows; ++r) {
            for (int c = 0; c < TextColumns; ++c)
                worksheet_write_string(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c),
                                       d.utf8Texts[static_cast<size_t>(r * TextColumns + c)].constData(), format);
            for (int c = TextColumns; c < Columns; ++c)
                worksheet_write_number(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c),
                                       d.numbers[static_cast<size_t>(r * (Columns - TextColumns) + c - TextColumns)],
                                       format);
        }
        // libxlsxwriter assembles and writes the file on closing, and frees the book with its
        // sheet and format, so the close belongs to the measured work.
        if (workbook_close(book) != LXW_NO_ERROR)
            state.SkipWithError("libxlsxwriter failed");
    }
}

void BM_WorkbookAddSheet(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("base.xlsx"));
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));
    // The large workbook is written once, before the loop. A failure reported here keeps the loop
    // from running at all.
    if (!Workbook::write(base, exportSheet(QStringLiteral("明细"), Rows)))
        state.SkipWithError("cannot write the base workbook");
    for (auto _ : state) {
        state.PauseTiming();
        // QFile::copy refuses to overwrite, so the book of the previous iteration has to go first;
        // each iteration then adds its sheet to a fresh copy of the base.
        QFile::remove(path);
        QFile::copy(base, path);
        state.ResumeTiming();
        if (!Workbook::write(path, exportSheet(QStringLiteral("清单"), AddedRows)))
            state.SkipWithError("write failed");
    }
}

BENCHMARK(BM_WorkbookNewFile)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_XlsxwriterNewFile)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WorkbookAddSheet)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The names must match the registered functions. BM_WorkbookNewFile serves twice, as the
    // measured side of the first pair and the baseline of the second.
    return runWithRatios(argc, argv, {{"BM_WorkbookNewFile", "BM_XlsxwriterNewFile"},
                                      {"BM_WorkbookAddSheet", "BM_WorkbookNewFile"}});
}
