/*
 * Defines the menu bar as one flat, ordered table that the main window and the privilege code both
 * walk by index. Small helpers fill in the fields for each kind of entry, and the table is built
 * once, on the first call. A name serves as lookup key, privilege key and window registry key at
 * once, so changing one means changing it in all those places.
 */
#include "MenuTree.h"

#include <QSet>

namespace MenuTree {

namespace {

// Without a caption the name is shown, so most table rows give the text only once.
MenuEntry entry(MenuEntry::Kind kind, const char *name, const char *caption = nullptr,
                MenuEntry::Action action = MenuEntry::Action::None)
{
    MenuEntry e;
    e.kind = kind;
    e.name = QString::fromUtf8(name);
    e.caption = caption ? QString::fromUtf8(caption) : e.name;
    e.action = action;
    return e;
}

// A separate caption is for a key that differs from the shown text: 财务处理C appears in the menu bar
// as 财务处理.
MenuEntry top(const char *name, const char *caption = nullptr)
{
    return entry(MenuEntry::Kind::TopMenu, name, caption);
}

// The first name is the key under which the window's factory must be registered; the second is
// stored for reference to the window itself and plays no part in opening it.
MenuEntry window(const char *name, const char *windowName, bool waitCursor)
{
    MenuEntry e = entry(MenuEntry::Kind::Item, name, nullptr, MenuEntry::Action::OpenWindow);
    e.windowName = QString::fromUtf8(windowName);
    e.waitCursor = waitCursor;
    return e;
}

MenuEntry command(const char *name, MenuEntry::Action action)
{
    return entry(MenuEntry::Kind::Item, name, nullptr, action);
}

MenuEntry separator(const char *name)
{
    return entry(MenuEntry::Kind::Separator, name, "-");
}

constexpr bool Wait = true;
constexpr bool NoWait = false;

} // namespace

const QList<MenuEntry> &entries()
{
    // Nesting follows from order alone: an item belongs to the nearest top-level menu above it, so
    // moving a row can move it to another menu.
    static const QList<MenuEntry> all = {
        top("票据管理"),
        window("票据入库", "frm票据入库", Wait),
        window("票据领用", "frm票据领用", Wait),
        window("票据簿共用设置", "frm票据簿共用设置", Wait),
        window("票据核销", "frm票据核销", Wait),
        separator("h24"),
        window("税务注销", "frm票据税务注销处理", Wait),
        top("财务处理C", "财务处理"),
        window("报销支付确认", "frm报销支付确认", Wait),
        window("报销支付清单", "frm报销清单", Wait),
        window("收入凭证审核", "frm收入凭证审核", Wait),
        window("封帐及解封", "frm解封帐处理", Wait),
        window("薪资支付确认", "frm工资财务处理", Wait),
        window("奖金财务处理", "frm奖金财务处理", NoWait),
        separator("hb20190621"),
        window("财务凭证上传", "frm财务凭证上传", NoWait),
        top("统计报表CW", "统计报表"),
        window("票据使用情况", "frm票据使用查询", Wait),
        window("管理处现有票据查询", "frm管理处现有票据查询", Wait),
        window("票据库存情况统计", "frm票据库存情况统计", Wait),
        window("部门票据领用汇总", "frm部门票据领用汇总", Wait),
        separator("d1"),
        window("支付确认清单查询和打印", "frm报销支付确认单", Wait),
        top("设置"),
        window("税控机设置", "frm税控机设置", Wait),
        separator("H20140527"),
        window("票据管理人员设置", "frm票据管理人员设置", NoWait),
        top("退出系统"),
        command("退出", MenuEntry::Action::Exit),
        command("注销", MenuEntry::Action::LogOff),
        top("关于"),
        command("关于软件", MenuEntry::Action::About),
        command("联系我们", MenuEntry::Action::Contact),
    };
    return all;
}

// The top-level menus 退出系统 and 关于 are listed along with their items, because a disabled menu would
// put its items out of reach. Matching is by name, so a renamed entry must be renamed here too.
bool isNeverDisabled(const MenuEntry &entry)
{
    static const QSet<QString> names = {
        QStringLiteral("注销"), QStringLiteral("关于"),     QStringLiteral("关于软件"),
        QStringLiteral("联系我们"), QStringLiteral("退出"), QStringLiteral("退出系统"),
    };
    return entry.isSeparator() || names.contains(entry.name);
}

} // namespace MenuTree
