#pragma once

#include <QString>

// This workstation's Config.ini as the windows use it, read once at start-up (as
// ShopSettings is the settings row) and handed to the windows that print vouchers.
struct WorkstationSettings {
    // "IMPRESSÃO" "Filipeta" = "S": the purchases screen prints a voucher after a purchase.
    bool printVoucher = false;
    // "Porta": the device or file that receives the raw voucher.
    QString voucherPort = QStringLiteral("/dev/lp0");
    // "Espera": how long that device may stay silent before it is reported (5 s by default).
    int voucherWaitMs = 5000;
    // The wait in milliseconds for an "Espera" value: 5 s when it is no positive number,
    // kept within 1 to 120 s otherwise (a value outside is logged).
    static constexpr int MinVoucherWaitSeconds = 1;
    static constexpr int MaxVoucherWaitSeconds = 120;
    static int voucherWait(const QString &value);

    // "Loja" "Codigo" and "Nome": the branch this workstation belongs to when several
    // shops share one database; empty for a single shop.
    QString branchCode;
    QString branchName;

    // "Contingência" "Ativa" = "S": while the server cannot be reached, quick entry keeps
    // purchases at this workstation and sends them when it answers again; other writes
    // say that they need the server.
    bool offlineCounter = false;

    // From the installation's Config.ini.
    static WorkstationSettings read();
};
