#pragma once

#include <QDateTime>
#include <QList>
#include <QPageSize>
#include <QString>
#include <QVariantMap>

#include <functional>

// What a report is: paper, margins, bands and the items inside them. Every distance is
// in millimetres; item positions are relative to the band's top and to the left margin.
namespace Report {

using Row = QVariantMap;

enum class PaperFormat {
    A4Portrait,     // bottom margin 10 or 20 mm, chosen per report
    A4Landscape,    // bottom margin 20 mm
    LetterPortrait, // all margins 10 mm
    LabelSheet,     // Letter with the label-sheet margins
    Voucher         // custom 105 x 105 mm
};

struct PageSetup {
    QPageSize::PageSizeId sizeId = QPageSize::A4;
    bool landscape = false;
    // Paper as it lies on the page (landscape already swapped).
    double widthMm = 210;
    double heightMm = 297;
    double top = 10, bottom = 10, left = 10, right = 10;

    double printableWidth() const { return widthMm - left - right; }
    double printableHeight() const { return heightMm - top - bottom; }
    QPageSize pageSize() const;

    // bottomMm applies to A4 portrait only (10 or 20); the other formats have fixed margins.
    static PageSetup of(PaperFormat format, double bottomMm = 10);
};

struct Font {
    // Arial, or Liberation Sans (same metrics) where Arial is not installed.
    QString family = QStringLiteral("Arial");
    double pointSize = 8;
    bool bold = false;
    bool italic = false;
    bool operator==(const Font &) const = default;
};

enum class Align { Left, Center, Right };

enum class ItemKind {
    Text,          // fixed text
    Field,         // display text of a field of the current row
    PageNumber,    // text + the current page number
    PrintDateTime, // date and time of printing, dd/mm/yyyy hh:mm:ss
    RowCount       // number of rows of the data source
};

struct Item {
    ItemKind kind = ItemKind::Text;
    // Fixed text, or the text written before the value of the other kinds.
    QString text;
    QString field;
    // Display format for numbers ("###,##0.00"); empty prints the plain value.
    QString format;
    // Computes the text from the row instead of reading one field.
    std::function<QString(const Row &)> expression;
    double x = 0, y = 0, width = 0;
    // 0 means one line of the item's font.
    double height = 0;
    Font font;
    Align align = Align::Left;
    // Wraps inside the box instead of cutting at its right edge.
    bool wrap = false;
    // Text colour as #rrggbb; empty is black.
    QString color;

    static Item fixed(const QString &text, double x, double y, double width,
                      Align align = Align::Left, Font font = {});
    static Item fieldOf(const QString &field, double x, double y, double width,
                        Align align = Align::Left, const QString &format = {}, Font font = {});
};

struct Band {
    double height = 0;
    QList<Item> items;
    bool ruleAbove = false;
    bool ruleBelow = false;
    bool isEmpty() const { return height <= 0 && items.isEmpty(); }
};

struct Definition {
    PageSetup page;
    Band pageHeader;
    Band columnTitles;
    // Printed once, on the first page under the page header and the column titles
    // (e.g. the customer block of a statement).
    Band title;
    Band detail;
    Band summary;
    // The one list that prints nothing when it has no rows sets this to false.
    bool printWhenEmpty = true;
    // Date and time of printing; layOut() uses the current time when it is not set.
    QDateTime printedAt;
};

// The display text of a value: dates dd/mm/yyyy, times hh:mm:ss, numbers through the
// display format when there is one, otherwise plain (no trailing zeros, decimal comma).
QString displayText(const QVariant &value, const QString &format = {});

// ---- The shared page header --------------------------------------------------------

enum class TitleStyle {
    Centred,          // bold 12 pt title centred, optional line under it (period, customer name)
    Left,             // regular 10 pt title at the left under the product name
    Catalogue,        // subtitle and catalogue name at the left, regular 9 pt
    CatalogueNameOnly // catalogue name alone, 12 pt (marital-status list)
};

struct HeaderSpec {
    // "Lumivar", or the company name on the customer statements.
    QString productName = QStringLiteral("Lumivar");
    Font productFont{QStringLiteral("Arial"), 18, true, false};
    TitleStyle style = TitleStyle::Centred;
    QString title;
    // Centred style: the period line or the customer's name; empty prints nothing.
    QString subtitle;
};

// Product-name fonts of the report catalogue.
Font productFont16();
Font productFont18();
Font productFont21BoldItalic();

// The page header band: product name, title, "Página:" and the date and time of printing.
Band pageHeader(const HeaderSpec &spec, const PageSetup &page);

inline const QString SubtituloCatalogo =
    QStringLiteral("Software de Gestão de Programa de Fidelidade");

// "Período de dd/mm/yyyy a dd/mm/yyyy". An invalid date is printed as the null date.
QString periodLine(const QDate &from, const QDate &to);
// The date a period selection uses: the date field's date, or the null date when empty.
QDate periodDate(const QDate &fieldDate);

} // namespace Report
