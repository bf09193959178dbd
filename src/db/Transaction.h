#pragma once

class Database;

// One unit of writes: begun on construction, rolled back on destruction unless
// committed. A transaction opened while another is running joins it; the outer one
// decides, and cannot commit once an inner one was abandoned.
class Transaction {
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();

private:
    Database &db_;
    bool done_ = false;
};
