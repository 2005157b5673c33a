#pragma once

#include "db/backup.h"

#include <QTextStream>

// What restore asks before it replaces the database: both databases shown; a copy of
// another company only with yes (--yes) or a "s" typed at the terminal.
std::function<bool(const Backup::Shop &, const Backup::Shop &)>
confirmRestore(bool yes, QTextStream &out, QTextStream &err);
