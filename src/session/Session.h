#pragma once

#include "Database.h"
#include "LoginContext.h"

#include <memory>

class Prompt;
class Shell;

// What every window works with: the login context, the shared connection, the
// prompt through which it talks to the user and the shell that opens files.
class Session {
public:
    Session(Prompt &prompt, Shell &shell) : prompt_(prompt), shell_(shell) {}

    Prompt &prompt() { return prompt_; }
    Shell &shell() { return shell_; }
    LoginContext &context() { return context_; }
    const LoginContext &context() const { return context_; }

    bool hasDatabase() const { return db_ && db_->isOpen(); }
    Database &db() { return *db_; }

    // Replaces the shared connection with a new one to the given database. On failure
    // shows "错误信息：" and the reason, and leaves the new connection unopened.
    bool openConnection(const ConnectionTarget &target);

private:
    Prompt &prompt_;
    Shell &shell_;
    LoginContext context_;
    std::unique_ptr<Database> db_;
};
