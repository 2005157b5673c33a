#pragma once

#include <QSqlDatabase>
#include <QString>

class QApplication;
class QCoreApplication;

// Call first in main(): SIGTERM, SIGINT and SIGHUP are then taken by the program's own
// shutdown, in every thread.
void prepareShutdownSignals();

// Qt's own dialogs and menus in Brazilian Portuguese (Debian: qt6-translations-l10n);
// false, and a line in the log, when the translations are missing.
bool loadQtTranslations(QCoreApplication &app);

// Runs the program from the single-instance check to the end of the event loop and
// returns the process exit code.
int runLumivar(QApplication &app);
// The lock that keeps one copy of the program per workstation.
QString startupLockPath();

// Connects every menu item and toolbar button to the window it opens on db (with the
// workstation's settings, read once at start-up), and returns the customer windows'
// navigator (owned by main).
class CustomerNavigator;
class MainWindow;
struct WorkstationSettings;
CustomerNavigator *registerWindows(MainWindow *main, QSqlDatabase db,
                                   const WorkstationSettings &workstation);
