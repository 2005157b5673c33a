#pragma once

#include "admincommands.h"

namespace AdminCommands {
// The store of purchases kept at this workstation while the server was away, as lines of
// check: how many and the oldest.
void pendingLines(QTextStream &out);
int sendPending(const Args &args, QTextStream &out, QTextStream &err);
} // namespace AdminCommands
