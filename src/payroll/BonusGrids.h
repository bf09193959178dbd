#pragma once

#include <QString>

#include <initializer_list>

// The column layouts of the bonus window's grids: each heading padded with blanks to
// the width of its column in characters, after the alignment mark ('<', '^', '>' or
// none for General).
namespace BonusGrids {

struct Column {
    QChar align; // '<', '^', '>', or QChar() for General
    QString heading;
    int characters;
};
QString layout(std::initializer_list<Column> columns);

QString paymentList();   // MSFlexGrid1, with its hidden stored card ID last
QString issues();        // MSFlexGrid2
QString sheets();        // MSFlexGrid3
QString sheetEmployees(); // MSFlexGrid4
QString issueEmployees(); // MSFlexGrid5

} // namespace BonusGrids
