#pragma once

#include "TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QtDebug>

// The first sheet of a workbook as a spreadsheet program shows it once it has opened the
// file (its formulas calculated), as CSV, read by LibreOffice, a test dependency
// (scripts/deps); empty, with a warning, when it cannot be read.
inline QByteArray firstSheetAsShown(const QString &workbook, const QString &workDir)
{
    const QString office = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    if (office.isEmpty()) {
        qWarning("libreoffice is not installed: run scripts/deps");
        return {};
    }
    const QDir dir(workDir);
    QProcess convert;
    convert.start(office, {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                           QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("csv"),
                           QStringLiteral("--outdir"), dir.filePath(QStringLiteral("out")), workbook});
    if (!convert.waitForFinished(180000) || convert.exitCode() != 0) {
        qWarning() << "libreoffice could not convert" << workbook << convert.readAllStandardError();
        return {};
    }
    return contentOf(dir.filePath(QStringLiteral("out/") + QFileInfo(workbook).completeBaseName() + QStringLiteral(".csv")))
        .trimmed();
}
