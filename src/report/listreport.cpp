/*
 * Fills a report Definition's column-title, detail and summary bands. addColumns adds one title
 * item and one detail item per column at the same x and width, so titles and values line up.
 * addSummaryLine stacks lines in the summary band, each placed 1 mm below the band's current
 * height, which it then extends.
 */
#include "report/listreport.h"

namespace Report {

void addColumns(Definition &d, const QList<Column> &columns, bool boldTitles) {
    const Font title{QStringLiteral("Arial"), 8, boldTitles, false};
    const Font detail;
    // Band heights are the font's line height plus a little padding, inside which the items sit at
    // fixed y offsets.
    d.columnTitles.height = lineHeight(title) + 1.5;
    d.columnTitles.ruleBelow = true;
    d.detail.height = lineHeight(detail) + 0.5;
    for (const Column &c : columns) {
        d.columnTitles.items << Item::fixed(c.title, c.x, 0.75, c.width, c.align, title);
        Item i = Item::fieldOf(c.field, c.x, 0.25, c.width, c.align, c.format, detail);
        // The column's expression is copied onto the detail item as is; it stays empty when the
        // column reads its field.
        i.expression = c.expression;
        d.detail.items << i;
    }
}

void addSummaryLine(Definition &d, const QString &label, const Font &font, bool count,
                    const QString &value) {
    // The rule above is set only when the first summary line is added.
    if (d.summary.isEmpty())
        d.summary.ruleAbove = true;
    const double y = d.summary.height + 1;
    // Room for the label by a generous average character width, so it is never cut.
    const double labelWidth = double(label.size()) * font.pointSize * 0.22 + 2;
    Item l = Item::fixed(label, 0, y, labelWidth, Align::Left, font);
    d.summary.items << l;
    Item v;
    v.kind = count ? ItemKind::RowCount : ItemKind::Text;
    v.text = value;
    v.x = labelWidth + 1;
    v.y = y;
    v.width = 60;
    v.font = font;
    d.summary.items << v;
    d.summary.height = y + lineHeight(font);
}

} // namespace Report
