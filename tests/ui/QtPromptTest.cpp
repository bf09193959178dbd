#include "AppInfo.h"
#include "OfficeLocale.h"
#include "QtPrompt.h"
#include "TestRegistry.h"

#include <QAbstractButton>
#include <QApplication>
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
