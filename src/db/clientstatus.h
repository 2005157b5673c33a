#pragma once

#include <QString>
#include <ibase.h>

namespace Db {
// The client library's message for a status vector, its lines joined by spaces.
QString statusText(const ISC_STATUS *status);
} // namespace Db
