/*
 * Reads this workstation's printing, branch and offline-counter options into one
 * WorkstationSettings value. read takes the voucher flag and port from ConfigIni and the other
 * keys from an IniFile on Installation::configIni(). It passes the raw "Espera" text through
 * voucherWait to get a bounded wait in milliseconds.
 */
#include "foundation/workstationsettings.h"

#include "foundation/inifile.h"
#include "foundation/installation.h"
#include "foundation/log.h"

#include <cmath>

int WorkstationSettings::voucherWait(const QString &value) {
    bool ok = false;
    const double seconds = value.toDouble(&ok);
    // Not a number, or nothing to wait: the default, as when the key is missing.
    if (!ok || !(seconds > 0))
        return 5000;
    // Inside the 1 to 120 s range the seconds are rounded to milliseconds: "2.5" gives 2500 and
    // "1.2345" gives 1235.
    if (seconds >= MinVoucherWaitSeconds && seconds <= MaxVoucherWaitSeconds)
        return int(std::lround(1000 * seconds));
    // A damaged or mistyped value (3000000, inf) would overflow the milliseconds.
    const int clamped =
        seconds < MinVoucherWaitSeconds ? MinVoucherWaitSeconds : MaxVoucherWaitSeconds;
    qCWarning(lcProgram).noquote()
        << QStringLiteral("Config.ini [IMPRESSÃO] Espera=%1 fora de %2 a %3 "
                          "segundos: usada a espera de %4 segundos")
               .arg(value)
               .arg(MinVoucherWaitSeconds)
               .arg(MaxVoucherWaitSeconds)
               .arg(clamped);
    // Outside the range the nearest bound is used after the warning: 200 gives 120000 and 0.5
    // gives 1000.
    return clamped * 1000;
}

WorkstationSettings WorkstationSettings::read() {
    WorkstationSettings s;
    // Voucher printing is on only when the value is exactly "S".
    s.printVoucher = ConfigIni::filipeta() == QStringLiteral("S");
    s.voucherPort = ConfigIni::porta();
    const IniFile ini(Installation::configIni());
    s.voucherWaitMs = voucherWait(
        ini.read(QStringLiteral("IMPRESSÃO"), QStringLiteral("Espera"), QStringLiteral("5")));
    // Missing branch keys read as empty, which stands for a single shop.
    s.branchCode = ini.read(QStringLiteral("Loja"), QStringLiteral("Codigo"), {}).trimmed();
    s.branchName = ini.read(QStringLiteral("Loja"), QStringLiteral("Nome"), {}).trimmed();
    s.offlineCounter =
        ini.read(QStringLiteral("Contingência"), QStringLiteral("Ativa"), {}).trimmed() ==
        QStringLiteral("S");
    return s;
}
