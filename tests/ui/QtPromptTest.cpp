#include "AppInfo.h"
#include "OfficeLocale.h"
#include "QtPrompt.h"
#include "TestRegistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace {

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
    void translationsAreInstalled();
    void fileDialogListSpeaksChinese();
    void boxTitle_data();
    void boxTitle();
};

void QtPromptTest::translationsAreInstalled()
{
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
    file.close();
    QFileSystemModel model;
    QSignalSpy loaded(&model, &QFileSystemModel::directoryLoaded);
    const QModelIndex root = model.setRootPath(dir.path());
    QVERIFY(loaded.wait(5000) || model.rowCount(root) == 2);
    QTRY_COMPARE(model.rowCount(root), 2);
    const QModelIndex folder = model.index(dir.filePath(QStringLiteral("sub")));
    const QModelIndex book = model.index(file.fileName());
    QCOMPARE(model.data(folder.siblingAtColumn(2)).toString(), QStringLiteral("文件夹"));
    QCOMPARE(model.data(book.siblingAtColumn(1)).toString(), QStringLiteral("5 字节"));
    const QString modified = model.data(book.siblingAtColumn(3)).toString();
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
    QTimer::singleShot(0, [&seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.title = box->windowTitle();
        for (QAbstractButton *b : box->buttons())
            seen.buttons << b->text();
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

NORVANE_TEST_CLASS(QtPromptTest)
#include "QtPromptTest.moc"
