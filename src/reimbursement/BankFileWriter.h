#pragma once

#include "AppPaths.h"
#include "BankFiles.h"

#include <QString>

class Session;

// Puts a bank payment file where the cashier finds it and opens it with its program.
// Both the payment window and the payment-sheet query window write through here.
namespace BankFileWriter {

// Writes the file into the folder (created when missing), asking first whether an
// existing file of that name is to be replaced, then opens it through the session's
// shell. A failure is shown; says whether the file was written.
bool writeAndOpen(Session &session, const BankFiles::File &file, const QString &folder);

// The sheet's file, built and then written and opened; a refused sheet and a database
// error are shown instead. Says whether a file was written.
bool writeSheet(Session &session, const BankFiles &files, const QString &sheetNumber, PaymentMethod method,
                const QString &stamp, const QString &folder = AppPaths::programFolder());

QString replaceQuestion(const QString &path);
QString writeFailedMessage(const QString &path, const QString &reason);

} // namespace BankFileWriter
