/*
 * Builds INSERT statements for the four layout tables as plain strings. Each row builder returns
 * one statement ending in a semicolon and line break, so tests join rows with + in the stored
 * order they want.
 */
#pragma once

#include <QString>

// Rows of the layout tables for the tests, written as SQL.
namespace LayoutRows {

// Height comes before width: layout(3, 140, 240) is a page 240 wide and 140 high.
inline QString layout(int id, double height, double width)
{
    return QStringLiteral("INSERT INTO \"凭证自定义格式\" (\"ID\", \"格式代号\", \"格式名称\", \"高\", \"宽\")"
                          " VALUES (%1, 'G%1', '格式%1', %2, %3);\n")
        .arg(id)
        .arg(height)
        .arg(width);
}

inline QString line(int id, int layoutId, double x1, double y1, double x2, double y2, int width = 1)
{
    return QStringLiteral("INSERT INTO \"凭证自定义格式线\" (\"ID\", \"格式ID\", \"X1\", \"Y1\", \"X2\", \"Y2\", \"W\")"
                          " VALUES (%1, %2, %3, %4, %5, %6, %7);\n")
        .arg(id)
        .arg(layoutId)
        .arg(x1)
        .arg(y1)
        .arg(x2)
        .arg(y2)
        .arg(width);
}

// The content goes between single quotes unescaped and before the later arg calls, so it must hold
// no quote and no marker such as %4.
inline QString text(int id, int layoutId, const QString &content, double left, double top, double points = 10,
                    int bold = 0)
{
    return QStringLiteral("INSERT INTO \"凭证自定义格式文字\" (\"ID\", \"格式ID\", \"内容\", \"L\", \"T\", \"字体\", \"字号\", \"粗体\")"
                          " VALUES (%1, %2, '%3', %4, %5, '宋体', %6, %7);\n")
        .arg(id)
        .arg(layoutId)
        .arg(content)
        .arg(left)
        .arg(top)
        .arg(points)
        .arg(bold);
}

inline QString field(int id, int layoutId, const QString &keyword, double left = 10, double top = 5,
                     double width = 30)
{
    return QStringLiteral("INSERT INTO \"凭证自定义格式内容\" (\"ID\", \"格式ID\", \"内容\", \"L\", \"T\", \"W\", \"行\","
                          " \"字体\", \"字号\", \"粗体\") VALUES (%1, %2, '%3', %4, %5, %6, 0, '宋体', 10, 0);\n")
        .arg(id)
        .arg(layoutId)
        .arg(keyword)
        .arg(left)
        .arg(top)
        .arg(width);
}

// A ruling of layout 1: vertical lines at X = 10, 20, … and horizontal lines at
// Y = 10, 20, …, with IDs from 100.
inline QString ruling(int verticals, int horizontals)
{
    QString sql;
    // One counter runs through both loops to keep IDs unique: ruling(2, 1) gives verticals 100 and
    // 101, then horizontal 102.
    int id = 100;
    for (int k = 1; k <= verticals; ++k)
        sql += line(id++, 1, 10 * k, 5, 10 * k, 95);
    for (int i = 1; i <= horizontals; ++i)
        sql += line(id++, 1, 5, 10 * i, 95, 10 * i);
    return sql;
}

} // namespace LayoutRows
