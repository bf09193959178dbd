#pragma once

#include "AttachmentRecords.h"

#include <QList>
#include <QString>

// Where the attachment window stands among the records of its line: record n of m
// (1-based), or the position for a new record after the last one (edit mode), with the
// counter line and the total sheet count that go with it.
class AttachmentBrowsing {
public:
    // Starts over on the line's records, at the first one.
    void start(QList<AttachmentRecord> records);

    int count() const { return int(records_.size()); }
    bool isEmpty() const { return records_.isEmpty(); }
    // The current record number: 1 while the list is empty, count() + 1 at the
    // position for a new record.
    int current() const { return current_; }
    bool showsRecord() const { return current_ >= 1 && current_ <= count(); }
    const AttachmentRecord &shown() const { return records_[current_ - 1]; }

    // The sum of the records' sheet counts, a text that is no number counting 0.
    QString totalSheets() const;
    // "第 n 份  共 m 份  票据张数合计：t" for the current record.
    QString counterText() const;
    static QString emptyListText();  // on opening a line without records
    static QString newRecordText();  // at the position for a new record, or after the last delete
    static QString clearedText();    // after "上一份" found nothing to show

    // The shown record is deleted: the one before it is shown, the first when it was
    // the first. False when no record is shown.
    bool removeCurrent();
    // "下一份": true when a record is now shown. Past the last record edit mode goes to
    // the position for a new record, review mode stays on the last record.
    bool next(bool editMode);
    // "上一份": the record before, the first staying the first; from the position for
    // a new record, the last.
    void previous();
    // Back to record number 1 without showing one (after "上一份" found nothing to show).
    void rewind() { current_ = 1; }
    // The record saved at the position for a new record becomes the shown last one.
    void appendSaved(const AttachmentRecord &record);
    // The shown record as it was saved.
    void replaceShown(const AttachmentRecord &record);

private:
    QList<AttachmentRecord> records_;
    int current_ = 1;
};
