#pragma once

#include "report/reportdefinition.h"

// Page format, product-name size and title style of every report of the system, so
// each report window starts from the same definition.
namespace Report {

struct CatalogueEntry {
    PaperFormat format = PaperFormat::A4Portrait;
    double bottom = 10;
    Font productFont = productFont16();
    TitleStyle style = TitleStyle::Centred;
};

// The entry for a report class name (RankingByTicketList, TFormQRBrindes ...); an unknown name
// gives A4 portrait, bottom 10 mm, 16 pt and a centred title.
CatalogueEntry catalogueEntry(const QString &reportName);

// A definition with the entry's page and page header; the caller adds the other bands.
// subtitle is the period line or the customer's name under a centred title.
Definition catalogueDefinition(const QString &reportName, const QString &title,
                               const QString &subtitle = {},
                               const QString &productName = QStringLiteral("Lumivar"));

} // namespace Report
