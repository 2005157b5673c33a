#pragma once

#include "report/datasource.h"
#include "report/reportlayout.h"

#include <QDate>
#include <functional>

// Small builders shared by the management lists: column titles and detail rows made
// from one column table, and summary lines.
namespace Report {

struct Column {
    QString title = {};
    QString field = {};
    double x = 0;
    double width = 0;
    Align align = Align::Left;
    QString format = {};
    // Computes the cell from the row instead of reading field.
    std::function<QString(const Row &)> expression = {};
};

// Column titles (bold 8 pt, or regular when boldTitles is false) with a rule below, and
// one detail line of regular 8 pt per row.
void addColumns(Definition &d, const QList<Column> &columns, bool boldTitles = true);

// Adds one summary line: a label followed by the row count (count = true) or a fixed value.
void addSummaryLine(Definition &d, const QString &label, const Font &font, bool count,
                    const QString &value = {});

// What a window does with a prepared report: the preview by default (previewIn of the
// preview window); tests keep it.
using Visualizar = std::function<void(Layout)>;

} // namespace Report
