// The postal-code import (lumivar-admin cep-import): any file into an embedded CEP.fdb,
// all or nothing.
#include "domain/customers/cepdirectory.h"
#include "fuzzsupport.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Fuzz::start();
    // Each input replaces the previous cep.txt in the harness folder. A short write aborts, since
    // the import would then read other bytes.
    const QString file = Fuzz::home() + QStringLiteral("/cep.txt");
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        Fuzz::fail("write", file);
    f.close();
    Db::Settings s;
    s.database = Fuzz::home() + QStringLiteral("/CEP.fdb");
    s.user = QStringLiteral("SYSDBA");
    CepDirectory::ImportResult result;
    QString error;
    // A refusal must carry a reason, and an accepted import must report counts that are not
    // negative.
    if (!CepDirectory::importDirectory(s, file, &result, &error))
        FUZZ_CHECK(!error.isEmpty(), QStringLiteral("refused without a reason"));
    else
        FUZZ_CHECK(result.bairros >= 0 && result.logradouros >= 0, error);
    return 0;
}
