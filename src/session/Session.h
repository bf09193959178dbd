#pragma once

#include "Database.h"
#include "LoginContext.h"

#include <memory>

class Prompt;

// What every window works with: the login context, the shared connection and the
// prompt through which it talks to the user.
class Session {
public:
    explicit Session(Prompt &prompt) : prompt_(prompt) {}

    Prompt &prompt() { return prompt_; }
    LoginContext &context() { return context_; }
    const LoginContext &context() const { return context_; }

    bool hasDatabase() const { return db_ && db_->isOpen(); }
    Database &db() { return *db_; }

    // Replaces the shared connection with a new one to the given database. On failure
    // shows "错误信息：" and the reason, and leaves the new connection unopened.
    bool openConnection(const ConnectionSpec &spec);

private:
    Prompt &prompt_;
    LoginContext context_;
    std::unique_ptr<Database> db_;
};
