#pragma once

#include <functional>

class QLineEdit;

// Lets only the digits 0 to 9 into a number box: any other typed character is dropped
// and `refused` runs (to say so); Backspace, Enter and the keys that type nothing pass,
// and pasted text holding anything but digits is not taken.
void acceptDigitsOnly(QLineEdit *box, std::function<void()> refused);
