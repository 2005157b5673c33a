#pragma once

#include <QIcon>

// The program's icon, the one the desktop shows for it.
namespace ProgramIcon {
QIcon icon();
// Every window of the program, dialogs and child windows included, carries it.
void install();
} // namespace ProgramIcon
