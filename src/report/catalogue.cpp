/*
 * Maps each report's class name to its paper format, bottom margin, product-name font and title
 * style, and builds a report's starting Definition from that entry. catalogueDefinition looks the
 * name up and turns format and bottom margin into a PageSetup. It then builds the page header band
 * for that page's printable width and leaves the other bands to the caller.
 */
#include "report/catalogue.h"

#include <QHash>

namespace Report {

CatalogueEntry catalogueEntry(const QString &reportName) {
    using P = PaperFormat;
    using T = TitleStyle;
    // The table is built once, on the first call, and names are matched exactly, case included.
    static const QHash<QString, CatalogueEntry> entries = {
        {QStringLiteral("TFormQRRankTM"), {P::A4Portrait, 20, productFont18(), T::Centred}},
        {QStringLiteral("TFormQRRankPontos"), {P::A4Portrait, 10, productFont18(), T::Centred}},
        {QStringLiteral("TFormQRAniv"), {P::A4Landscape, 20, productFont18(), T::Left}},
        {QStringLiteral("TQRClientesNovos"), {P::A4Landscape, 20, productFont18(), T::Left}},
        {QStringLiteral("TFormQRCliInativos"), {P::A4Landscape, 20, productFont18(), T::Left}},
        {QStringLiteral("TFormQRVendasValor"), {P::A4Portrait, 20, productFont16(), T::Centred}},
        {QStringLiteral("TFormQRProdServ"), {P::A4Landscape, 20, productFont16(), T::Centred}},
        {QStringLiteral("TFormQRPontosCD"), {P::A4Portrait, 10, productFont16(), T::Centred}},
        {QStringLiteral("TFormQRBrindesResgPontos"),
         {P::A4Portrait, 10, productFont16(), T::Centred}},
        {QStringLiteral("TFormQRBrindesResgProd"),
         {P::A4Portrait, 10, productFont16(), T::Centred}},
        {QStringLiteral("TFormQRClientes"), {P::A4Portrait, 20, productFont18(), T::Centred}},
        {QStringLiteral("TFormQRResgPontos"), {P::A4Portrait, 10, productFont16(), T::Centred}},
        {QStringLiteral("TFormQRResgPontos2"), {P::A4Portrait, 10, productFont16(), T::Centred}},
        {QStringLiteral("TFormExtratoFinanceiro"), {P::A4Portrait, 10, productFont18(), T::Left}},
        {QStringLiteral("TFormExtratoProdServ"), {P::A4Portrait, 10, productFont18(), T::Left}},
        {QStringLiteral("TFormQRBrindes"), {P::LetterPortrait, 10, productFont16(), T::Catalogue}},
        {QStringLiteral("TFormQRProd"), {P::LetterPortrait, 10, productFont16(), T::Catalogue}},
        {QStringLiteral("TFormQRAtendentes"),
         {P::LetterPortrait, 10, productFont16(), T::Catalogue}},
        {QStringLiteral("TFormQRTimes"), {P::LetterPortrait, 10, productFont16(), T::Catalogue}},
        {QStringLiteral("TFormQRFaixas"), {P::LetterPortrait, 10, productFont16(), T::Catalogue}},
        {QStringLiteral("TFormQRProfissao"), {P::A4Portrait, 20, productFont16(), T::Catalogue}},
        {QStringLiteral("TFormQREstCivil"),
         {P::LetterPortrait, 10, productFont21BoldItalic(), T::CatalogueNameOnly}},
    };
    // An unknown name falls back to CatalogueEntry's member defaults.
    return entries.value(reportName, CatalogueEntry());
}

Definition catalogueDefinition(const QString &reportName, const QString &title,
                               const QString &subtitle, const QString &productName) {
    const CatalogueEntry e = catalogueEntry(reportName);
    Definition d;
    // Only A4 portrait uses the entry's bottom value; PageSetup::of sets landscape's bottom margin
    // to 20 mm and leaves Letter's at the default, so the bottom values in those rows have no
    // effect.
    d.page = PageSetup::of(e.format, e.bottom);
    HeaderSpec h;
    h.productName = productName;
    h.productFont = e.productFont;
    h.style = e.style;
    h.title = title;
    h.subtitle = subtitle;
    // The header is built after the page is set, because its item widths come from the page's
    // printable width.
    d.pageHeader = pageHeader(h, d.page);
    // The profession list is the one list that prints nothing when empty.
    d.printWhenEmpty = reportName != QStringLiteral("TFormQRProfissao");
    return d;
}

} // namespace Report
