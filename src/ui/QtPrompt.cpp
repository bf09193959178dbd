#include "QtPrompt.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include <algorithm>

namespace {

QMessageBox::Icon boxIcon(Prompt::Icon icon)
{
    switch (icon) {
    case Prompt::Icon::Information: return QMessageBox::Information;
    case Prompt::Icon::Warning: return QMessageBox::Warning;
    case Prompt::Icon::Critical: return QMessageBox::Critical;
    case Prompt::Icon::Question: return QMessageBox::Question;
    case Prompt::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Whether the paper the printer holds after an accepted printer dialog is one the user
// chose. Qt's own dialog (where the platform has no native one) keeps its page settings
// in a properties dialog of its own, lists only the papers it knows and, unless those
// settings were accepted, hands the printer its default paper in place of any other; a
// native dialog has no such child and says what the user chose.
bool paperChosenIn(const QPrintDialog &dialog)
{
    const QList<QDialog *> pageSettings = dialog.findChildren<QDialog *>();
    return pageSettings.isEmpty() || std::any_of(pageSettings.begin(), pageSettings.end(), [](const QDialog *d) {
               return d->result() == QDialog::Accepted;
           });
}

} // namespace

void QtPrompt::showMessage(const QString &text, const QString &title, Icon icon)
{
    QMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

bool QtPrompt::askQuestion(const QString &text, const QString &title, Icon icon)
{
    QMessageBox box(boxIcon(icon), title, text, QMessageBox::NoButton, QApplication::activeWindow());
    QPushButton *yes = box.addButton(QStringLiteral("是(&Y)"), QMessageBox::YesRole);
    box.addButton(QStringLiteral("否(&N)"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.exec();
    return box.clickedButton() == yes;
}

QString QtPrompt::saveFileName(const QString &caption, const QString &startPath, const QString &filter,
                               Overwrite overwrite)
{
    const QFileDialog::Options options =
        overwrite == Overwrite::Allow ? QFileDialog::DontConfirmOverwrite : QFileDialog::Options();
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, startPath, filter, nullptr, options);
}

QString QtPrompt::openFileName(const QString &caption, const QString &startPath, const QString &filter)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, startPath, filter);
}

bool QtPrompt::choosePrinter(QPrinter &printer)
{
    const QPageLayout asked = printer.pageLayout();
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (!paperChosenIn(dialog))
        printer.setPageLayout(asked); // the paper the document was laid out on
    return true;
}
