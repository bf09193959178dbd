#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

class Database;

// Where a receipt or a receipt book went from one manager group: the department, the
// recipient and the date of its issue. The query panel of the issue window asks it.
class HolderQuery {
public:
    explicit HolderQuery(Database &db);

    enum class By { Receipt, Book };

    struct Holder {
        QString department; // 职能部门名称; empty when the department has none
        QString recipient;  // 姓名; empty when the recipient is no employee (a direct issue)
        QDateTime issuedAt;
        bool operator==(const Holder &) const = default;
    };

    // The issue of the book with that number, or of a book holding a receipt with that
    // number, by the group, whatever became of the book since (written off, returned):
    // the latest one where there are several. None when the group never issued it.
    std::optional<Holder> find(By by, const QString &number, int managerId) const;

private:
    Database &db_;
};
