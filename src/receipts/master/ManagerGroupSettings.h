#pragma once

#include "DepartmentTree.h"
#include "Refusal.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class Database;

// The queries and writes of the manager-group window: groups, their member posts with
// the four rights, and the departments and receipt types each group manages. Codes and
// IDs come in as they are; the "code name" texts the window shows are built here.
class ManagerGroupSettings {
public:
    explicit ManagerGroupSettings(Database &db);

    struct Group {
        int id = 0;
        QString name;
    };
    // The four rights in the order of the window's boxes: 入库, 领用, 核销, 凭证审核.
    using Rights = std::array<bool, 4>;
    using Department = DepartmentTree::Picked;
    // A post of a department with the name of its holder (empty when it has none).
    struct Post {
        QString code, name, holder;
        bool operator==(const Post &) const = default;
    };
    struct Member {
        int id = 0;
        std::optional<Department> department; // none when 部门 is empty
        Post post;
        Rights rights{};
    };
    // A value offered for a grid row: the code written and the text the grid shows.
    struct Pick {
        QString code, text;
        bool operator==(const Pick &) const = default;
    };
    // One row of the department or receipt-type grid.
    struct GridRow {
        std::optional<int> id; // none for a row not saved yet
        QString code;          // empty for a row nothing has been picked into
        QString text;          // "code name"
    };
    QList<Group> groups() const;
    // A new group's name, checked against its column's size, the names the window
    // lists and, for what others added meanwhile, against the stored names under the
    // write lock and the database's unique index. Names compare as keys (UniqueKey) and
    // are stored without trailing blanks. A name refused throws Refused.
    Group addGroup(const QString &typedName, const QStringList &listed);
    void renameGroup(int id, const QString &typedName, const QStringList &listed);
    // Removes the group with its member posts, departments and receipt types; a group
    // that owns receipt books is refused (Refused).
    void deleteGroup(int id);

    // The group's current member posts whose post still exists.
    QList<Member> members(int groupId) const;
    std::optional<Member> member(int id) const;
    // Every post of a department, ended ones included.
    QList<Post> postsOfDepartment(const QString &departmentCode) const;
    // The new member post's ID.
    int addMember(int groupId, const Department &department, const Post &post, const Rights &rights);
    // A saved member post keeps its department and group.
    void saveMember(int id, const Post &post, const Rights &rights);
    void deleteMember(int id);

    // Validation of the member editor, department first.
    static std::optional<Refusal> checkMember(const std::optional<Department> &department,
                                              const std::optional<Post> &post);
    // The post as the editor and the post list show it: "code name[holder]".
    static QString postText(const Post &post);
    // A member's line in the member list: the department's name, a blank, and the
    // post's name with "[holder]"; the same whether read or just added or saved.
    static QString listText(const std::optional<Department> &department, const Post &post);

    enum class Grid { Departments, ReceiptTypes };
    QList<GridRow> gridRows(Grid grid, int groupId) const;
    void deleteGridRow(Grid grid, int id);
    // Rewrites every saved row's code and inserts the new rows with a code, in one
    // transaction; rows with neither are skipped. False when there was nothing to write.
    bool saveGrid(Grid grid, int groupId, const QList<GridRow> &rows);
    // Every receipt type, shown as "code name", with "[定额]" after a fixed-amount type.
    QList<Pick> receiptTypeChoices() const;
    // A department picked for the department grid.
    static Pick departmentPick(const Department &department);

    // The questions before a deletion.
    static QString deleteGroupQuestion(const QString &groupName);
    static QString deleteMemberQuestion(const Post &post);
    static QString deleteRowQuestion(Grid grid, const QString &cellText);

private:
    Database &db_;
};
