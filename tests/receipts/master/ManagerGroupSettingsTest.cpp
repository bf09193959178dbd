/*
 * Tests the settings of the groups that manage receipts: the groups themselves, their members, and
 * the two grids of departments and receipt types. Each database test loads the fixture into a
 * fresh database, calls ManagerGroupSettings and checks its results or the stored rows. Refused
 * actions are turned into their message by refusalOf, so that the exact wording can be compared.
 * Deleting a group and saving a grid take several statements, and those are also run with each
 * statement failing, to show that nothing is left half done.
 */
#include "FailingStatements.h"
#include "ManagerGroupSettings.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QSqlQuery>
#include <QTest>

#include <functional>

namespace {

// Finance (0101) with posts CW04 (held by 1002) and CW09 (no holder, ended); group 1
// with member CW04, an ended member and a member whose post no longer exists; its
// departments 0101 and a vanished 77; its types FP01 and custom Z1.
const char *const Fixture = R"sql(
INSERT INTO "职能部门new" ("职能部门编号", "职能部门名称") VALUES ('0101', '财务部'), ('02', '管理处');
INSERT INTO "员工档案" ("工号", "姓名") VALUES ('1002', '王海涛');
INSERT INTO "岗位信息new" ("岗位代号", "岗位名称", "职能部门代号", "工号", "终止日期") VALUES
    ('CW04', '票据管理员', '0101', '1002', NULL), ('CW09', '旧岗位', '0101', NULL, '2020-01-01');
INSERT INTO "票据管理人组" ("管理人ID", "名称") VALUES (1, '一组'), (2, '二组');
INSERT INTO "票据管理人员" ("ID", "管理人ID", "部门", "岗位", "姓名", "结束日期", "入库", "领用", "核销", "凭证审核") VALUES
    (10, 1, '0101 财务部', 'CW04', '王海涛', NULL, 1, 0, 1, 0),
    (11, 1, '0101 财务部', 'CW09', NULL, '2024-01-01', 1, 1, 1, 1),
    (12, 1, '0101 财务部', 'GONE', NULL, NULL, 1, 1, 1, 1);
INSERT INTO "票据管理人管理部门" ("ID", "管理人ID", "部门") VALUES (20, 1, '0101'), (21, 1, '77');
INSERT INTO "票据类型" ("票据类型代号", "票据类型", "定额") VALUES ('FP01', '普通发票', 0), ('DE10', '定额发票', 1);
INSERT INTO "票据自定义格式" ("编号字", "格式名称", "份数", "票据管理") VALUES ('Z1', '押金收据', 50, 1);
INSERT INTO "票据管理人票据类型" ("ID", "管理人ID", "票据类型代号") VALUES (30, 1, 'FP01'), (31, 1, 'Z1');
)sql";

using Grid = ManagerGroupSettings::Grid;

// The message of the refused action, empty when it went through.
QString refusalOf(const std::function<void()> &action)
{
    // Only Refused is turned into text. Any other exception, such as a database error, passes
    // through and fails the test instead of looking like a refusal.
    try {
        action();
    } catch (const Refused &refused) {
        return refused.message();
    }
    return QString();
}
using Row = ManagerGroupSettings::GridRow;
using Post = ManagerGroupSettings::Post;
using Pick = ManagerGroupSettings::Pick;

// Each row as "code|text".
QStringList texts(const QList<Row> &rows)
{
    QStringList out;
    for (const Row &r : rows)
        out << r.code + u'|' + r.text;
    return out;
}

} // namespace

class ManagerGroupSettingsTest : public QObject {
    Q_OBJECT
private slots:
    void formatsPostAndListLines_data();
    void formatsPostAndListLines();
    void groupNamesAreUnique();
    void groupNamesFitTheirColumn();
    void namesCompareAsOnTheServer_data();
    void namesCompareAsOnTheServer();
    void secondClientCannotTakeTheSameName();
    void deletingGroupTakesItsRowsAlong();
    void groupOwningBooksIsNotDeleted();
    void listsActiveMembersOfExistingPosts();
    void addsChangesAndDeletesMembers();
    void validatesMemberEditor();
    void gridsNameTheirRows();
    void gridSaveUpdatesAndInserts();
    void failingGridSaveChangesNothing();
};

void ManagerGroupSettingsTest::formatsPostAndListLines_data()
{
    QTest::addColumn<QString>("departmentName");
    QTest::addColumn<QString>("postName");
    QTest::addColumn<QString>("holder");
    QTest::addColumn<QString>("postText");
    QTest::addColumn<QString>("listLine");
    // The post text starts with the post's code, while the list line has the department name in
    // its place; both end with the holder in brackets.
    QTest::newRow("with holder") << "财务部" << "票据管理员" << "王海涛" << "CW04 票据管理员[王海涛]"
                                 << "财务部 票据管理员[王海涛]";
    // A post without a holder keeps its empty brackets.
    QTest::newRow("no holder") << "财务部" << "收费员" << "" << "CW04 收费员[]" << "财务部 收费员[]";
    // Names are shown whole: the parts are typed values, not texts cut at a blank.
    QTest::newRow("blanks in names") << "江南 花园" << "票据 管理员" << "王 海涛" << "CW04 票据 管理员[王 海涛]"
                                     << "江南 花园 票据 管理员[王 海涛]";
}

void ManagerGroupSettingsTest::formatsPostAndListLines()
{
    QFETCH(QString, departmentName);
    QFETCH(QString, postName);
    QFETCH(QString, holder);
    const Post post{QStringLiteral("CW04"), postName, holder};
    const ManagerGroupSettings::Department department{QStringLiteral("0101"), departmentName};
    QTEST(ManagerGroupSettings::postText(post), "postText");
    QTEST(ManagerGroupSettings::listText(department, post), "listLine");
}

void ManagerGroupSettingsTest::groupNamesAreUnique()
{
    TestDatabase t(QString::fromUtf8(Fixture));
    ManagerGroupSettings s(t.db());
    // The names the caller already shows. They are checked in addition to the stored ones, which
    // later tests exercise by passing an empty list.
    const QStringList listed = {QStringLiteral("一组"), QStringLiteral("二组")};
    QCOMPARE(refusalOf([&] { s.addGroup(QString(), listed); }), QStringLiteral("请输入组名称"));
    QCOMPARE(refusalOf([&] { s.addGroup(QStringLiteral("二组"), listed); }),
             QStringLiteral("二组 组名称已经存在，请重新输入新的名称"));
    const int id = s.addGroup(QStringLiteral("三组"), listed).id;
    // The fixture uses 1 and 2, so a new group must get a higher number.
    QVERIFY(id > 2);
    // Its own name is listed, so an unchanged rename is refused.
    QCOMPARE(refusalOf([&] { s.renameGroup(1, QStringLiteral("一组"), listed); }),
             QStringLiteral("一组 组名称已经存在，请重新输入新的名称"));
    QVERIFY(refusalOf([&] { s.renameGroup(1, QStringLiteral("财务组"), listed); }).isEmpty());
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT \"名称\" FROM \"票据管理人组\" WHERE \"管理人ID\" = 1")).toString(),
             QStringLiteral("财务组"));
}

void ManagerGroupSettingsTest::groupNamesFitTheirColumn()
{
    TestDatabase t(QString::fromUtf8(Fixture));
    ManagerGroupSettings s(t.db());
    // One character above the limit of 50.
    const QString over = QStringLiteral("组").repeated(51);
    const QString message = QStringLiteral("组名称不能超过50个字符（现有51个）");
    QCOMPARE(refusalOf([&] { s.addGroup(over, {}); }), message);
    // Renaming has the same limit and the same message as adding.
    QCOMPARE(refusalOf([&] { s.renameGroup(1, over, {}); }), message);
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT \"名称\" FROM \"票据管理人组\" WHERE \"管理人ID\" = 1")).toString(),
             QStringLiteral("一组"));
    // Trailing blanks are not stored, so they do not count.
    QVERIFY(refusalOf([&] { s.addGroup(over.left(50) + QStringLiteral("  "), {}); }).isEmpty());
    // The two groups of the fixture and the one just added; the refused name left no row.
    QCOMPARE(t.count(QStringLiteral("票据管理人组")), 3);
}

void ManagerGroupSettingsTest::namesCompareAsOnTheServer_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("stored");
    // With no listed names, only the comparison with the stored ones can refuse.
    const QStringList none;
    const QString taken = QStringLiteral("PadTest 组名称已经存在，请重新输入新的名称");
    QTest::newRow("trailing blank, stored") << "PadTest " << none << taken << "";
    // The refusal quotes the name as typed, in its own case, and not as stored.
    QTest::newRow("case, stored") << "padtest" << none << "padtest 组名称已经存在，请重新输入新的名称" << "";
    QTest::newRow("case, listed") << "PADTEST" << QStringList{QStringLiteral("PadTest")}
                                  << "PADTEST 组名称已经存在，请重新输入新的名称" << "";
    // 一组 with two trailing blanks is refused as 一组: the blanks are dropped before the comparison
    // and also from the message.
    QTest::newRow("trailing blank, listed") << "一组  " << QStringList{QStringLiteral("一组")}
                                            << "一组 组名称已经存在，请重新输入新的名称" << "";
    QTest::newRow("new name loses its trailing blanks") << "三组  " << none << "" << "三组";
    // A leading blank cannot be seen in any list: it is dropped as well.
    QTest::newRow("new name loses its leading blanks") << "  三组" << none << "" << "三组";
    QTest::newRow("leading blank, stored") << " PadTest" << none << taken << "";
    QTest::newRow("leading blank, listed") << " 一组" << QStringList{QStringLiteral("一组")}
                                           << "一组 组名称已经存在，请重新输入新的名称" << "";
}

// "PadTest" and "padtest " are one name to SQL Server: on the embedded file too.
void ManagerGroupSettingsTest::namesCompareAsOnTheServer()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, listed);
    QFETCH(QString, refusal);
    QFETCH(QString, stored);
    // PadTest becomes the third group, next to the two of the fixture.
    TestDatabase t(QString::fromUtf8(Fixture) + QStringLiteral(";INSERT INTO \"票据管理人组\" (\"名称\") VALUES ('PadTest')"));
    ManagerGroupSettings s(t.db());
    ManagerGroupSettings::Group group;
    // The add must run before the rename. When the name is free, the add stores it, and the rename
    // of group 2 then meets it as taken; when it is not, both are refused alike.
    const QString addRefusal = refusalOf([&] { group = s.addGroup(typed, listed); });
    const QString renamed = refusalOf([&] { s.renameGroup(2, typed, listed); });
    QCOMPARE(addRefusal, refusal);
    if (!refusal.isEmpty()) {
        QCOMPARE(renamed, refusal);
        // Still the two groups of the fixture and PadTest, so the refused add stored nothing.
        QCOMPARE(t.count(QStringLiteral("票据管理人组")), 3);
        return;
    }
    // The returned group carries the name as stored, without the blanks that were typed.
    QCOMPARE(group.name, stored);
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT \"名称\" FROM \"票据管理人组\" WHERE \"管理人ID\" = ?"), {group.id}).toString(),
             stored);
    // Renaming another group to the name just added is refused; its own group may
    // take it again, written without the blanks.
    QCOMPARE(renamed, stored + QStringLiteral(" 组名称已经存在，请重新输入新的名称"));
    // A group's own stored name does not count as taken. The list is empty here because a listed
    // name is refused even for its own group, as in groupNamesAreUnique.
    QVERIFY(refusalOf([&] { s.renameGroup(group.id, typed, {}); }).isEmpty());
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT \"名称\" FROM \"票据管理人组\" WHERE \"管理人ID\" = ?"), {group.id}).toString(),
             stored);
}

void ManagerGroupSettingsTest::secondClientCannotTakeTheSameName()
{
    TestDatabase t(QString::fromUtf8(Fixture));
    // A second connection to the same database, standing for another workstation.
    auto other = t.secondClient();
    ManagerGroupSettings mine(t.db()), theirs(*other);
    // Both windows listed the same groups; the other client adds 三组 first.
    QVERIFY(refusalOf([&] { theirs.addGroup(QStringLiteral("三组"), {}); }).isEmpty());
    // The list passed in does not know about 三组, so the refusal has to come from a look at the
    // stored names.
    QCOMPARE(refusalOf([&] { mine.addGroup(QStringLiteral("三组"), {}); }), QStringLiteral("三组 组名称已经存在，请重新输入新的名称"));
    QCOMPARE(refusalOf([&] { mine.renameGroup(2, QStringLiteral("三组"), {}); }),
             QStringLiteral("三组 组名称已经存在，请重新输入新的名称"));
    // A name that slips in between the check and the insert is caught by the index.
    t.db().exec(QStringLiteral("CREATE TRIGGER \"抢先\" BEFORE INSERT ON \"票据管理人组\" WHEN NEW.\"名称\" = '四组'"
                         " BEGIN INSERT INTO \"票据管理人组\" (\"名称\") VALUES ('四组'); END"));
    // The trigger stores 四组 just before the insert does, so the check finds the name free and the
    // insert then breaks the unique index. That database error must reach the user as the ordinary
    // refusal.
    QCOMPARE(refusalOf([&] { mine.addGroup(QStringLiteral("四组"), {}); }),
             QStringLiteral("四组 组名称已经存在，请重新输入新的名称"));
    // The two groups of the fixture and 三组. The row written by the trigger is undone together with
    // the insert that fired it.
    QCOMPARE(t.count(QStringLiteral("票据管理人组")), 3); // nothing of the failed insert stays
}

void ManagerGroupSettingsTest::deletingGroupTakesItsRowsAlong()
{
    TestDatabase t(QString::fromUtf8(Fixture));
    ManagerGroupSettings s(t.db());
    // After each failed attempt the members and groups must be complete again. The run in which
    // nothing fails then deletes the group, and the counts below look at its result.
    const int statements = forEachFailingStatement(
        t.db(), [&] { s.deleteGroup(1); },
        [&] {
            QCOMPARE(t.count(QStringLiteral("票据管理人员")), 3);
            QCOMPARE(t.count(QStringLiteral("票据管理人组")), 2);
        });
    // The test for books, then the four deletions.
    QCOMPARE(statements, 5);
    // Group 2 is left. The other three tables end up empty because all their rows in the fixture
    // belong to group 1.
    QCOMPARE(t.count(QStringLiteral("票据管理人组")), 1);
    QCOMPARE(t.count(QStringLiteral("票据管理人员")), 0);
    QCOMPARE(t.count(QStringLiteral("票据管理人管理部门")), 0);
    QCOMPARE(t.count(QStringLiteral("票据管理人票据类型")), 0);
}

void ManagerGroupSettingsTest::groupOwningBooksIsNotDeleted()
{
    TestDatabase t(QString::fromUtf8(Fixture));
    // Another workstation stocks in a book for group 1.
    t.secondClient()->exec(QStringLiteral(
        "INSERT INTO \"票据入库单\" (\"入库单编号\", \"管理人ID\", \"票据类型编号\", \"起始编号\", \"终止编号\","
        " \"入库时间\", \"状态\") VALUES ('2026-00000001', 1, 'FP01', '1', '50', '2026-01-05', '在库')"));
    ManagerGroupSettings s(t.db());
    // The book was stocked in through the other connection, so the refusal rests on the stored
    // data and not on anything this object had read before.
    QCOMPARE(refusalOf([&] { s.deleteGroup(1); }), QStringLiteral("该管理组已有票据本，不能删除"));
    // The refusal comes before any deletion: the group, its members, its departments and its
    // receipt types all keep their fixture counts.
    QCOMPARE(t.count(QStringLiteral("票据管理人组")), 2);
    QCOMPARE(t.count(QStringLiteral("票据管理人员")), 3);
    QCOMPARE(t.count(QStringLiteral("票据管理人管理部门")), 2);
    QCOMPARE(t.count(QStringLiteral("票据管理人票据类型")), 2);
    // A group without books goes.
    QCOMPARE(refusalOf([&] { s.deleteGroup(2); }), QString());
    QCOMPARE(t.count(QStringLiteral("票据管理人组")), 1);
}

void ManagerGroupSettingsTest::listsActiveMembersOfExistingPosts()
{
    TestDatabase t(QString::fromUtf8(Fixture));
    ManagerGroupSettings s(t.db());
    const auto members = s.members(1);
    // Of the three stored members only 10 is listed: 11 has an end date and the post of 12 does
    // not exist.
    QCOMPARE(members.size(), 1);
    QCOMPARE(members[0].id, 10);
    QCOMPARE(members[0].department, (ManagerGroupSettings::Department{"0101", "财务部"}));
    QCOMPARE(members[0].post, (Post{"CW04", "票据管理员", "王海涛"}));
    QCOMPARE(ManagerGroupSettings::listText(members[0].department, members[0].post), QStringLiteral("财务部 票据管理员[王海涛]"));
    // The rights stand in the order 入库, 领用, 核销, 凭证审核, stored for member 10 as 1, 0, 1, 0. A
    // swapped pair would still compile, as all four are plain flags.
    QCOMPARE(members[0].rights, (ManagerGroupSettings::Rights{true, false, true, false}));
    // Every post of the department, ended ones included; no holder is an empty name.
    QCOMPARE(s.postsOfDepartment(QStringLiteral("0101")),
             (QList<Post>{{"CW04", "票据管理员", "王海涛"}, {"CW09", "旧岗位", ""}}));
}

void ManagerGroupSettingsTest::addsChangesAndDeletesMembers()
{
    TestDatabase t(QString::fromUtf8(Fixture));
    ManagerGroupSettings s(t.db());
    // The post has ended and has no holder, and is accepted all the same.
    const int id = s.addMember(2, {QStringLiteral("0101"), QStringLiteral("财务部")}, Post{"CW09", "旧岗位", ""},
                               {false, true, false, true});
    QSqlQuery q = t.db().exec(QStringLiteral("SELECT \"管理人ID\", \"部门\", \"岗位\", \"姓名\", \"入库\", \"领用\", \"核销\","
                                             " \"凭证审核\", \"开始日期\", \"结束日期\" FROM \"票据管理人员\" WHERE \"ID\" = ?"),
                              {id});
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 2);
    // Code and name are stored together in one text, while the post is stored by its code alone.
    QCOMPARE(q.value(1).toString(), QStringLiteral("0101 财务部"));
    QCOMPARE(q.value(2).toString(), QStringLiteral("CW09"));
    QVERIFY(q.value(3).isNull()); // no holder: Null
    QCOMPARE((QList<int>{q.value(4).toInt(), q.value(5).toInt(), q.value(6).toInt(), q.value(7).toInt()}),
             (QList<int>{0, 1, 0, 1}));
    // Adding a member sets neither a start nor an end date.
    QVERIFY(q.value(8).isNull() && q.value(9).isNull());

    // Takes no department, so an edit can change only the post, the holder's name and the rights.
    s.saveMember(id, Post{"CW04", "票据管理员", "王海涛"}, {true, true, true, true});
    const auto changed = s.member(id);
    QVERIFY(changed);
    QCOMPARE(changed->post, (Post{"CW04", "票据管理员", "王海涛"}));
    // The holder's name is stored with the member. It was Null before, so the save has to write it
    // along with the new post.
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT \"姓名\" FROM \"票据管理人员\" WHERE \"ID\" = ?"), {id}).toString(),
             QStringLiteral("王海涛"));
    QCOMPARE(changed->department, (ManagerGroupSettings::Department{"0101", "财务部"})); // department never changes
    QCOMPARE(changed->rights, (ManagerGroupSettings::Rights{true, true, true, true}));

    s.deleteMember(id);
    // For a member that is gone, member() gives an empty optional and does not throw.
    QVERIFY(!s.member(id));
    QCOMPARE(t.count(QStringLiteral("票据管理人管理部门")), 2); // the group's other rows stay
}

void ManagerGroupSettingsTest::validatesMemberEditor()
{
    const ManagerGroupSettings::Department finance{QStringLiteral("0101"), QStringLiteral("财务部")};
    // With both missing the department is asked for first. value_or turns an unexpected acceptance
    // into an empty message, so the comparison fails without reading an empty optional.
    QCOMPARE(ManagerGroupSettings::checkMember(std::nullopt, std::nullopt).value_or(Refusal{}).message,
             QStringLiteral("请确定票据管理人所在部门"));
    QCOMPARE(ManagerGroupSettings::checkMember(finance, std::nullopt).value_or(Refusal{}).message,
             QStringLiteral("请确定票据管理人的岗位"));
    // A post without a holder is enough for a valid member.
    QVERIFY(!ManagerGroupSettings::checkMember(finance, Post{"CW04", "x", ""}));
}

void ManagerGroupSettingsTest::gridsNameTheirRows()
{
    TestDatabase t(QString::fromUtf8(Fixture));
    ManagerGroupSettings s(t.db());
    QCOMPARE(texts(s.gridRows(Grid::Departments, 1)), QStringList{"0101|0101 财务部"}); // 77 names no department
    // Z1 has no row in 票据类型; its name comes from the custom formats, in the same form as that of
    // an ordinary type.
    QCOMPARE(texts(s.gridRows(Grid::ReceiptTypes, 1)), (QStringList{"FP01|FP01 普通发票", "Z1|Z1 押金收据"}));
    // The ordinary types come first and the custom formats after them. DE10 carries the mark [定额]
    // because its 定额 is 1.
    QCOMPARE(s.receiptTypeChoices(),
             (QList<Pick>{{"FP01", "FP01 普通发票"}, {"DE10", "DE10 定额发票[定额]"}, {"Z1", "Z1 押金收据"}}));
    QCOMPARE(ManagerGroupSettings::departmentPick({QStringLiteral("02"), QStringLiteral("管理处")}),
             (Pick{"02", "02 管理处"}));
}

void ManagerGroupSettingsTest::gridSaveUpdatesAndInserts()
{
    TestDatabase t(QString::fromUtf8(Fixture));
    ManagerGroupSettings s(t.db());
    // A row without a code is a blank grid line. With nothing else to save, the result is false.
    QVERIFY(!s.saveGrid(Grid::Departments, 1, {Row{std::nullopt, QString(), QString()}}));
    // The row with an id is updated, so 20 changes from 0101 to 02, and the rows without an id are
    // inserted. The blank line between them is skipped, and the repeated 0101 is not merged: it is
    // stored twice.
    QVERIFY(s.saveGrid(Grid::Departments, 1,
                       {Row{20, "02", "02 管理处"}, Row{std::nullopt, "0101", "0101 财务部"},
                        Row{std::nullopt, QString(), QString()}, Row{std::nullopt, "0101", "0101 财务部"}}));
    QCOMPARE(texts(s.gridRows(Grid::Departments, 1)),
             (QStringList{"02|02 管理处", "0101|0101 财务部", "0101|0101 财务部"}));
    // The code is written as given, whatever the row's text.
    QVERIFY(s.saveGrid(Grid::ReceiptTypes, 2, {Row{std::nullopt, "DE10", "DE10 定额发票[定额]"}}));
    // Only the code is stored, and the text is built anew on reading. The mark [定额] passed in
    // above is therefore gone: it belongs to the choices, not to the grid rows.
    QCOMPARE(texts(s.gridRows(Grid::ReceiptTypes, 2)), QStringList{"DE10|DE10 定额发票"});
    // Deletes by the row's own id, here FP01 of group 1, and not by group or code.
    s.deleteGridRow(Grid::ReceiptTypes, 30);
    QCOMPARE(texts(s.gridRows(Grid::ReceiptTypes, 1)), QStringList{"Z1|Z1 押金收据"});
}

void ManagerGroupSettingsTest::failingGridSaveChangesNothing()
{
    // One update and two inserts, so that a failure can fall before, between and after changes
    // already made.
    const QList<Row> rows = {Row{20, "02", "02 管理处"}, Row{std::nullopt, "0101", "0101 财务部"},
                             Row{std::nullopt, "02", "02 管理处"}};
    TestDatabase t(QString::fromUtf8(Fixture));
    ManagerGroupSettings s(t.db());
    const int statements = forEachFailingStatement(
        t.db(), [&] { (void)s.saveGrid(Grid::Departments, 1, rows); },
        [&] {
            QCOMPARE(texts(s.gridRows(Grid::Departments, 1)), QStringList{"0101|0101 财务部"});
            // The row for 77 never shows among the grid rows, so the count is needed to see that
            // both stored rows are still there.
            QCOMPARE(t.count(QStringLiteral("票据管理人管理部门")), 2);
        });
    // One statement for each row given.
    QCOMPARE(statements, 3);
}

NORVANE_TEST_CLASS_ON_BOTH_PATHS(ManagerGroupSettingsTest)
#include "ManagerGroupSettingsTest.moc"
