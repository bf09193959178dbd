#pragma once

#include "DateText.h"

#include <QDate>
#include <QDateTime>
#include <QString>

class QDateEdit;
class QDateTimeEdit;
class QWidget;

// The date boxes of every window: named, with a calendar that drops down, the days in
// the given format, and no day before the first the server stores
// (DateText::firstStoredDay(); Qt's own minimum is 1752-09-14).
QDateEdit *dateBox(QWidget *parent, const QString &objectName, const QDate &date,
                   const QString &format = DateText::dayFormat());
QDateTimeEdit *dateTimeBox(QWidget *parent, const QString &objectName, const QDateTime &moment,
                           const QString &format = DateText::dayFormat());
