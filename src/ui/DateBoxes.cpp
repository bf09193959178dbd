/*
 * Each builder gets its box from named() and passes it through setUp(), which gives both kinds the
 * same lower limit, calendar and display format.
 */
#include "DateBoxes.h"

#include "Controls.h"

#include <QDateEdit>
#include <QDateTimeEdit>

namespace {

void setUp(QDateTimeEdit *box, const QString &format)
{
    // Qt raises an earlier date already in the box to this minimum.
    box->setMinimumDate(DateText::firstStoredDay());
    box->setCalendarPopup(true);
    box->setDisplayFormat(format);
}

} // namespace

QDateEdit *dateBox(QWidget *parent, const QString &objectName, const QDate &date, const QString &format)
{
    auto *box = named<QDateEdit>(parent, objectName, date);
    setUp(box, format);
    return box;
}

QDateTimeEdit *dateTimeBox(QWidget *parent, const QString &objectName, const QDateTime &moment, const QString &format)
{
    auto *box = named<QDateTimeEdit>(parent, objectName);
    setUp(box, format);
    // After the format: a format without a time sets the box's time to 00:00.
    box->setDateTime(moment);
    return box;
}
