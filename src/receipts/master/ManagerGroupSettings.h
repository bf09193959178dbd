#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <variant>

class Database;

// The queries and writes of the manager-group window: groups, their member posts with
// the four rights, and the departments and receipt types each group manages.
class ManagerGroupSettings {
public:
    explicit ManagerGroupSettings(Database &db);

    struct Group {
        int id = 0;
        QString name;
    };
    // The four rights in the order of the window's boxes: 入库, 领用, 核销, 凭证审核.
    using Rights = std::array<bool, 4>;
    struct Member {
        int id = 0;
        QString departmentText; // 部门: "code name"
        QString postText;       // "code name[holder]"
        QString listText;       // the member list's line
        Rights rights{};
    };
    // One row of the department or receipt-type grid.
    struct GridRow {
        std::optional<int> id; // none for a row not saved yet
        QString text;          // "code name"; the code is the text before the first blank
    };
    // A refusal the window shows as it stands.
    using Refusal = QString;

    QList<Group> groups() const;
    // A new group's name, checked against the names the window lists and, for what
    // others added meanwhile, against the database's unique index.
    std::variant<Group, Refusal> addGroup(const QString &name, const QStringList &listed);
    std::optional<Refusal> renameGroup(int id, const QString &name, const QStringList &listed);
    // Removes the group with its member posts, departments and receipt types.
    void deleteGroup(int id);

    // The group's current member posts whose post still exists.
    QList<Member> members(int groupId) const;
    std::optional<Member> member(int id) const;
    // Every post of a department, ended ones included, as "code name[holder]".
    QStringList postsOfDepartment(const QString &departmentCode) const;
    // The new member post's ID.
    int addMember(int groupId, const QString &departmentText, const QString &postText, const Rights &rights);
    // A saved member post keeps its department and group.
    void saveMember(int id, const QString &postText, const Rights &rights);
    void deleteMember(int id);

    // Validation of the member editor, department first.
    static std::optional<Refusal> checkMember(const QString &departmentText, const QString &postText);
    // The member list's line for the editor's department and post texts.
    static QString listText(const QString &departmentText, const QString &postText);
    static QString postCode(const QString &postText);
    static QString holderName(const QString &postText);

    enum class Grid { Departments, ReceiptTypes };
    QList<GridRow> gridRows(Grid grid, int groupId) const;
    void deleteGridRow(Grid grid, int id);
    // Rewrites every saved row's code and inserts the new rows with text, in one
    // transaction; rows with neither are skipped. False when there was nothing to write.
    bool saveGrid(Grid grid, int groupId, const QList<GridRow> &rows);
    // Every receipt type, as "code name", with "[定额]" after a fixed-amount type.
    QStringList receiptTypeChoices() const;

private:
    Database &db_;
};
