/*
 * Merges formats one optional at a time, testing whether a value is present and not whether it is
 * true, so bold set to false still overrides an earlier true.
 */
#include "WorkbookFormat.h"

namespace {

template <class T>
void take(std::optional<T> &mine, const std::optional<T> &theirs)
{
    if (theirs)
        mine = theirs;
}

} // namespace

// An attribute added to WorkbookFormat needs its own line here, or overlaying would drop it.
void WorkbookFormat::overlay(const WorkbookFormat &over)
{
    take(fontName, over.fontName);
    take(fontSize, over.fontSize);
    take(bold, over.bold);
    take(fontColor, over.fontColor);
    take(fillColor, over.fillColor);
    take(horizontal, over.horizontal);
    take(vertical, over.vertical);
    take(borders, over.borders);
    take(numberFormat, over.numberFormat);
}
