#pragma once

#include <QStringList>
#include <QTextStream>

namespace AdminCommands {
// import-customers FILE [--dry-run] [--user CODE]
int importCustomers(const QStringList &args, QTextStream &out, QTextStream &err);
} // namespace AdminCommands
