#pragma once

class QApplication;

// Runs the program from the single-instance check to the end of the event loop and
// returns the process exit code.
int runLumivar(QApplication &app);

// Connects every menu item and toolbar button to the window it opens.
class TFormLumivar;
void registerWindows(TFormLumivar *main);
