#pragma once

#include "domain/security/login.h"

#include <QString>

class QMenuBar;
class QAction;

// Menu rights: each menu item carries its Tag as the dynamic property "Tag".
namespace Rights {

inline const char *TagProperty = "Tag";
int tagOf(const QAction *a);

// Walks the menu as the login does: every level-1 item but the last, its level-2
// items, and the level-3 items of a level-2 item that has two or more of them.
void apply(QMenuBar *bar, const Lookup &lookup);
void applyRule(QAction *item, const Lookup &lookup);

} // namespace Rights
