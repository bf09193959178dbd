/*
 * Keeps the page on view between 1 and the page count, or at 0 when there are no pages; a negative
 * count is taken as none.
 */
#include "PageTurner.h"

void PageTurner::reset(int count)
{
    count_ = count > 0 ? count : 0;
    current_ = count_ > 0 ? 1 : 0;
}

bool PageTurner::turn(int button)
{
    if (count_ == 0)
        return false;
    switch (button) {
    case Previous:
        if (current_ <= 1)
            return false;
        --current_;
        return true;
    case Next:
        if (current_ >= count_)
            return false;
        ++current_;
        return true;
    case First:
        current_ = 1;
        return true;
    case Last:
        current_ = count_;
        return true;
    default:
        return false;
    }
}
