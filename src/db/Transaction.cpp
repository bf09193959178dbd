/*
 * Pairs each begun database unit with one commit or, when none succeeded, one abandon.
 */
#include "Transaction.h"

#include "Database.h"

Transaction::Transaction(Database &db) : db_(db)
{
    db_.beginUnit();
}

Transaction::~Transaction()
{
    if (!done_)
        db_.abandonUnit();
}

void Transaction::commit()
{
    if (done_)
        return;
    db_.commitUnit();
    done_ = true;
}
