/*
 * Runs the real message boxes, file list and printer dialog, and checks their Chinese texts and
 * the page they leave on a printer. A prompt call blocks until its dialog closes, so each test
 * first schedules a callback that reads or operates the dialog, then makes the call, and compares
 * the results once it returns. The translations are installed on the application object and so
 * stay in force for the tests that follow.
 */
#include "AppInfo.h"
#include "OfficeLocale.h"
#include "QtPrompt.h"
#include "TestRegistry.h"
#include "Widgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QFileSystemModel>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace {

// Texts copied while the box is open, so that they can be compared after the prompt has returned.
struct SeenBox {
    QString title;
    QStringList buttons;
};

} // namespace

// The real boxes: titled with the program's title when the caller gives none, and with
// Qt's own buttons in Chinese.
class QtPromptTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs the slots in the order declared here, so the translations are installed before
    // the tests that expect Chinese texts.
    void translationsAreInstalled();
    void fileDialogListSpeaksChinese();
    void boxTitle_data();
    void boxTitle();
    void printerDialogKeepsThePaper_data();
    void printerDialogKeepsThePaper();
    void printerDialogTakesThePaperChosenInIt();
};

void QtPromptTest::translationsAreInstalled()
{
    // The install comes before the box is built, because the standard buttons get their texts when
    // they are created.
    QVERIFY(OfficeLocale::install(*QCoreApplication::instance()));
    QMessageBox box(QMessageBox::Information, QStringLiteral("t"), QStringLiteral("x"), QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
}

void QtPromptTest::fileDialogListSpeaksChinese()
{
    // The file dialog's list: kinds, sizes and dates, which Qt's translation and the
    // system's locale would leave as "Folder", "5 bytes" and "28 Dec 2026".
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    QFile file(dir.filePath(QStringLiteral("a.xlsx")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("12345");
    // Closing flushes the five bytes, so the size read from the disk is 5.
    file.close();
    QFileSystemModel model;
    // The model reads directories in a thread of its own; the spy exists before setRootPath so
    // that the signal cannot be missed.
    QSignalSpy loaded(&model, &QFileSystemModel::directoryLoaded);
    const QModelIndex root = model.setRootPath(dir.path());
    // wait() also returns false when the signal came before it started, hence the second test on
    // the two entries, "sub" and "a.xlsx".
    QVERIFY(loaded.wait(5000) || model.rowCount(root) == 2);
    QTRY_COMPARE(model.rowCount(root), 2);
    const QModelIndex folder = model.index(dir.filePath(QStringLiteral("sub")));
    const QModelIndex book = model.index(file.fileName());
    // Column 1 of the model is the size, 2 the kind and 3 the date of the last change.
    QCOMPARE(model.data(folder.siblingAtColumn(2)).toString(), QStringLiteral("文件夹"));
    QCOMPARE(model.data(book.siblingAtColumn(1)).toString(), QStringLiteral("5 字节"));
    const QString modified = model.data(book.siblingAtColumn(3)).toString();
    // The date differs from run to run, so only its script is checked: a month such as "Dec" or an
    // "AM" would fail.
    QVERIFY2(!modified.isEmpty() && !modified.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))),
             qPrintable(modified));
}

void QtPromptTest::boxTitle_data()
{
    QTest::addColumn<bool>("question");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("message without a title") << false << "" << AppInfo::title() << QStringList{"确定"};
    QTest::newRow("message with its own") << false << "提示" << "提示" << QStringList{"确定"};
    // The button texts include the "&" that marks the shortcut letter, and their order must match
    // that of box->buttons().
    QTest::newRow("question without a title") << true << "" << AppInfo::title() << QStringList{"是(&Y)", "否(&N)"};
}

void QtPromptTest::boxTitle()
{
    QFETCH(bool, question);
    QFETCH(QString, title);
    QFETCH(QString, shown);
    QFETCH(QStringList, buttons);
    // The box is read, then its first button pressed, once it is up.
    SeenBox seen;
    // The zero timer fires in the event loop that the prompt runs below; set after the prompt
    // call, it would come too late to close the box.
    QTimer::singleShot(0, [&seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.title = box->windowTitle();
        for (QAbstractButton *b : box->buttons())
            seen.buttons << b->text();
        // The click closes the box and lets the prompt return, so it comes after the reading.
        box->buttons().first()->click();
    });
    QtPrompt prompt;
    if (question)
        prompt.question(QStringLiteral("是否继续？"), title, Prompt::Icon::Question);
    else
        prompt.message(QStringLiteral("已保存"), title, Prompt::Icon::None);
    QCOMPARE(seen.title, shown);
    QCOMPARE(seen.buttons, buttons);
}

void QtPromptTest::printerDialogKeepsThePaper_data()
{
    // The first paper is 150 x 240 mm upright, so landscape makes it 240 x 150. ExactMatch keeps
    // that size from being replaced by a standard one close to it.
    QTest::addColumn<QPageLayout>("page");
    // A voucher's paper, which Qt's dialog does not list, and a listed one.
    QTest::newRow("240 x 150 mm landscape")
        << QPageLayout(QPageSize(QSizeF(150, 240), QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       QPageLayout::Landscape, QMarginsF(), QPageLayout::Millimeter);
    QTest::newRow("A4 landscape") << QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                                 QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
}

// The real dialog, accepted as it opens, twice: the printer keeps its page.
void QtPromptTest::printerDialogKeepsThePaper()
{
    QFETCH(QPageLayout, page);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(page);
    QtPrompt prompt;
    // The second round starts from the page the first one left, so a change that only shows on
    // reopening is caught too.
    for (int time = 1; time <= 2; ++time) {
        QString dialog;
        whenModal([&dialog](QWidget *modal) {
            dialog = QString::fromLatin1(modal->metaObject()->className());
            static_cast<QDialog *>(modal)->accept();
        });
        QVERIFY(prompt.choosePrinter(printer));
        // Shows that the callback met the print dialog itself and not some other modal window.
        QCOMPARE(dialog, QStringLiteral("QPrintDialog"));
        const QPageLayout after = printer.pageLayout();
        QCOMPARE(after.orientation(), page.orientation());
        // The rectangles are compared in millimetres with the orientation applied, which also
        // covers a paper without a standard id.
        QCOMPARE(after.fullRect(QPageLayout::Millimeter), page.fullRect(QPageLayout::Millimeter));
        QCOMPARE(after.margins(QPageLayout::Millimeter), page.margins(QPageLayout::Millimeter));
    }
}

// A paper the user picks in the dialog's page settings is the one the printer gets.
void QtPromptTest::printerDialogTakesThePaperChosenInIt()
{
    // The printer starts with a paper other than A5, so A5 at the end must come from the choice
    // made in the dialog.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(QPageLayout(QPageSize(QSizeF(150, 240), QPageSize::Millimeter, QString(),
                                                QPageSize::ExactMatch),
                                      QPageLayout::Landscape, QMarginsF(), QPageLayout::Millimeter));
    bool picked = false;
    whenModal([&picked](QWidget *printDialog) {
        // The page settings are a dialog of their own, modal over the printer dialog.
        whenModal([&picked, printDialog](QWidget *settings) {
            // The print dialog is itself modal, so this callback can be handed it instead of the
            // settings; it then leaves it alone.
            if (settings == printDialog)
                return;
            auto *sizes = settings->findChild<QComboBox *>(QStringLiteral("pageSizeCombo"));
            // Without the combo box or an A5 entry this is -1 and picked stays false; the settings
            // are accepted all the same, and the test fails on picked.
            const int a5 = sizes ? sizes->findText(QPageSize(QPageSize::A5).name()) : -1;
            if (a5 >= 0) {
                sizes->setCurrentIndex(a5);
                picked = true;
            }
            static_cast<QDialog *>(settings)->accept();
            // The print dialog is accepted from a later turn of the event loop, after this
            // callback. As the timer's context, it also cancels the call if it is destroyed first.
            QTimer::singleShot(0, printDialog, [printDialog] { static_cast<QDialog *>(printDialog)->accept(); });
        });
        // This click opens the settings, so the inner callback has to be registered before it.
        printDialog->findChild<QPushButton *>(QStringLiteral("properties"))->click();
    });
    QVERIFY(QtPrompt().choosePrinter(printer));
    QVERIFY(picked);
    QCOMPARE(printer.pageLayout().pageSize().id(), QPageSize::A5);
}

NORVANE_TEST_CLASS(QtPromptTest)
#include "QtPromptTest.moc"
