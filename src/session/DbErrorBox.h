#pragma once

class DbError;
class Prompt;

// The common report of a failed database action: the error number, a blank and the
// description, titled with the program's file name.
void showDbError(Prompt &prompt, const DbError &error);
