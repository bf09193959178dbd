#pragma once

class QLineEdit;

// Selects a text box's whole text each time it takes the focus, so that typing
// replaces it. The selection is made one event-loop turn later, so that the mouse
// press that gave the focus does not undo it.
void selectAllOnFocus(QLineEdit *box);
