/*
 * Drives the return reason panel through its widgets, as a user would: open it for a payment list,
 * type a reason, then confirm or close. A QSignalSpy on confirmed() shows whether a reason was
 * handed over, for which list and with what text. Each test builds its own Rig, so no text or
 * target is carried from one test to the next.
 */
#include "ReturnReasonPanel.h"
#include "TestRegistry.h"
#include "Widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// The panel as the payment window holds it: a child over the lists.
struct Rig {
    // Declared before the panel because members are initialised in this order and the panel needs
    // its parent. As parent, the window also deletes the panel.
    QWidget window;
    ReturnReasonPanel *panel = new ReturnReasonPanel(&window);
    Rig()
    {
        window.resize(800, 600);
        // A child is visible only while its window is, so the window is shown before a test asks
        // for the panel's visibility.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    QLineEdit *reason() { return byName<QLineEdit>(panel, QStringLiteral("Text4")); }
    QPushButton *button(const char *name) { return byName<QPushButton>(panel, QString::fromLatin1(name)); }
};

} // namespace

class ReturnReasonPanelTest : public QObject {
    Q_OBJECT
private slots:
    void hiddenUntilOpenedWithItsTexts();
    void confirmHandsOverTheReasonAsTyped();
    void closeHidesWithoutAReason();
    void openingForAnotherListRetargetsAndEmpties();
};

void ReturnReasonPanelTest::hiddenUntilOpenedWithItsTexts()
{
    Rig rig;
    QCOMPARE(rig.panel->objectName(), QStringLiteral("Picture1"));
    // A child made before its window is shown would normally appear with it, so this holds only if
    // the panel was hidden explicitly.
    QVERIFY(!rig.panel->isVisible());
    QCOMPARE(rig.panel->findChild<QLabel *>()->text(), QStringLiteral("请输入退回原因"));
    QCOMPARE(rig.button("Command18")->text(), QStringLiteral("确定"));
    QCOMPARE(rig.button("Command19")->text(), QStringLiteral("关闭"));
    // 5235 × 2205 twips.
    QCOMPARE(rig.panel->size(),
             QSize(qRound(5235 * rig.panel->logicalDpiX() / 1440.0), qRound(2205 * rig.panel->logicalDpiX() / 1440.0)));

    rig.panel->open(PaymentMethod::Cash);
    QVERIFY(rig.panel->isVisible());
    // A widget has focus only inside the active window, so activation is awaited before the focus
    // is checked.
    QVERIFY(QTest::qWaitForWindowActive(&rig.window));
    QVERIFY(rig.reason()->hasFocus());
}

void ReturnReasonPanelTest::confirmHandsOverTheReasonAsTyped()
{
    Rig rig;
    // The spy records from here on, so it is attached before the click.
    QSignalSpy confirmed(rig.panel, &ReturnReasonPanel::confirmed);
    rig.panel->open(PaymentMethod::Online);
    // insert() enters the text at the cursor with its outer blanks and quotes, which the signal
    // must hand over untrimmed and unescaped.
    rig.reason()->insert(QStringLiteral("  缺少'附件' "));
    QTest::mouseClick(rig.button("Command18"), Qt::LeftButton);

    QCOMPARE(confirmed.size(), 1);
    QCOMPARE(confirmed.first().at(0).value<PaymentMethod>(), PaymentMethod::Online);
    QCOMPARE(confirmed.first().at(1).toString(), QStringLiteral("  缺少'附件' "));
    // The window hides it once the return is written; a refused one keeps it open.
    QVERIFY(rig.panel->isVisible());
}

void ReturnReasonPanelTest::closeHidesWithoutAReason()
{
    Rig rig;
    QSignalSpy confirmed(rig.panel, &ReturnReasonPanel::confirmed);
    rig.panel->open(PaymentMethod::Cheque);
    rig.reason()->insert(QStringLiteral("不退了"));
    QTest::mouseClick(rig.button("Command19"), Qt::LeftButton);

    QVERIFY(!rig.panel->isVisible());
    QCOMPARE(confirmed.size(), 0);
    // The text stays until the panel is opened again.
    QCOMPARE(rig.reason()->text(), QStringLiteral("不退了"));
}

void ReturnReasonPanelTest::openingForAnotherListRetargetsAndEmpties()
{
    Rig rig;
    QSignalSpy confirmed(rig.panel, &ReturnReasonPanel::confirmed);
    rig.panel->open(PaymentMethod::Cheque);
    rig.reason()->insert(QStringLiteral("支票抬头"));
    // Opened a second time without closing in between: the text typed for the cheque list must go,
    // and the confirmation must name the online list.
    rig.panel->open(PaymentMethod::Online);
    QCOMPARE(rig.reason()->text(), QString());
    rig.reason()->insert(QStringLiteral("账号有误"));
    QTest::mouseClick(rig.button("Command18"), Qt::LeftButton);

    QCOMPARE(confirmed.size(), 1);
    QCOMPARE(rig.panel->list(), PaymentMethod::Online);
    QCOMPARE(confirmed.first().at(0).value<PaymentMethod>(), PaymentMethod::Online);
    QCOMPARE(confirmed.first().at(1).toString(), QStringLiteral("账号有误"));
}

NORVANE_TEST_CLASS(ReturnReasonPanelTest)

#include "ReturnReasonPanelTest.moc"
