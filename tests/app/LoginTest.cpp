/*
 * Tests the login logic without its window. Each test builds its own Rig, and with it a fresh
 * fixture database, then reads the returned outcome, the boxes the ScriptedPrompt recorded and the
 * session's context. An ordinary login takes two steps: ok() checks user and password and returns
 * the posts to choose from, and takePost() puts the chosen one into the context. takeHandOver()
 * does the whole of it from one text line and answers with true or false.
 */
#include "LoginFixture.h"
#include "TestRegistry.h"

#include <QTest>

namespace {

using Rig = LoginRig;

using Kind = Login::Outcome::Kind;

} // namespace

class LoginTest : public QObject {
    Q_OBJECT
private slots:
    void credentials_data();
    void credentials();
    void listsCurrentPosts();
    void takesTrimmedPostValues();
    void okClearsEveryLoginValue();
    void userLongerThanAnEmployeeNumberIsNoOne();
    void superUser();
    void connectionFailureEndsProgram();
    void handOver_data();
    void handOver();
    void handOverWithEmptyConnectionUsesSettings();
    void handOverNeverReadsSettings();
    void failedHandOverConnectionShowsBothBoxes();
};

void LoginTest::credentials_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    const QString wrong = QStringLiteral("用户名或密码不正确,请重新输入!");
    const QString noPost = QStringLiteral("对不起，您没有岗位，请选择系统管理员");
    QTest::newRow("both empty") << "" << "" << int(Kind::Stay) << "用户名不能为空!";
    QTest::newRow("no password") << "1001" << "" << int(Kind::Stay) << "密码不能为空!";
    // One blank gets past the check for an empty password and then fails as a wrong one, hence the
    // other message.
    QTest::newRow("blank password is not empty") << "1001" << " " << int(Kind::Stay) << wrong;
    QTest::newRow("right") << "1001" << "pw" << int(Kind::ChoosePost) << "";
    // Blanks around the password are ignored, while the two rows below show that blanks around the
    // user name are not.
    QTest::newRow("password with blanks") << "1001" << "  pw " << int(Kind::ChoosePost) << "";
    QTest::newRow("user with blanks") << " 1001" << "pw" << int(Kind::Stay) << wrong;
    QTest::newRow("user trailing blank") << "1001 " << "pw" << int(Kind::Stay) << wrong;
    QTest::newRow("password case") << "1002" << "pw2" << int(Kind::Stay) << wrong;
    QTest::newRow("wrong password") << "1001" << "nope" << int(Kind::Stay) << wrong;
    // The quotes have to be compared as plain characters of a name: the answer is the same as for
    // any unknown user.
    QTest::newRow("injection") << "x' OR '1'='1" << "x' OR '1'='1" << int(Kind::Stay) << wrong;
    // The password is right here, so the message is about the post. The leaving date outweighs the
    // assignment that is still open.
    QTest::newRow("left the company") << "1004" << "pw" << int(Kind::Stay) << noPost;
    QTest::newRow("assignments ended") << "1005" << "pw" << int(Kind::Stay) << noPost;
    // The post of 1009 has category 99, which has no row; such a post is left out of the list, and
    // none remains.
    QTest::newRow("post category missing") << "1009" << "pw" << int(Kind::Stay) << noPost;
}

void LoginTest::credentials()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(int, kind);
    QFETCH(QString, message);
    Rig r;
    const auto outcome = r.login.ok(user, password);
    QCOMPARE(int(outcome.kind), kind);
    // An empty message in the table stands for no box at all, not for a box with an empty text.
    QCOMPARE(r.prompt.texts(), message.isEmpty() ? QStringList() : QStringList{message});
}

void LoginTest::listsCurrentPosts()
{
    Rig r;
    const auto outcome = r.login.ok(QStringLiteral("1002"), QStringLiteral("Pw2"));
    QCOMPARE(outcome.kind, Kind::ChoosePost);
    QStringList lines;
    for (const PostChoice &p : outcome.posts)
        lines << p.line;
    // The order in which the posts arrive is not part of the check. Sorted by character code, 江
    // comes before 财.
    lines.sort();
    QCOMPARE(lines, (QStringList{QStringLiteral("江南花园管理处 收费员(兼职)"), QStringLiteral("财务部 会计(主要)")}));
}

void LoginTest::takesTrimmedPostValues()
{
    Rig r;
    // The blanks are put around the stored name, so the trimming has to happen between the
    // database and the context.
    r.t.run(QStringLiteral("UPDATE \"岗位信息new\" SET \"岗位名称\" = ' 出纳 ' WHERE \"岗位代号\" = 'CW02'"));
    const auto outcome = r.login.ok(QStringLiteral("1001"), QStringLiteral("pw"));
    // A wrong count ends the test here, before posts[0] is read from a list that may be empty.
    QCOMPARE(outcome.posts.size(), 1);
    r.login.takePost(outcome.posts[0]);
    const LoginContext &c = r.session.context();
    QCOMPARE(c.gUserNo, QStringLiteral("1001"));
    QCOMPARE(c.gUserName, QStringLiteral("陈静"));
    QCOMPARE(c.gDeptCode, QStringLiteral("0101"));
    QCOMPARE(c.gDeptName, QStringLiteral("财务部"));
    QCOMPARE(c.gPostCode, QStringLiteral("CW02"));
    QCOMPARE(c.gPostName, QStringLiteral("出纳"));
    QCOMPARE(c.gDeptCategoryCode, QStringLiteral("02"));
    QCOMPARE(c.gDeptCategoryName, QStringLiteral("职能部门"));
    QCOMPARE(c.gPostCategoryCode, QStringLiteral("02"));
    QCOMPARE(c.gPostCategoryName, QStringLiteral("专业技术岗"));
    QCOMPARE(c.gCompanyName, QStringLiteral("滨江物业总公司"));
    QCOMPARE(c.companyFullName, QStringLiteral("滨江物业总公司")); // no FullName set: the Name
}

// A typed user longer than the server's employee numbers is looked up nowhere: the
// server could not compare it (from 128 characters on), so it is no one on the embedded
// file too, even where that file holds such a number.
void LoginTest::userLongerThanAnEmployeeNumberIsNoOne()
{
    Rig r;
    // The user inserted below has a matching password and an open post, so without the length
    // check the login would reach ChoosePost.
    const QString tooLong(21, u'1');
    r.t.run(QStringLiteral("INSERT INTO \"员工档案\" (\"工号\", \"姓名\", \"帐号密码\") VALUES ('%1', '长号', 'pw');"
                           "INSERT INTO \"岗位员工new\" (\"员工代号\", \"岗位代号\", \"主要岗位\", \"入岗日期\")"
                           " VALUES ('%1', 'CW02', 1, '2019-03-01')")
                .arg(tooLong));
    const QString wrong = QStringLiteral("用户名或密码不正确,请重新输入!");
    for (const QString &user : {tooLong, QString(25000, u'1')}) {
        // Empties the record of boxes, so that the second, 25000 characters long name is judged by
        // its own message.
        r.prompt.clear();
        QCOMPARE(r.login.ok(user, QStringLiteral("pw")).kind, Kind::Stay);
        QCOMPARE(r.prompt.texts(), QStringList{wrong});
    }
}

void LoginTest::okClearsEveryLoginValue()
{
    Rig r;
    r.login.takePost(r.login.ok(QStringLiteral("1001"), QStringLiteral("pw")).posts[0]);
    // The context is full from the login before. A refused ok() must empty it too, or the previous
    // user would still count as logged in.
    r.login.ok(QStringLiteral("1001"), QStringLiteral("wrong"));
    // The cast narrows the comparison to the LoginFields part; the context's other values are not
    // looked at.
    QCOMPARE(static_cast<const LoginFields &>(r.session.context()), LoginFields());
}

void LoginTest::superUser()
{
    Rig r;
    // The settings hold the hash, while ok() below is given the plain password. Changing them
    // after the Rig is built works because Login fetches them through its callback.
    r.settings.superUser = SuperUser(QStringLiteral("zq"), SuperUser::hashPassword(QStringLiteral("abcdefghijkl2026")));
    // Logs an employee in first, so that the comparison below also shows that none of the
    // employee's values remain beside the super-user's name.
    r.login.takePost(r.login.ok(QStringLiteral("1001"), QStringLiteral("pw")).posts[0]);
    const auto outcome = r.login.ok(QStringLiteral("zq"), QStringLiteral("abcdefghijkl2026"));
    QCOMPARE(outcome.kind, Kind::SuperUser);
    LoginFields expected;
    expected.gUserNo = QStringLiteral("超级用户");
    QCOMPARE(static_cast<const LoginFields &>(r.session.context()), expected);
    QVERIFY(r.session.context().isSuperUser());
    // Without the settings there is no super-user at all.
    r.settings.superUser = SuperUser();
    // The same name and password are now looked up like an employee's, and the fixture has no such
    // employee.
    QCOMPARE(r.login.ok(QStringLiteral("zq"), QStringLiteral("abcdefghijkl2026")).kind, Kind::Stay);
}

void LoginTest::connectionFailureEndsProgram()
{
    Rig r;
    r.settings.connection = ConnectionTarget::sqlite(QStringLiteral("/no/such/folder/x.sqlite"));
    QCOMPARE(r.login.ok(QStringLiteral("1001"), QStringLiteral("pw")).kind, Kind::EndProgram);
    // Two boxes in this order: the database's own error text, then the general message with its
    // own title.
    QCOMPARE(r.prompt.shown().size(), 2);
    QVERIFY(r.prompt.shown()[0].text.startsWith(QStringLiteral("错误信息：")));
    QCOMPARE(r.prompt.shown()[1].text, QStringLiteral("数据库连接失败!"));
    QCOMPARE(r.prompt.shown()[1].title, QStringLiteral("连接提示"));
}

void LoginTest::handOver_data()
{
    QTest::addColumn<QString>("fields");
    QTest::addColumn<bool>("taken");
    QTest::newRow("current post") << "1002{}王海涛{}02{}江南花园管理处{}JN02{}收费员{}03{}物业管理处{}01{}管理岗" << true;
    // Employee and post both exist, but JN02 is held by 1002. The line's word is not enough; the
    // assignment is checked in the database.
    QTest::newRow("post not held") << "1001{}陈静{}02{}江南花园管理处{}JN02{}收费员{}03{}物业管理处{}01{}管理岗" << false;
    QTest::newRow("ended assignment") << "1005{}赵敏{}0101{}财务部{}CW03{}会计{}02{}职能部门{}02{}专业技术岗" << false;
    // As with a typed login, the leaving date counts although the assignment to JN02 is open.
    QTest::newRow("left the company") << "1004{}李建国{}02{}江南花园管理处{}JN02{}收费员{}03{}物业管理处{}01{}管理岗" << false;
    QTest::newRow("unknown employee") << "7777{}某人{}0101{}财务部{}CW02{}出纳{}02{}职能部门{}02{}专业技术岗" << false;
    QTest::newRow("nine fields") << "1001{}陈静{}0101{}财务部{}CW02{}出纳{}02{}职能部门{}02" << false;
}

void LoginTest::handOver()
{
    QFETCH(QString, fields);
    QFETCH(bool, taken);
    Rig r;
    const QString line = fields + QStringLiteral("【】Provider=SQLite;Data Source='") + r.t.path()
        + QStringLiteral("'【】交接公司");
    QCOMPARE(r.login.takeHandOver(line), taken);
    QCOMPARE(r.session.context().gUserNo, taken ? fields.section(QStringLiteral("{}"), 0, 0) : QString());
    // JN02 is written out because the one accepted row carries it; another accepted row with a
    // different post would need its own column.
    QCOMPARE(r.session.context().gPostCode, taken ? QStringLiteral("JN02") : QString());
    if (taken)
        QCOMPARE(r.session.context().gCompanyName, QStringLiteral("交接公司"));
    // A refused hand-over says nothing to the user; the caller learns of it from the return value
    // alone.
    QVERIFY(r.prompt.shown().isEmpty());
}

void LoginTest::handOverWithEmptyConnectionUsesSettings()
{
    Rig r;
    // Both trailing parts are empty. With no connection in the line, the company name comes from
    // the settings as well, unlike in the next test.
    QVERIFY(r.login.takeHandOver(
        QStringLiteral("1001{}陈静{}0101{}财务部{}CW02{}出纳{}02{}职能部门{}02{}专业技术岗【】【】")));
    QCOMPARE(r.session.context().gCompanyName, QStringLiteral("滨江物业总公司"));
}

void LoginTest::handOverNeverReadsSettings()
{
    Rig r;
    QVERIFY(r.login.takeHandOver(QStringLiteral("1001{}陈静{}0101{}财务部{}CW02{}出纳{}02{}职能部门{}02{}专业技术岗【】"
                                                "Provider=SQLite;Data Source='")
                                 + r.t.path() + QStringLiteral("'【】")));
    // A line that names its database needs nothing from the settings, so the callback must not
    // have run even once.
    QCOMPARE(r.settingsReads, 0);
    QCOMPARE(r.session.context().gCompanyName, QString()); // the line's empty company name
}

void LoginTest::failedHandOverConnectionShowsBothBoxes()
{
    Rig r;
    // The path's folder does not exist, so the connection fails. The boxes are those of a typed
    // login, but the result is a plain false, not EndProgram.
    QVERIFY(!r.login.takeHandOver(QStringLiteral("1001{}陈静{}0101{}财务部{}CW02{}出纳{}02{}职能部门{}02{}专业技术岗【】"
                                                 "Provider=SQLite;Data Source='/no/such/dir/x.sqlite'【】公司")));
    QCOMPARE(r.prompt.shown().size(), 2);
    QVERIFY(r.prompt.shown()[0].text.startsWith(QStringLiteral("错误信息：")));
    QCOMPARE(r.prompt.shown()[1].text, QStringLiteral("数据库连接失败!"));
    QVERIFY(r.session.context().gUserNo.isEmpty());
}

NORVANE_TEST_CLASS(LoginTest)
#include "LoginTest.moc"
