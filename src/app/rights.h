#pragma once

#include <QString>
#include <functional>
#include <optional>

class QMenuBar;
class QAction;

// Menu rights: each menu item carries its Tag as the dynamic property "Tag".
namespace Rights {

inline const char *TagProperty = "Tag";
int tagOf(const QAction *a);

// Whether the user may use the option whose TAG equals the text; nullopt when
// there is no option or no rights row (the item keeps its state).
using Lookup = std::function<std::optional<bool>(const QString &tagText)>;

// Walks the menu as the login does: every level-1 item but the last, its level-2
// items, and the level-3 items of a level-2 item that has two or more of them.
void apply(QMenuBar *bar, const Lookup &lookup);
void applyRule(QAction *item, const Lookup &lookup);

} // namespace Rights
