/*
 * Builds one fixed VoucherData with every field filled in: a customer and card, points earned with
 * a fractional part, a balance, a print moment and the shop's header and address. Voucher tests
 * can then compare against known values.
 */
#include "vouchersample.h"

VoucherData voucherSample() {
    VoucherData d;
    d.customerName = QStringLiteral("MARIA DA SILVA");
    d.cardNumber = QStringLiteral("123");
    d.pointsEarned = 1234.5;
    d.balance = 10;
    d.printedAt = QDateTime(QDate(2006, 7, 23), QTime(18, 26, 30));
    d.msgPub = QStringLiteral("OBRIGADO PELA PREFERENCIA!");
    d.empresa = QStringLiteral("MINHA LOJA");
    d.endereco = QStringLiteral("RUA A, 1");
    d.bairro = QStringLiteral("CENTRO");
    d.cidadeEmpresa = QStringLiteral("SAO PAULO");
    d.ufEmpresa = QStringLiteral("SP");
    d.telEmpresa = QStringLiteral("(11) 5555-0000");
    return d;
}
