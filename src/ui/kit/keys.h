#pragma once

class QAction;
class QWidget;

namespace Keys {
// Enter (and keypad Enter) moves the focus to the next control, as Tab does,
// in every control of the window except multi-line text boxes.
void enterMovesFocus(QWidget *window);
// Stops, in every text box of the program, characters the database cannot hold
// (Windows-1252), typed or pasted, with a message. enterMovesFocus calls it.
void guardText();
// Upper-case typing for a line edit or an editable combo box.
void forceUpper(QWidget *edit);
// Lower-case typing for a line edit.
void forceLower(QWidget *edit);
// Shows every typed character of a password box as c.
void maskWith(QWidget *edit, char c);
// Esc closes the window (a window with nothing left unsaved): the key reaches the window
// when the control with the focus does nothing with it.
void escapeCloses(QWidget *window);
// A toolbar action that takes no focus gets the key its caption marks with '&' (Alt and
// the letter), working wherever the focus is inside scope, and the tooltip names it.
void mnemonicKey(QAction *action, QWidget *scope);
} // namespace Keys
