/*
 * Builds the pieces of an invented, authorised NFC-e: a CPF with check digits, a 44-digit access
 * key for an issuer and a number, and the nfeProc XML document. The document carries the key, the
 * issue time, the issuer's CNPJ, the buyer's CPF and a single value used for the item, the totals
 * and the payment.
 */
#include "receiptgen.h"

#include "domain/receipts/fiscalcodes.h"

namespace ReceiptGen {

// The number is padded to nine digits, and two rounds each append one check digit. Each digit is
// weighted from size + 1 down to 2, so 10..2 over nine digits and then 11..2 over ten. Example
// nine = 0: both sums are 0, 11 - 0 maps to 0, and the result is "00000000000".
QString cpf(int nine) {
    const QString base = QStringLiteral("%1").arg(nine, 9, 10, QLatin1Char('0'));
    QString d = base;
    for (int round = 0; round < 2; ++round) {
        int sum = 0;
        for (int i = 0; i < d.size(); ++i)
            sum += (d.size() + 1 - i) * (d[i].unicode() - '0');
        const int c = 11 - sum % 11;
        d += QChar(u'0' + (c >= 10 ? 0 : c));
    }
    return d;
}

QString key(const QString &cnpj, int n) {
    // cUF, year and month, issuer, model 65, series 1, number, normal issue, code.
    const QString first = QStringLiteral("352611") + cnpj + QStringLiteral("65001") +
                          QStringLiteral("%1").arg(n, 9, 10, QLatin1Char('0')) + u'1' +
                          QStringLiteral("%1").arg(n % 100000000, 8, 10, QLatin1Char('0'));
    return first + QString::number(FiscalCodes::accessKeyDigit(first));
}

QByteArray receipt(const QString &k, const QString &cnpj, const QString &cpf,
                   const QDateTime &issued, double value) {
    // Two decimals with a dot, e.g. 12.5 gives "12.50".
    const QString v = QString::number(value, 'f', 2);
    const QString when = issued.toString(Qt::ISODate);
    // %1 (the key) appears twice, %2 (the ISO time) serves as both the issue and the receipt time,
    // and %5 (the value) appears five times. One multi-argument arg fills every occurrence in a
    // single pass, and the text is returned as UTF-8.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe>"
               "<infNFe Id=\"NFe%1\" versao=\"4.00\"><ide><cUF>35</cUF><mod>65</mod>"
               "<serie>1</serie><dhEmi>%2</dhEmi><tpNF>1</tpNF><tpAmb>1</tpAmb></ide>"
               "<emit><CNPJ>%3</CNPJ><xNome>LOJA</xNome></emit>"
               "<dest><CPF>%4</CPF><indIEDest>9</indIEDest></dest>"
               "<det nItem=\"1\"><prod><cProd>1</cProd><xProd>ITEM</xProd><qCom>1.0000</qCom>"
               "<vProd>%5</vProd></prod><imposto><ICMS><ICMSSN102><orig>0</orig>"
               "<CSOSN>102</CSOSN></ICMSSN102></ICMS></imposto></det>"
               "<total><ICMSTot><vProd>%5</vProd><vNF>%5</vNF></ICMSTot></total>"
               "<pag><detPag><tPag>01</tPag><vPag>%5</vPag></detPag></pag></infNFe></NFe>"
               "<protNFe versao=\"4.00\"><infProt><tpAmb>1</tpAmb><chNFe>%1</chNFe>"
               "<dhRecbto>%2</dhRecbto><nProt>135260000000001</nProt><cStat>100</cStat>"
               "<xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe></nfeProc>\n")
        .arg(k, when, cnpj, cpf, v)
        .toUtf8();
}

} // namespace ReceiptGen
