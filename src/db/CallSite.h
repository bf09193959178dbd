#pragma once

// The place in the code that sent a statement, for the test hooks that watch statements.
// The defaults are taken where the call is written, as std::source_location::current()
// would be (which clang before 15 cannot build with this standard library).
struct CallSite {
    CallSite(const char *file = __builtin_FILE(), int line = __builtin_LINE()) : file(file), line(line) {}
    const char *file;
    int line;
};
