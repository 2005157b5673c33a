// Config.ini and the other INI files: any bytes, in either encoding, and the settings
// the program takes from them.
#include "foundation/inifile.h"
#include "foundation/workstationsettings.h"
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Fuzz::start();
    const QString text = IniFile::decode(Fuzz::bytes(data, size));
    for (const char *section : {"BancoDedados", "IMPRESSÃO", "Loja", "Backup", "Conta"})
        for (const char *key : {"Host", "Database", "CEP", "Espera", "Porta", "Manter", "Codigo"})
            if (const auto value =
                    IniFile::find(text, QString::fromUtf8(section), QString::fromLatin1(key))) {
                const int wait = WorkstationSettings::voucherWait(*value);
                FUZZ_CHECK(wait >= 1000 && wait <= 120000, *value);
            }
    return 0;
}
