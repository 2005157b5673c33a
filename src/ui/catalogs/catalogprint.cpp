/*
 * Builds report definitions for the catalogue lists and shows them in the preview. definition
 * places the columns side by side, 1 mm apart, as bold titles and detail cells. preview wraps each
 * DataSet record in a Row under "__record", so each cell's expression can hand that record back to
 * the list report for its text.
 */
#include "ui/catalogs/catalogprint.h"

#include "db/dataset.h"
#include "report/catalogue.h"
#include "report/datasource.h"
#include "report/reportlayout.h"
#include "ui/kit/busycursor.h"
#include "ui/kit/reportpreviewdialog.h"

namespace CatalogPrint {

namespace {
// Right is tested before centre, so an alignment that has both flags prints right-aligned.
Report::Align align(Qt::Alignment a) {
    if (a & Qt::AlignRight)
        return Report::Align::Right;
    if (a & Qt::AlignHCenter)
        return Report::Align::Center;
    return Report::Align::Left;
}
} // namespace

Report::Definition definition(const CatalogReports::ListReport &report) {
    Report::Definition d = Report::catalogueDefinition(report.reportClass, report.title);
    d.printWhenEmpty = report.printWhenEmpty;
    Report::Font bold;
    bold.bold = true;
    d.columnTitles.height = 5;
    d.columnTitles.ruleBelow = true;
    d.detail.height = 4.2;
    // Columns start 1 mm after the previous one ends: widths 30 and 50 put them at 0 and 31 mm.
    double x = 0;
    for (const CatalogReports::Column &c : report.columns) {
        d.columnTitles.items << Report::Item::fixed(c.title, x, 0.5, c.widthMm, align(c.alignment),
                                                    bold);
        Report::Item cell = Report::Item::fieldOf(c.field, x, 0, c.widthMm, align(c.alignment));
        // The row carries the list's record, so each cell is written as the list shows it.
        cell.expression = [report, c](const Report::Row &row) {
            return report.cell(c, row.value(QStringLiteral("__record")).value<QSqlRecord>());
        };
        d.detail.items << cell;
        x += c.widthMm + 1;
    }
    return d;
}

void preview(const CatalogReports::ListReport &report, const DataSet &rows, QWidget *owner) {
    // The source holds rows by reference, which lasts only while layOut runs; layOut finishes
    // before the preview is shown.
    const Report::CallbackSource source(rows.count(), [&rows](int i) {
        Report::Row r;
        r.insert(QStringLiteral("__record"), QVariant::fromValue(rows.recordAt(i)));
        return r;
    });
    Report::preview(BusyCursor::during([&] { return Report::layOut(definition(report), source); }),
                    owner);
}

} // namespace CatalogPrint
