#include "foundation/workstationsettings.h"

#include "foundation/inifile.h"
#include "foundation/installation.h"

WorkstationSettings WorkstationSettings::read() {
    WorkstationSettings s;
    s.printVoucher = ConfigIni::filipeta() == QStringLiteral("S");
    s.voucherPort = ConfigIni::porta();
    const IniFile ini(Installation::configIni());
    bool ok = false;
    const double seconds =
        ini.read(QStringLiteral("IMPRESSÃO"), QStringLiteral("Espera"), QStringLiteral("5"))
            .toDouble(&ok);
    if (ok && seconds > 0)
        s.voucherWaitMs = int(1000 * seconds);
    s.branchCode = ini.read(QStringLiteral("Loja"), QStringLiteral("Codigo"), {}).trimmed();
    s.branchName = ini.read(QStringLiteral("Loja"), QStringLiteral("Nome"), {}).trimmed();
    s.offlineCounter =
        ini.read(QStringLiteral("Contingência"), QStringLiteral("Ativa"), {}).trimmed() ==
        QStringLiteral("S");
    return s;
}
