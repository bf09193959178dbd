/*
 * Runs attempt() on a table of actions that either finish or throw, and checks its return value,
 * the box it shows and the field it hands back. The data slot builds each row from a lambda, an
 * error form and the expected results; Qt Test then calls the test slot once per row. A
 * ScriptedPrompt records the boxes, and a lambda passed to attempt() records the refused fields.
 */
#include "AppInfo.h"
#include "Database.h"
#include "Money.h"
#include "DbErrorBox.h"
#include "Refusal.h"
#include "ScriptedPrompt.h"
#include "TestRegistry.h"

#include <QTest>

#include <functional>

// addColumn() and QFETCH handle the column types through Qt's meta-type system; this makes the two
// types known to it.
Q_DECLARE_METATYPE(std::function<void()>)
Q_DECLARE_METATYPE(Prompt::Icon)

class AttemptTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs this with the slot of the same name without _data, so the two must be renamed
    // together.
    void showsWhatTheActionThrew_data();
    void showsWhatTheActionThrew();
};

void AttemptTest::showsWhatTheActionThrew_data()
{
    // A row streams its values in this order, and QFETCH looks them up by these names and types; a
    // mismatch stops the test at run time.
    QTest::addColumn<std::function<void()>>("action");
    QTest::addColumn<DbErrorForm>("form");
    QTest::addColumn<bool>("ran");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<Prompt::Icon>("icon");
    QTest::addColumn<QString>("sentBackTo");

    // The variable is spelled as std::function because << checks the value's type against the
    // column: a bare lambda has a type of its own and would not fit.
    const std::function<void()> ranThrough = [] {};
    QTest::newRow("ran through") << ranThrough << DbErrorForm::Common << true << QString() << QString()
                                 << Prompt::Icon::None << QString();
    // The error form plays no part for a refusal: Coded is passed, yet the expected text carries
    // no code label.
    const std::function<void()> plain = [] { throw Refused({QStringLiteral("请输入领用记录编号"), QStringLiteral("number")}); };
    QTest::newRow("plain refusal, whatever the error form") << plain << DbErrorForm::Coded << false
                                                            << QStringLiteral("请输入领用记录编号") << AppInfo::title()
                                                            << Prompt::Icon::None << QStringLiteral("number");
    // No field is named here, so the handler is still called but receives an empty string.
    const std::function<void()> titled = [] {
        throw Refused({.message = QStringLiteral("请选择收费项目!"), .title = QStringLiteral("提示！"),
                       .icon = Prompt::Icon::Warning});
    };
    QTest::newRow("refusal with its own box") << titled << DbErrorForm::Common << false
                                              << QStringLiteral("请选择收费项目!") << QStringLiteral("提示！")
                                              << Prompt::Icon::Warning << QString();
    // The same error feeds two rows: Common puts the number 10 before the text, while Critical
    // drops it and changes title and icon.
    const std::function<void()> failed = [] { throw DbError(QStringLiteral("disk I/O error"), QStringLiteral("10")); };
    QTest::newRow("database error, common form") << failed << DbErrorForm::Common << false
                                                 << QStringLiteral("10 读写数据库文件时磁盘出错（disk I/O error）") << AppInfo::fileName()
                                                 << Prompt::Icon::Information << QString();
    QTest::newRow("database error, critical form") << failed << DbErrorForm::Critical << false
                                                   << QStringLiteral("读写数据库文件时磁盘出错（disk I/O error）") << QStringLiteral("系统提示")
                                                   << Prompt::Icon::Critical << QString();
    // Anything else an action throws is shown too: past attempt() it would end the program.
    const std::function<void()> overflowed = [] { (void)(Money::fromUnits(INT64_MAX) + Money::fromUnits(1)); };
    // One unit above INT64_MAX is the smallest sum that no longer fits, so the addition has to
    // throw instead of wrapping round.
    QTest::newRow("amount out of range") << overflowed << DbErrorForm::Common << false
                                         << QStringLiteral("金额超出范围") << AppInfo::fileName()
                                         << Prompt::Icon::Information << QString();
    // An int has no what() to read, so a fixed description is expected, without a number part even
    // in the Numbered form.
    const std::function<void()> unknown = [] { throw 42; };
    QTest::newRow("something that is no exception class") << unknown << DbErrorForm::Numbered << false
                                                          << QStringLiteral("错误描述: 操作未能完成")
                                                          << QStringLiteral("系统提示") << Prompt::Icon::Information
                                                          << QString();
}

void AttemptTest::showsWhatTheActionThrew()
{
    QFETCH(std::function<void()>, action);
    QFETCH(DbErrorForm, form);
    QFETCH(bool, ran);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(Prompt::Icon, icon);
    QFETCH(QString, sentBackTo);

    ScriptedPrompt prompt;
    QStringList handed;
    QCOMPARE(attempt(prompt, action, form, [&](const Refusal &r) { handed << r.field; }), ran);
    if (ran) {
        QVERIFY(prompt.shown().isEmpty());
        QVERIFY(handed.isEmpty());
        return;
    }
    // A failed QCOMPARE leaves the slot, so the [0] below is reached only when a box exists.
    QCOMPARE(prompt.shown().size(), 1);
    QCOMPARE(prompt.shown()[0].text, text);
    QCOMPARE(prompt.shown()[0].title, title);
    QCOMPARE(prompt.shown()[0].icon, icon);
    // Only a refusal sends the user back, and only after its box.
    const bool refused = QStringList{QStringLiteral("请输入领用记录编号"), QStringLiteral("请选择收费项目!")}.contains(text);
    // For the refusal without a field this expects a list holding one empty string, which differs
    // from the empty list of the other errors. A new refusal row needs its text in the list above.
    QCOMPARE(handed, refused ? QStringList{sentBackTo} : QStringList());
}

NORVANE_TEST_CLASS(AttemptTest)
#include "AttemptTest.moc"
