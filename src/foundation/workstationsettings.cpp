#include "foundation/workstationsettings.h"

#include "foundation/inifile.h"
#include "foundation/installation.h"

WorkstationSettings WorkstationSettings::read() {
    WorkstationSettings s;
    s.printVoucher = ConfigIni::filipeta() == QStringLiteral("S");
    s.voucherPort = ConfigIni::porta();
    bool ok = false;
    const double seconds =
        IniFile(Installation::configIni())
            .read(QStringLiteral("IMPRESSÃO"), QStringLiteral("Espera"), QStringLiteral("5"))
            .toDouble(&ok);
    if (ok && seconds > 0)
        s.voucherWaitMs = int(1000 * seconds);
    return s;
}
