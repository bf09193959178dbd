#pragma once

#include <QColor>
#include <QString>

#include <optional>

enum class WorkbookHorizontal { Left, Center, Right, Justify, Distributed };
enum class WorkbookVertical { Top, Center, Bottom, Justify, Distributed };

// How cells look. Every attribute is optional: a format laid over a range changes only
// the attributes it sets, the way setting one property of a range does in a spreadsheet,
// so a bold header and a bordered block can overlap and the header stays bold.
// Unset font attributes take the workbook's default font.
struct WorkbookFormat {
    std::optional<QString> fontName = std::nullopt;
    std::optional<double> fontSize = std::nullopt; // points, e.g. 10.5
    std::optional<bool> bold = std::nullopt;
    std::optional<QColor> fontColor = std::nullopt;
    std::optional<QColor> fillColor = std::nullopt; // a solid fill
    std::optional<WorkbookHorizontal> horizontal = std::nullopt;
    std::optional<WorkbookVertical> vertical = std::nullopt;
    std::optional<bool> borders = std::nullopt; // thin continuous lines on every edge of every cell
    std::optional<QString> numberFormat = std::nullopt; // e.g. "0.00", "#0.00", "@" (text)

    // Attributes that over sets replace ours; the others stay.
    void overlay(const WorkbookFormat &over);
    bool isEmpty() const { return *this == WorkbookFormat(); }
    bool operator==(const WorkbookFormat &) const = default;
};
