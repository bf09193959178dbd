#pragma once

// The page (or form) on view of a voucher print window and the four buttons that turn
// it: previous, next, first, last. Pages count from 1; with none, nothing turns.
class PageTurner {
public:
    enum Button { Previous = 0, Next = 1, First = 2, Last = 3 };

    // `count` pages, the first on view.
    void reset(int count);

    // Turns as the button says. False when the button cannot move (previous on the
    // first page, next on the last, any with no page): the page is not drawn again.
    // First and last turn even onto the page on view, so that it is drawn again.
    bool turn(int button);

    int current() const { return current_; }
    int count() const { return count_; }
    // The buttons are of use only with more than one page.
    bool mayTurn() const { return count_ > 1; }

private:
    int current_ = 0;
    int count_ = 0;
};
