#pragma once

#include "db/database.h"

#include <QString>

// The postal-code directory CEP.fdb: where it is, how it is read and how a shop
// loads the directory it has into it.
namespace CepDirectory {

inline const QString ConexaoCEPName = QStringLiteral("ConexaoCEP");

// The directory on the host of Config.ini: the installation's CEP.fdb when the
// database is embedded, CEP.fdb beside the main database on a server.
Db::Settings settings();
// Eight digits written as 99999-999; other text unchanged.
QString formatPostcode(const QString &digits);
// Streets with their district's name, city and state; a search adds one condition.
QString baseQuery();

struct ImportResult {
    int bairros = 0;
    int logradouros = 0;
};
// Replaces the directory's rows with those of a semicolon-separated file: a section
// "[Bairros]" (code;district;city;state) and a section "[Logradouros]" (code;district
// code;CEP;complement;full street). Creates the embedded CEP.fdb when missing. All or
// nothing: the whole file is checked first, and a bad line (its file, line and reason
// in error) or a file without any street leaves the directory as it was.
bool importDirectory(const Db::Settings &s, const QString &file, ImportResult *result,
                     QString *error);

} // namespace CepDirectory
