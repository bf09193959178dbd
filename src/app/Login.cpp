/*
 * Opens the database, checks who is logging in and fills the session's context. A hand-over goes
 * through takeHandOver, which sets the login fields itself. A typed login goes through ok(), and
 * for an employee it is complete only after takePost has written the chosen post into the context.
 * Both ways connect through openDatabase, and the connection text and company name kept from an
 * accepted hand-over decide which database a later ok() opens.
 */
#include "Login.h"

#include "AppInfo.h"
#include "ColumnSizes.h"
#include "ColumnText.h"
#include "ColumnValues.h"
#include "DbErrorBox.h"
#include "HandOver.h"
#include "Prompt.h"
#include "Session.h"

#include <QSqlQuery>

Login::Login(Session &session, SettingsSource settings)
    : session_(session), settings_(std::move(settings))
{
}

bool Login::openDatabase(const QString &connectionText, const QString &companyNameText)
{
    LoginContext &ctx = session_.context();
    ConnectionTarget target;
    // This branch does not read the settings and so leaves superUser_ as it was; ok() fetches the
    // super-user itself when a hand-over's connection is in use.
    if (!connectionText.isEmpty()) {
        ctx.gCompanyName = companyNameText;
        ctx.companyFullName = companyNameText;
        target = ConnectionTarget::fromAdoString(connectionText);
    } else {
        const AppSettings s = settings_();
        ctx.gCompanyName = s.companyName;
        ctx.gCompanyNameEng = s.companyNameEng;
        ctx.companyFullName = s.companyFullName.isEmpty() ? s.companyName : s.companyFullName;
        superUser_ = s.superUser;
        target = s.connection;
    }
    if (session_.openConnection(target))
        return true;
    session_.prompt().message(QStringLiteral("数据库连接失败!"), QStringLiteral("连接提示"),
                              Prompt::Icon::Information);
    return false;
}

bool Login::takeHandOver(const QString &line)
{
    const auto handOver = HandOver::parse(line);
    if (!handOver || !openDatabase(handOver->connectionText, handOver->companyName))
        return false;
    // A failed query counts as not confirmed and shows no message here; Application::start then
    // falls back to the login window.
    try {
        if (!handOverConfirmed(handOver->fields))
            return false;
    } catch (const DbError &) {
        return false;
    }
    // Nothing of the line is kept before this point, so after a refused hand-over ok() still
    // connects from the settings.
    session_.context().setFields(handOver->fields);
    connectionText_ = handOver->connectionText;
    companyNameText_ = handOver->companyName;
    return true;
}

bool Login::handOverConfirmed(const LoginFields &f)
{
    QSqlQuery q = session_.db().exec(
        QStringLiteral("SELECT e.\"工号\", a.\"岗位代号\" FROM \"员工档案\" e"
                       " INNER JOIN \"岗位员工new\" a ON a.\"员工代号\" = e.\"工号\""
                       " WHERE e.\"工号\" = ? AND e.\"离职日期\" IS NULL"
                       " AND a.\"岗位代号\" = ? AND a.\"离岗日期\" IS NULL"),
        {f.gUserNo, f.gPostCode});
    bool confirmed = false;
    // The values are compared again in code, so a row that only the database's own equality
    // accepts, for instance under a collation that ignores case, does not confirm the login.
    while (q.next())
        confirmed = confirmed || (unpadded(q.value(0)) == f.gUserNo && unpadded(q.value(1)) == f.gPostCode);
    return confirmed;
}

Login::Outcome Login::ok(const QString &user, const QString &password)
{
    Prompt &prompt = session_.prompt();
    if (user.isEmpty()) {
        prompt.message(QStringLiteral("用户名不能为空!"), AppInfo::title(), Prompt::Icon::Information);
        return {};
    }
    if (password.isEmpty()) {
        prompt.message(QStringLiteral("密码不能为空!"), AppInfo::title(), Prompt::Icon::Information);
        return {};
    }
    LoginContext &ctx = session_.context();
    // The former login is cleared before connecting, so an attempt that fails from here on does
    // not leave the previous employee in the context. The two checks for empty input above return
    // before this and change nothing.
    ctx.clearLogin();
    if (!openDatabase(connectionText_, companyNameText_))
        return {Outcome::Kind::EndProgram, {}};
    // The database is the hand-over's, the super-user still the site's.
    if (!connectionText_.isEmpty())
        superUser_ = settings_().superUser;
    // Tested before the employee query, so the super-user needs no employee record or post; only
    // the user number is set.
    if (superUser_.matches(user, password)) {
        ctx.gUserNo = LoginContext::superUserNo();
        return {Outcome::Kind::SuperUser, {}};
    }
    // A failed query shows its error and lets the user try again, unlike a failed connection,
    // which ends the program.
    try {
        if (!credentialsMatch(user, password)) {
            prompt.message(QStringLiteral("用户名或密码不正确,请重新输入!"), AppInfo::title(),
                           Prompt::Icon::Information);
            return {};
        }
        QList<PostChoice> posts = currentPosts(user);
        if (posts.isEmpty()) {
            prompt.message(QStringLiteral("对不起，您没有岗位，请选择系统管理员"), AppInfo::title(),
                           Prompt::Icon::None);
            return {};
        }
        return {Outcome::Kind::ChoosePost, posts};
    } catch (const DbError &e) {
        showDbError(prompt, e);
        return {};
    }
}

bool Login::credentialsMatch(const QString &user, const QString &password)
{
    // A false here ends the check without a query, and ok() shows the same message as for a wrong
    // password.
    if (!ColumnSizes::canMatch(QStringLiteral("员工档案"), QStringLiteral("工号"), user))
        return false;
    QSqlQuery q = session_.db().exec(
        QStringLiteral("SELECT \"工号\", \"帐号密码\" FROM \"员工档案\" WHERE \"工号\" = ?"), {user});
    // Only the password loses its outer spaces: " 12 " is compared as "12", while the user number
    // must match as typed.
    const QString typed = password.trimmed();
    bool match = false;
    while (q.next())
        match = match || (unpadded(q.value(0)) == user && unpadded(q.value(1)) == typed);
    return match;
}

QList<PostChoice> Login::currentPosts(const QString &user)
{
    // All joins are inner, so an assignment whose post, department or either category has no
    // matching record gives no row and is not offered. With no rows at all, ok() reports that the
    // user has no post.
    QSqlQuery q = session_.db().exec(
        QStringLiteral(
            "SELECT e.\"姓名\", dc.\"部门类别代号\", dc.\"部门类别名称\", pc.\"岗位类别编号\", pc.\"岗位类别名称\","
            " d.\"职能部门编号\", d.\"职能部门名称\", p.\"岗位代号\", p.\"岗位名称\", a.\"主要岗位\""
            " FROM \"岗位员工new\" a"
            " INNER JOIN \"岗位信息new\" p ON a.\"岗位代号\" = p.\"岗位代号\""
            " INNER JOIN \"职能部门new\" d ON p.\"职能部门代号\" = d.\"职能部门编号\""
            " INNER JOIN \"岗位类别\" pc ON p.\"岗位类别代号\" = pc.\"岗位类别编号\""
            " INNER JOIN \"职能部门类别\" dc ON d.\"职能部门类别代号\" = dc.\"部门类别代号\""
            " INNER JOIN \"员工档案\" e ON a.\"员工代号\" = e.\"工号\""
            " WHERE a.\"员工代号\" = ? AND a.\"离岗日期\" IS NULL AND e.\"离职日期\" IS NULL"),
        {user});
    QList<PostChoice> posts;
    while (q.next()) {
        PostChoice c;
        LoginFields &r = c.record;
        r.gUserNo = user;
        // Reads the current row by column name, so the order of the SELECT list does not matter
        // here.
        auto text = [&q](const QString &column) { return columnValue(q, column).toString(); };
        r.gUserName = text(QStringLiteral("姓名"));
        r.gDeptCategoryCode = text(QStringLiteral("部门类别代号"));
        r.gDeptCategoryName = text(QStringLiteral("部门类别名称"));
        r.gPostCategoryCode = text(QStringLiteral("岗位类别编号"));
        r.gPostCategoryName = text(QStringLiteral("岗位类别名称"));
        r.gDeptCode = text(QStringLiteral("职能部门编号"));
        r.gDeptName = text(QStringLiteral("职能部门名称"));
        r.gPostCode = text(QStringLiteral("岗位代号"));
        r.gPostName = text(QStringLiteral("岗位名称"));
        const bool mainPost = columnValue(q, QStringLiteral("主要岗位")).toBool();
        const QString kind = mainPost ? QStringLiteral("主要") : QStringLiteral("兼职");
        // A main post reads like "财务部 会计(主要)", any other like "财务部 会计(兼职)".
        c.line = r.gDeptName + u' ' + r.gPostName + u'(' + kind + u')';
        posts << c;
    }
    return posts;
}

void Login::takePost(const PostChoice &choice)
{
    // The list shows the values as read from the database; they are trimmed only on the way into
    // the context.
    session_.context().setFields(choice.record.trimmed());
}
