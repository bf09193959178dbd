#pragma once

#include "TestFiles.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QtDebug>

// The export tests' view of a workbook, read back by openpyxl (workbook_check.py).
namespace GridExportTestBook {

inline QByteArray runChecker(const QString &mode, const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {qEnvironmentVariable("NORVANE_SOURCE_DIR") + QStringLiteral("/tests/report/workbook/workbook_check.py"), mode, path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        qWarning().noquote() << p.readAllStandardError();
    return p.readAllStandardOutput();
}

// A workbook of openpyxl's own: the formatted sheet "数据" and the sheet "Other".
inline void makeForeignWorkbook(const QString &path)
{
    runChecker(QStringLiteral("make"), path);
}

// The workbook as openpyxl reads it; empty when it cannot be read or openpyxl warns.
inline QJsonObject read(const QString &path)
{
    const QJsonObject book = QJsonDocument::fromJson(runChecker(QStringLiteral("read"), path)).object();
    if (!book.value(QStringLiteral("warnings")).toArray().isEmpty()) {
        qWarning() << "openpyxl warns:" << book.value(QStringLiteral("warnings"));
        return {};
    }
    return book;
}

inline QStringList strings(const QJsonValue &array)
{
    QStringList out;
    for (const QJsonValue &v : array.toArray())
        out << v.toString();
    return out;
}

inline QStringList sheetNames(const QJsonObject &book)
{
    return strings(book.value(QStringLiteral("sheets")));
}

inline QJsonObject sheet(const QJsonObject &book, const QString &name)
{
    return book.value(QStringLiteral("data")).toObject().value(name).toObject();
}

inline QJsonObject cells(const QJsonObject &sheet)
{
    return sheet.value(QStringLiteral("cells")).toObject();
}

inline QStringList merges(const QJsonObject &sheet)
{
    return strings(sheet.value(QStringLiteral("merges")));
}

inline QJsonObject style(const QJsonObject &sheet, const QString &cell)
{
    return sheet.value(QStringLiteral("styles")).toObject().value(cell).toObject();
}

inline QJsonObject column(const QJsonObject &sheet, const QString &letter)
{
    return sheet.value(QStringLiteral("columns")).toObject().value(letter).toObject();
}

} // namespace GridExportTestBook
