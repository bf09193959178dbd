/*
 * Keeps a 1-based position over an in-memory list of records and moves it for stepping, deleting
 * and saving. The position can stand one past the last record, so callers test showsRecord()
 * before using shown() or replaceShown(), which index without a check.
 */
#include "AttachmentBrowsing.h"

#include "VbRules.h"

#include <algorithm>

void AttachmentBrowsing::start(QList<AttachmentRecord> records)
{
    records_ = std::move(records);
    current_ = 1;
}

QString AttachmentBrowsing::totalSheets() const
{
    Money total;
    for (const AttachmentRecord &r : records_)
        total += Money::parse(vbValText(r.sheets)).value_or(Money());
    return total.plainText();
}

QString AttachmentBrowsing::counterText() const
{
    return QStringLiteral("第 %1 份  共 %2 份  票据张数合计：%3").arg(current_).arg(count()).arg(totalSheets());
}

QString AttachmentBrowsing::emptyListText()
{
    return clearedText() + u'\n' + newRecordText();
}

QString AttachmentBrowsing::newRecordText()
{
    return QStringLiteral("您可以输入新的附件内容");
}

QString AttachmentBrowsing::clearedText()
{
    return QStringLiteral("第 0 份  共 0 份  票据张数合计：0");
}

bool AttachmentBrowsing::removeCurrent()
{
    if (!showsRecord())
        return false;
    records_.removeAt(current_ - 1);
    // Deleting record 3 of 5 moves to 2; deleting record 1 stays at 1, now the former second
    // record.
    current_ = std::max(1, current_ - 1);
    return true;
}

bool AttachmentBrowsing::next(bool editMode)
{
    ++current_;
    if (current_ <= count())
        return true;
    // With 3 records, stepping on from 3 gives 4 in edit mode, and 4 again from 4; review mode
    // falls back to 3.
    current_ = editMode ? count() + 1 : std::max(1, count());
    return !editMode && !isEmpty();
}

void AttachmentBrowsing::previous()
{
    current_ = std::clamp(current_ - 1, 1, std::max(1, count()));
}

void AttachmentBrowsing::appendSaved(const AttachmentRecord &record)
{
    records_.append(record);
    current_ = count();
}

void AttachmentBrowsing::replaceShown(const AttachmentRecord &record)
{
    records_[current_ - 1] = record;
}
