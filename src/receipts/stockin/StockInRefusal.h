#pragma once

#include <QString>

class Prompt;

// A save, batch or query of the stock-in that does not happen: its message, how the
// message is shown, and the input the window puts the focus on.
struct StockInRefusal {
    enum class Field { None, Number, First, Last, Copies, Books, Type, Machine, Remark, Prefix };
    enum class Box { Information, Plain }; // with the program's name as title / without title or icon
    QString text;
    Field field = Field::None;
    Box box = Box::Information;
    bool operator==(const StockInRefusal &) const = default;
};

// Shows the refusal's message in its box.
void showRefusal(Prompt &prompt, const StockInRefusal &refusal);
