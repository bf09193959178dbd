/*
 * Writes the given bytes to a temporary input.xlsx and runs Workbook::write on it with two sheets,
 * then once more if the first write succeeds. A first write that is refused is an ordinary result;
 * only a refused second one fails the check.
 */
#include "WorkbookFuzz.h"

#include "FuzzCheck.h"
#include "Workbook.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

WorkbookSheet replacingSheet()
{
    WorkbookSheet sheet(QStringLiteral("Sheet1"));
    sheet.setText(1, 1, QStringLiteral("收款单位"));
    sheet.setMoney(2, 2, Money::fromUnits(12345678));
    sheet.setNumber(3, 3, 2.5);
    WorkbookFormat bold;
    bold.bold = true;
    sheet.format({1, 1, 2, 3}, bold);
    sheet.merge({1, 1, 1, 3});
    sheet.setColumnWidth(2, 12);
    return sheet;
}

WorkbookSheet addedSheet()
{
    WorkbookSheet sheet(QStringLiteral("新表"));
    sheet.setText(1, 1, QStringLiteral("合计"));
    return sheet;
}

} // namespace

void writeSheetsInto(const QByteArray &archive)
{
    // The directory and both sheets live for the whole process, so each input reuses one path;
    // Truncate below drops the previous input's bytes.
    static const QTemporaryDir dir;
    static const WorkbookSheet replacing = replacingSheet();
    static const WorkbookSheet added = addedSheet();
    const QString path = dir.filePath(QStringLiteral("input.xlsx"));
    QFile file(path);
    fuzzCheck(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(archive) == archive.size(),
              "the input file is written", path);
    file.close();
    const std::vector<const WorkbookSheet *> sheets{&replacing, &added};
    if (!Workbook::write(path, sheets))
        return;
    const WorkbookResult again = Workbook::write(path, sheets);
    fuzzCheck(again.ok(), "a workbook written once takes the sheets again", again.error);
}
