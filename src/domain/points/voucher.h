#pragma once

#include "report/reportdefinition.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

struct ShopSettings;

// The participation voucher handed to the customer after a purchase.
struct VoucherData {
    QString customerName;
    QString cardNumber;
    double pointsEarned = 0; // points this purchase earned
    double balance = 0;      // balance after it
    // Printed instead of the balance when it is not known (a purchase kept at the
    // workstation while the server was away); empty: the balance.
    QString balanceNote;
    QDateTime printedAt;
    // From the settings row the calling window read.
    QString msgPub, empresa, endereco, bairro, cidadeEmpresa, ufEmpresa, telEmpresa, outrosEmpresa;
    int linhasApos = 0;
    // The quick purchase entry prints plain numbers (12,5) on the report voucher; the
    // purchases screen prints "###,###,##0.00".
    bool plainNumbers = false;
    // "Vencem em ..." after the balance, only with a validity set (empty: no line).
    QString expiryLine;

    // Fills the shop's data, MSGPUB and LINHASAPOS from a row of Config.
    void loadSettings(const ShopSettings &config);
};

enum class VoucherOutput {
    RawText, // raw text lines to the receipt printer's port
    Report   // 105 x 105 mm report on the default printer
};

// What one purchase's voucher says of it.
struct VoucherFigures {
    QString customerName;
    QString cardNumber;
    double pointsEarned = 0;
    double balance = 0; // the customer's balance after the purchase
};
// The windows that print a purchase's voucher: they write its numbers differently.
enum class VoucherSource { QuickEntry, PurchasesScreen };
// The voucher of a purchase printed at a moment, with the shop's data and message from
// the settings the window read.
VoucherData purchaseVoucher(const ShopSettings &config, const VoucherFigures &figures,
                            const QDateTime &at, VoucherSource source);

// TIPOIMPRESSORA "J" prints the report; any other value, empty included, the raw text.
VoucherOutput outputForType(const QString &tipoImpressora);

// The raw voucher's lines in Windows-1252, without their CR LF.
QList<QByteArray> MontaFilipeta(const VoucherData &d);
// The bytes sent to the port: every line followed by CR LF.
QByteArray voucherBytes(const VoucherData &d);

// The report voucher's definition (one page of 105 x 105 mm).
Report::Definition voucherDefinition(const VoucherData &d);
