#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// A Windows-style INI file, read afresh on every call. The file may be in
// Windows-1252 (as the installer of the original platform wrote it) or in UTF-8
// (as a Linux editor writes it). Section and key names compare without case.
class IniFile {
  public:
    explicit IniFile(QString path) : m_path(std::move(path)) {}

    // A missing file or key gives def; a key present with an empty value gives "".
    QString read(const QString &section, const QString &key, const QString &def = {}) const;
    bool exists() const;
    // Whether the file holds the key in the section (with any value, even empty).
    bool has(const QString &section, const QString &key) const;

    // Writes the whole file in Windows-1252 with CR LF line ends.
    // ownerOnly: readable by its owner alone from the first byte (files with secrets).
    static bool writeWindows1252(const QString &path, const QString &text, QString *error,
                                 bool ownerOnly = false);
    static QString decode(const QByteArray &bytes);
    // The value of key in section of an INI text already read (decode()); nullopt when
    // the text does not hold it.
    static std::optional<QString> find(const QString &text, const QString &section,
                                       const QString &key);

  private:
    QString m_path;
};

// The workstation's Config.ini with the defaults the program uses.
namespace ConfigIni {
QString host();
QString database();
// "S" or "N" (the key's value; default "N").
QString filipeta();
// Device or file that receives the raw voucher.
QString porta();
// The postal-code directory's database, as the server (or this workstation) sees it;
// empty: CEP.fdb beside the main database (or in the installation folder).
QString cep();
// How many backups lumivar-admin keeps in the installation's Backup folder.
int backupsToKeep();
// Why the file cannot say which database to open: it exists but has no readable
// [BancoDedados] section with its Database (a damaged file); empty when it can, or when
// there is no file (a first start). Nothing is ever opened on the defaults of such a file.
QString damage();
} // namespace ConfigIni
