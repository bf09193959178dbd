/*
 * Calls showErrorParts() with one fixed description, with and without an error number, and
 * compares the recorded box text for three error forms.
 */
#include "DbErrorBox.h"
#include "ScriptedPrompt.h"
#include "TestRegistry.h"

#include <QTest>

// The labelled error boxes leave out a part that has nothing to show: a print failure
// has no error number.
class ErrorPartsTest : public QObject {
    Q_OBJECT
private slots:
    void emptyPartsAreLeftOut_data();
    void emptyPartsAreLeftOut();
};
NORVANE_TEST_CLASS(ErrorPartsTest)

void ErrorPartsTest::emptyPartsAreLeftOut_data()
{
    QTest::addColumn<DbErrorForm>("form");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("text");
    // Numbered and Coded join their parts with a blank; without a number that blank goes too, so
    // the text starts at the description.
    QTest::newRow("numbered, both") << DbErrorForm::Numbered << "5" << "错误号:5 错误描述: 无法开始打印";
    QTest::newRow("numbered, no number") << DbErrorForm::Numbered << "" << "错误描述: 无法开始打印";
    QTest::newRow("coded, no number") << DbErrorForm::Coded << "" << "错误描述: 无法开始打印";
    QTest::newRow("coded, both") << DbErrorForm::Coded << "7" << "错误码: 7 错误描述: 无法开始打印";
    // Labelled uses full-width colons and a line break between the parts, which must also vanish
    // when the number is empty.
    QTest::newRow("labelled, no number") << DbErrorForm::Labelled << "" << "错误描述：无法开始打印";
    QTest::newRow("labelled, both") << DbErrorForm::Labelled << "9" << "错误号：9\n错误描述：无法开始打印";
}

void ErrorPartsTest::emptyPartsAreLeftOut()
{
    QFETCH(DbErrorForm, form);
    QFETCH(QString, number);
    QFETCH(QString, text);
    ScriptedPrompt prompt;
    showErrorParts(prompt, number, QStringLiteral("无法开始打印"), form);
    // Comparing the whole list also proves that exactly one box was shown.
    QCOMPARE(prompt.texts(), QStringList{text});
}

#include "ErrorPartsTest.moc"
