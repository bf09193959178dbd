#pragma once

#include "Database.h"

#include <QTest>

#include <functional>

// Runs `action` with its first statement failing, then with its second, and so on until
// it gets through, all on `db`: after each failure (a DbError) `checkNothingWritten`
// checks that the failed action left the database as it found it, so that every run
// starts from the same rows. Returns how many statements the action ran when it got
// through; -1 when a check failed or the action never got through in `atMost` runs.
inline int forEachFailingStatement(Database &db, const std::function<void()> &action,
                                   const std::function<void()> &checkNothingWritten, int atMost = 100)
{
    for (int failing = 1; failing <= atMost; ++failing) {
        db.failStatementForTest(failing);
        try {
            action();
        } catch (const DbError &) {
            db.failStatementForTest(0);
            checkNothingWritten();
            if (QTest::currentTestFailed())
                return -1;
            continue;
        }
        db.failStatementForTest(0);
        return QTest::currentTestFailed() ? -1 : failing - 1;
    }
    db.failStatementForTest(0);
    QTest::qFail("the action never got through", __FILE__, __LINE__);
    return -1;
}
