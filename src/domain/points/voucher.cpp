/*
 * Builds the loyalty voucher for a purchase in two forms. purchaseVoucher fills VoucherData from
 * the shop settings and the purchase's figures, and outputForType picks the form from the printer
 * type. MontaFilipeta writes fixed-width text lines encoded as windows-1252, which voucherBytes
 * joins with CRLF for a raw printer; voucherDefinition lays out the same content as a report. Both
 * forms fall back to the current time when printedAt is invalid.
 */
#include "domain/points/voucher.h"

#include "domain/settings/shopsettings.h"
#include "foundation/formats.h"
#include "foundation/rotinasgerais.h"
#include "report/reportlayout.h"

#include <QSqlRecord>
#include <QStringEncoder>

using RotinasGerais::AlinhaTexto;

// Copies only the shop's texts and linesAfterVoucher; the customer and points fields are left as
// they are.
void VoucherData::loadSettings(const ShopSettings &c) {
    msgPub = c.advertisingMessage;
    empresa = c.companyName;
    endereco = c.companyAddress;
    bairro = c.companyDistrict;
    cidadeEmpresa = c.companyCity;
    ufEmpresa = c.companyState;
    telEmpresa = c.companyPhones;
    outrosEmpresa = c.companyOtherContact;
    linhasApos = c.linesAfterVoucher;
}

VoucherData purchaseVoucher(const ShopSettings &config, const VoucherFigures &figures,
                            const QDateTime &at, VoucherSource source) {
    VoucherData d;
    d.loadSettings(config);
    d.customerName = figures.customerName;
    d.cardNumber = figures.cardNumber;
    d.pointsEarned = figures.pointsEarned;
    d.balance = figures.balance;
    d.printedAt = at;
    // The counter's report voucher writes plain numbers (12,5), the purchases screen's
    // "###,###,##0.00".
    d.plainNumbers = source == VoucherSource::QuickEntry;
    return d;
}

// Only "J" selects the report form; any other value, empty included, gives raw text.
VoucherOutput outputForType(const QString &tipoImpressora) {
    return tipoImpressora == QStringLiteral("J") ? VoucherOutput::Report : VoucherOutput::RawText;
}

namespace {
const QString Centro = QStringLiteral("taCenter");
const QString Branca = QStringLiteral(" ");
// Raw printer control sequences, sent as the first characters of the lines they precede.
const QString EscDc2 = QStringLiteral("\x1b\x12");
const QString EscSi = QStringLiteral("\x1b\x0f");

// A text broken at spaces into lines of at most width characters.
QStringList noteLines(const QString &text, int width) {
    QStringList lines;
    QString line;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        // A word is added to the current line only while line, space and word fit within width.
        // With width 5, "aa bb cc" gives "aa bb" and "cc". A word longer than width is not split
        // and stands alone on its line.
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

QString dataHora(const QDateTime &m, const QString &separador) {
    return Formats::date(m.date()) + separador + Formats::time(m.time());
}
} // namespace

QList<QByteArray> MontaFilipeta(const VoucherData &d) {
    // An invalid printedAt falls back to the clock.
    const QDateTime m = d.printedAt.isValid() ? d.printedAt : QDateTime::currentDateTime();
    const QString pontos = QStringLiteral("###,##0.00");
    QStringList l;
    l << Branca << Branca;
    l << EscDc2 + AlinhaTexto(QStringLiteral("Comprovante de Participação"), 40, Centro);
    l << AlinhaTexto(QStringLiteral("no Programa de Fidelidade"), 40, Centro);
    l << Branca << Branca;
    // The 9-character label plus at most 31 characters of name make 40, the width the centred
    // lines use.
    l << QStringLiteral("Cliente: ") + d.customerName.left(31);
    l << Branca;
    l << QStringLiteral("N.Cartao: ") + d.cardNumber;
    l << QStringLiteral("Data/Hora: ") + dataHora(m, QStringLiteral("  "));
    l << Branca;
    l << QStringLiteral("Pontos conquistados: ") + Formats::formatFloat(d.pointsEarned, pontos);
    // A balance note, when present, replaces the balance line and is wrapped to 40 characters.
    if (d.balanceNote.isEmpty())
        l << QStringLiteral("Saldo de pontos    : ") + Formats::formatFloat(d.balance, pontos);
    else
        l << noteLines(d.balanceNote, 40);
    if (!d.expiryLine.isEmpty())
        l << d.expiryLine.left(40);
    l << Branca << Branca;
    l << AlinhaTexto(d.msgPub.left(40), 40, Centro);
    l << Branca;
    l << QString(38, u'=');
    // The company block is centred in 60 characters after EscSi; EscDc2 appears again in the line
    // that follows it.
    l << EscSi + AlinhaTexto(d.empresa.left(60), 60, Centro);
    l << AlinhaTexto((d.endereco + u'-' + d.bairro).left(60), 60, Centro);
    l << AlinhaTexto(d.cidadeEmpresa + u'-' + d.ufEmpresa + QStringLiteral("-Tel.: ") +
                         d.telEmpresa,
                     60, Centro);
    l << AlinhaTexto(d.outrosEmpresa, 60, Centro);
    l << EscDc2 + QString(5, u' ');
    // A zero or negative linesAfterVoucher adds no blank lines.
    for (int i = 0; i < d.linhasApos; ++i)
        l << Branca;

    // Each line is encoded on its own, so the result keeps one QByteArray per line.
    QStringEncoder enc("windows-1252");
    QList<QByteArray> out;
    out.reserve(l.size());
    for (const QString &s : l)
        out << QByteArray(enc.encode(s));
    return out;
}

// Every line, the last included, ends with CRLF.
QByteArray voucherBytes(const VoucherData &d) {
    QByteArray b;
    for (const QByteArray &line : MontaFilipeta(d))
        b += line + "\r\n";
    return b;
}

Report::Definition voucherDefinition(const VoucherData &d) {
    using Report::Align;
    using Report::Font;
    using Report::Item;
    const QDateTime m = d.printedAt.isValid() ? d.printedAt : QDateTime::currentDateTime();
    // plainNumbers, set by purchaseVoucher for the quick entry, chooses Formats::plain over the
    // grouped two-decimal format.
    const auto numero = [&d](double v) {
        return d.plainNumbers ? Formats::plain(v)
                              : Formats::formatFloat(v, QStringLiteral("###,###,##0.00"));
    };
    Report::Definition def;
    def.page = Report::PageSetup::of(Report::PaperFormat::Voucher);
    def.printedAt = m;
    const double w = def.page.printableWidth();
    const Font title{QStringLiteral("Arial"), 10, true, false};
    const Font texto{QStringLiteral("Arial"), 8, false, false};

    Report::Band &h = def.pageHeader;
    h.height = 50.5;
    // The date and time share the card number's y of 22.2 and sit right-aligned on the same row.
    h.items
        << Item::fixed(QStringLiteral("Comprovante de Participação "), 0, 0, w, Align::Center,
                       title)
        << Item::fixed(QStringLiteral("no Programa de Fidelidade"), 0, 5.3, w, Align::Center, title)
        << Item::fixed(QStringLiteral("Cliente: ") + d.customerName, 0, 18.0, w, Align::Left, texto)
        << Item::fixed(QStringLiteral("N. Cartão: ") + d.cardNumber, 0, 22.2, w, Align::Left, texto)
        << Item::fixed(QStringLiteral("Data/Hora: ") + dataHora(m, QStringLiteral(" ")), 0, 22.2, w,
                       Align::Right, texto)
        << Item::fixed(QStringLiteral("Pontos conquistados: ") + numero(d.pointsEarned), 0, 29.6, w,
                       Align::Left, texto)
        << Item::fixed(d.balanceNote.isEmpty()
                           ? QStringLiteral("Saldo de pontos: ") + numero(d.balance)
                           : d.balanceNote,
                       0, 34.9, w, Align::Left, texto)
        << Item::fixed(d.msgPub, 0, 43.4, w, Align::Center, texto);
    // When present, the expiry line sits at 39.1, between the balance at 34.9 and the message at
    // 43.4.
    if (!d.expiryLine.isEmpty())
        h.items << Item::fixed(d.expiryLine, 0, 39.1, w, Align::Left, texto);

    Report::Band &s = def.summary;
    s.height = 13.8;
    s.ruleAbove = true;
    // The summary repeats the company's name, address and phones, centred, below a rule.
    s.items << Item::fixed(d.empresa, 0, 1.1, w, Align::Center, texto)
            << Item::fixed(d.endereco + QStringLiteral(" - ") + d.bairro, 0, 5.3, w, Align::Center,
                           texto)
            << Item::fixed(d.cidadeEmpresa + QStringLiteral(" - ") + d.ufEmpresa +
                               QStringLiteral(" - Tel.:") + d.telEmpresa,
                           0, 9.5, w, Align::Center, texto);
    return def;
}
