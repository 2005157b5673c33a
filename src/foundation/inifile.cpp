/*
 * Reads INI values by decoding the whole file on each call and scanning it line by line. decode
 * picks UTF-8 when the bytes are valid UTF-8, and Windows-1252 otherwise. find keeps track of
 * which section it is in while scanning, and read and has open the file themselves.
 * writeWindows1252 writes through QSaveFile, so a failed write leaves the old file in place.
 * ConfigIni reads the installation's Config.ini with the workstation's defaults.
 */
#include "foundation/inifile.h"

#include "foundation/installation.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringConverter>
#include <QStringDecoder>
#include <QStringEncoder>

QString IniFile::decode(const QByteArray &bytes) {
    QByteArray b = bytes;
    // A UTF-8 byte order mark is dropped so it does not stick to the first line.
    if (b.startsWith("\xEF\xBB\xBF"))
        b = b.mid(3);
    // A stateless decoder reports any invalid byte after one call, and plain ASCII decodes alike
    // either way. Latin-1 is the last fallback when the Windows-1252 codec is unavailable.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString asUtf8 = utf8.decode(b);
    if (!utf8.hasError())
        return asUtf8;
    QStringDecoder cp1252("windows-1252");
    if (cp1252.isValid())
        return cp1252.decode(b);
    return QString::fromLatin1(b);
}

bool IniFile::exists() const {
    return QFile::exists(m_path);
}

std::optional<QString> IniFile::find(const QString &text, const QString &section,
                                     const QString &key) {
    bool inSection = false;
    const QStringList lines = text.split(u'\n');
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        // A header sets the state for the lines that follow, up to the next header. The first
        // matching key in text order wins, even across repeated sections.
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            inSection =
                line.mid(1, line.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        // Lines without '=' are skipped, and the value is everything after the first '=': "Host =
        // a=b" gives "a=b".
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        if (line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed();
    }
    return std::nullopt;
}

QString IniFile::read(const QString &section, const QString &key, const QString &def) const {
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly))
        return def;
    // An unreadable file gives def, just like a missing one.
    return find(decode(f.readAll()), section, key).value_or(def);
}

bool IniFile::has(const QString &section, const QString &key) const {
    QFile f(m_path);
    return f.open(QIODevice::ReadOnly) && find(decode(f.readAll()), section, key).has_value();
}

bool IniFile::writeWindows1252(const QString &path, const QString &text, QString *error,
                               bool ownerOnly) {
    QStringEncoder enc("windows-1252");
    QString crlf = text;
    // CR LF is first folded to LF so that existing CR LF pairs do not become CR CR LF.
    crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    crlf.replace(u'\n', QStringLiteral("\r\n"));
    const QByteArray bytes = enc.isValid() ? QByteArray(enc.encode(crlf)) : crlf.toLatin1();
    QSaveFile f(path);
    // Any failing step (open, permissions, a short write or commit) puts the file's error text in
    // *error and returns false.
    if (!f.open(QIODevice::WriteOnly) ||
        (ownerOnly && !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) ||
        f.write(bytes) != bytes.size() || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

namespace ConfigIni {
namespace {
IniFile ini() {
    return IniFile(Installation::configIni());
}
} // namespace

QString host() {
    return ini().read(QStringLiteral("BancoDedados"), QStringLiteral("Host"),
                      QStringLiteral("127.0.0.1"));
}

QString database() {
    return ini().read(QStringLiteral("BancoDedados"), QStringLiteral("Database"),
                      Installation::defaultDatabase());
}

QString filipeta() {
    return ini().read(QStringLiteral("IMPRESSÃO"), QStringLiteral("Filipeta"), QStringLiteral("N"));
}

QString porta() {
    return ini().read(QStringLiteral("IMPRESSÃO"), QStringLiteral("Porta"),
                      QStringLiteral("/dev/lp0"));
}

QString cep() {
    return ini().read(QStringLiteral("BancoDedados"), QStringLiteral("CEP"));
}

int backupsToKeep() {
    bool ok = false;
    const int n =
        ini()
            .read(QStringLiteral("Backup"), QStringLiteral("Manter"), QStringLiteral("30"))
            .trimmed()
            .toInt(&ok);
    // A value that is not a number, or is zero or negative, falls back to 30.
    return ok && n > 0 ? n : 30;
}

QString damage() {
    const QString path = Installation::configIni();
    // A key present with an empty value still counts as present, so only a missing Database key
    // marks the file as damaged.
    if (!QFileInfo::exists(path) ||
        ini().has(QStringLiteral("BancoDedados"), QStringLiteral("Database")))
        return {};
    return QStringLiteral("O arquivo de configuração %1 está danificado: não há nele a seção "
                          "[BancoDedados] com o banco de dados a abrir.")
        .arg(path);
}
} // namespace ConfigIni
