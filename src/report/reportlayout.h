#pragma once

#include "report/datasource.h"
#include "report/reportdefinition.h"

#include <QImage>
#include <QLineF>
#include <QRectF>

// The prepared pages of a report: what the preview shows and the printer prints.
// Every position is in millimetres from the paper's top-left corner.
namespace Report {

struct PlacedText {
    QRectF rect;
    QString text;
    Font font;
    Align align = Align::Left;
    bool wrap = false;
    QString color; // #rrggbb; empty is black
};

struct PlacedRule {
    QLineF line;
};

// A picture (a chart) scaled into its box, keeping its proportions.
struct PlacedImage {
    QRectF rect;
    QImage image;
};

struct Page {
    QList<PlacedText> texts;
    QList<PlacedRule> rules;
    QList<PlacedImage> images;
    // The texts in placing order; tests and diagnostics read pages through it.
    QStringList textList() const;
    // First placed text equal to text, or nullptr.
    const PlacedText *find(const QString &text) const;
};

struct Layout {
    PageSetup page;
    QList<Page> pages;
    int pageCount() const { return int(pages.size()); }
};

// Height of one line of text in the font, in millimetres.
double lineHeight(const Font &f);

// Lays the rows of source out in pages: page header and column titles at the top of
// every page, one detail band per row, the summary once after the last row. An empty
// source gives one page with a blank detail row, unless the definition prints nothing
// when empty. Time and memory grow linearly with the number of rows.
Layout layOut(const Definition &def, const DataSource &source);

} // namespace Report
