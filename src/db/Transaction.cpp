#include "Transaction.h"

#include "Database.h"

Transaction::Transaction(Database &db) : db_(db)
{
    if (db_.transactionDepth_ == 0) {
        db_.execControl(db_.dialect().beginTransaction());
        db_.rollbackOnly_ = false;
    }
    ++db_.transactionDepth_;
}

Transaction::~Transaction()
{
    if (done_)
        return;
    if (--db_.transactionDepth_ > 0) {
        db_.rollbackOnly_ = true;
        return;
    }
    try {
        db_.execControl(db_.dialect().rollbackTransaction());
    } catch (const DbError &) {
        // The connection is gone; the server discards the open transaction with it.
    }
}

void Transaction::commit()
{
    if (done_)
        return;
    if (db_.transactionDepth_ > 1) {
        --db_.transactionDepth_;
        done_ = true;
        return;
    }
    if (db_.rollbackOnly_)
        throw DbError(QStringLiteral("事务中的一部分操作已失败，整个操作已撤销"));
    db_.execControl(db_.dialect().commitTransaction());
    --db_.transactionDepth_;
    done_ = true;
}
