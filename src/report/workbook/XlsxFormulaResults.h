#pragma once

#include <QByteArray>

#include <optional>

// The results a worksheet stores beside its formulas. A spreadsheet opening the file
// shows a stored result as it is (LibreOffice does so even when the workbook asks for a
// full calculation), so a result computed over a sheet that was replaced since is stale;
// a formula cell without one is calculated on opening by every reader.
namespace XlsxFormulaResults {

// The sheet's xml with the <v> of every formula cell left out and every other character
// as it was (formulas, values, styles); nullopt when no formula cell stores a result, or
// the xml is not readable, so the part is copied as it is. A sheet that names no formula
// is told from its bytes alone, without parsing it.
std::optional<QByteArray> withoutStoredResults(const QByteArray &sheetXml);

} // namespace XlsxFormulaResults
