#include "ManagerGroupSettings.h"
#include "TestRegistry.h"

#include <QTest>

class ManagerGroupSettingsTest : public QObject {
    Q_OBJECT
private slots:
    void parsesPostText_data();
    void parsesPostText();
};

void ManagerGroupSettingsTest::parsesPostText_data()
{
    QTest::addColumn<QString>("postText");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("holder");
    QTest::newRow("with holder") << "CW04 票据管理员[王海涛]" << "CW04" << "王海涛";
    QTest::newRow("no holder") << "BJ01 收费员[]" << "BJ01" << "";
    QTest::newRow("blank in name") << "CW04 票据 管理员[王 海涛]" << "CW04" << "王 海涛";
}

void ManagerGroupSettingsTest::parsesPostText()
{
    QFETCH(QString, postText);
    QTEST(ManagerGroupSettings::postCode(postText), "code");
    QTEST(ManagerGroupSettings::holderName(postText), "holder");
}

NORVANE_TEST_CLASS(ManagerGroupSettingsTest)
#include "ManagerGroupSettingsTest.moc"
