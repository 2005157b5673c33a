#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

#include <cstddef>
#include <cstdint>

// What the harnesses share: the application object, a private installation folder, a
// database made once by the installer, and the input as text.
namespace Fuzz {

// The application object and LUMIVAR_HOME set to a folder of the process's own; every
// harness calls it first (only the first call does anything).
void start();
// The installation folder start() made.
QString home();
// The embedded main database (first user ADM), made once and open; aborts if it cannot
// be made, since every input would then test nothing.
QSqlDatabase database();

inline QByteArray bytes(const uint8_t *data, size_t size) {
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}
// The input as UTF-8 text (invalid sequences become replacement characters).
inline QString text(const uint8_t *data, size_t size) {
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}
// A failed check in a harness: says what and where, then aborts (a finding).
[[noreturn]] void fail(const char *what, const QString &detail);

} // namespace Fuzz

#define FUZZ_CHECK(cond, detail)                                                                   \
    do {                                                                                           \
        if (!(cond))                                                                               \
            Fuzz::fail(#cond, detail);                                                             \
    } while (false)
