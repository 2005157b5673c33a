#pragma once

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
} // namespace Keys
