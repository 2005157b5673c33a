#pragma once

#include "db/error.h"

#include <QString>

// What the user reads when a write gave up on rows another workstation holds (or on a
// server that did not answer in the lock-wait time), in the words of what was written.
namespace HeldRows {

inline const QString Customer =
    QStringLiteral("O cliente está sendo alterado em outra estação; tente de novo.");
inline const QString Gift =
    QStringLiteral("O brinde está sendo alterado em outra estação; tente de novo.");
inline const QString Product =
    QStringLiteral("O produto está sendo alterado em outra estação; tente de novo.");
// A redemption writes the customer's balance and the gift's stock in one statement.
inline const QString CustomerOrGift =
    QStringLiteral("O cliente ou o brinde está sendo alterado em outra estação; tente de novo.");

// The failure as the user reads it: held words for rows held, the message otherwise.
inline QString words(const Db::Error &e, const QString &held) {
    return e.held() ? held : e.text;
}

// Sets *error to the failure's words when failed; returns ok.
inline bool told(bool ok, const Db::Error &e, const QString &held, QString *error) {
    if (!ok && error)
        *error = words(e, held);
    return ok;
}

} // namespace HeldRows
