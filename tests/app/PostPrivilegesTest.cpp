/*
 * Checks which menu entries a post may use, by loading its grants from a database and applying
 * them to the application's menu. The table-driven and failure cases build their database from one
 * SQL fixture, where a post leads to groups and a group to menu names; the last case reads the
 * demo database instead. Both ways call load and then apply, and match the resulting flags to
 * MenuTree::entries() by position, so the two lists must keep the same order.
 */
#include "DemoDatabase.h"
#include "PostPrivileges.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Four groups: G1 grants the receipt menu and two items; G2 lists 收入凭证审核 disabled,
// G3 lists it enabled; G4 is not granted to anyone.
const char *const Fixture = R"sql(
INSERT INTO "GroupPrivilege" ("GroupID", "FormName", "Popedom") VALUES
    ('G1', '票据管理', 1), ('G1', '票据入库', 1), ('G1', '票据领用', 1),
    ('G2', '收入凭证审核', 0), ('G2', '财务处理C', 1),
    ('G3', '收入凭证审核', 1),
    ('G4', '设置', 1), ('G4', '税控机设置', 1),
    ('G5', '票据入库', 1),
    ('G6', '票据核销', 1),
    ('G7', '票据入库 ', 1), ('G7', '票据LINGYONG', 1), ('G7', '没有这个菜单', 1),
    ('G8', '注销', 0);
INSERT INTO "岗位权限设置" ("组代号", "岗位代号", "授权") VALUES
    ('G1', 'P1', 1), ('G2', 'P2', 1), ('G3', 'P2', 1), ('G4', 'P3', 0),
    ('G5', 'P4', 1), ('G6', 'p5', 1), ('G7', 'P7', 1), ('G8', 'P8', 1);
)sql";

// std::get throws if load returned a Failure, so call this only for posts whose flags can be read.
// Separators are left out, as they are in the expected lists.
QStringList enabledNames(const QString &post, TestDatabase &t)
{
    const auto loaded = PostPrivileges::load(t.db(), post);
    const auto grants = std::get<QList<PostPrivileges::Grant>>(loaded);
    const QList<bool> on = PostPrivileges::apply(MenuTree::entries(), grants);
    QStringList names;
    for (qsizetype i = 0; i < on.size(); ++i)
        if (on[i] && !MenuTree::entries()[i].isSeparator())
            names << MenuTree::entries()[i].name;
    return names;
}

// Expected enabled for each post in the data table, even one without rows. The order here is free,
// because names are compared in menu order.
const QStringList Always = {QStringLiteral("退出系统"), QStringLiteral("退出"), QStringLiteral("注销"),
                            QStringLiteral("关于"), QStringLiteral("关于软件"), QStringLiteral("联系我们")};

} // namespace

class PostPrivilegesTest : public QObject {
    Q_OBJECT
private slots:
    void enablesGrantedItems_data();
    void enablesGrantedItems();
    void unreadableFlagFails();
    void demoPostsSeeTheirFunctions();
};

void PostPrivilegesTest::enablesGrantedItems_data()
{
    QTest::addColumn<QString>("post");
    QTest::addColumn<QStringList>("extra"); // enabled beyond the never-disabled items
    QTest::newRow("granted group") << "P1" << QStringList{"票据管理", "票据入库", "票据领用"};
    // P2 is in G2, which has 收入凭证审核 at 0, and in G3, which has it at 1; the 1 prevails whichever
    // group is read first.
    QTest::newRow("enabling row wins") << "P2" << QStringList{"财务处理C", "收入凭证审核"};
    // P3 is tied only to G4, with 授权 0, so G4's enabled rows must not count.
    QTest::newRow("group not granted") << "P3" << QStringList{};
    QTest::newRow("item without its top menu") << "P4" << QStringList{"票据入库"};
    // The fixture holds 'p5', so this row shows that post codes are matched by case.
    QTest::newRow("post code in other case") << "P5" << QStringList{};
    // G7 has a name with a trailing blank, one with Latin letters and one that is no menu entry;
    // they must enable nothing and must not make the load fail.
    QTest::newRow("names differing in blanks or case") << "P7" << QStringList{};
    QTest::newRow("no rows at all") << "P9" << QStringList{};
    QTest::newRow("empty post") << "" << QStringList{};
}

void PostPrivilegesTest::enablesGrantedItems()
{
    QFETCH(QString, post);
    QFETCH(QStringList, extra);
    TestDatabase t(QString::fromUtf8(Fixture));
    QStringList expected;
    // Walking the menu gives the expected names the same order as enabledNames, which the list
    // comparison needs.
    for (const MenuEntry &e : MenuTree::entries())
        if (!e.isSeparator() && (Always.contains(e.name) || extra.contains(e.name)))
            expected << e.name;
    QCOMPARE(enabledNames(post, t), expected);
    QCOMPARE(enabledNames(post, t), expected); // the same when run again
}

void PostPrivilegesTest::unreadableFlagFails()
{
    TestDatabase t(QString::fromUtf8(Fixture));
    // P2 reaches this NULL through G3. One unreadable flag must fail the whole load, although G2's
    // rows are still good.
    t.run(QStringLiteral("UPDATE \"GroupPrivilege\" SET \"Popedom\" = NULL WHERE \"GroupID\" = 'G3'"));
    const auto loaded = PostPrivileges::load(t.db(), QStringLiteral("P2"));
    const auto *failure = std::get_if<PostPrivileges::Failure>(&loaded);
    QVERIFY(failure);
    QCOMPARE(failure->text(), QStringLiteral("错误号：94\n错误描述：无效使用 Null"));
    // A grant may also disable a never-disabled item.
    QVERIFY(!enabledNames(QStringLiteral("P8"), t).contains(QStringLiteral("注销")));
}

void PostPrivilegesTest::demoPostsSeeTheirFunctions()
{
    // Declared before the database so that it is destroyed after it, once the file is no longer in
    // use.
    QTemporaryDir dir;
    Database db(ConnectionTarget::sqlite(DemoDatabase::ensure(dir.path())));
    QVERIFY(db.open());
    auto granted = [&db](const char *post) {
        const auto grants = std::get<QList<PostPrivileges::Grant>>(PostPrivileges::load(db, QString::fromUtf8(post)));
        const QList<bool> on = PostPrivileges::apply(MenuTree::entries(), grants);
        QStringList tops;
        int items = 0;
        for (qsizetype i = 0; i < on.size(); ++i) {
            const MenuEntry &e = MenuTree::entries()[i];
            // Entries that are on without a grant would blur the result, so only what the grants
            // add is collected.
            if (!on[i] || MenuTree::isNeverDisabled(e))
                continue;
            if (e.kind == MenuEntry::Kind::TopMenu)
                tops << e.name;
            else
                ++items;
        }
        return std::pair(tops, items);
    };
    // Each pair holds the enabled top menus in menu order and the number of other enabled entries,
    // so a change to the demo grants or the menu can change these figures.
    QCOMPARE(granted("CW02"), std::pair(QStringList{"财务处理C", "统计报表CW"}, 8));          // cashier
    QCOMPARE(granted("CW04"), std::pair(QStringList{"票据管理", "统计报表CW", "设置"}, 11)); // receipt clerk
    QCOMPARE(granted("CW01"), std::pair(QStringList{"票据管理", "财务处理C", "统计报表CW", "设置"}, 19));
    QCOMPARE(granted("BG01"), std::pair(QStringList{}, 0));
    QCOMPARE(granted("JN02"), std::pair(QStringList{}, 0));
}

NORVANE_TEST_CLASS(PostPrivilegesTest)
#include "PostPrivilegesTest.moc"
