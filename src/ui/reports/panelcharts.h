#pragma once

#include "domain/reports/programmepanel.h"
#include "report/reportlayout.h"

#include <QImage>
#include <QList>
#include <QSize>

QT_BEGIN_NAMESPACE
class QChart;
QT_END_NAMESPACE

// The panel's charts, made from computed figures; the window shows them and the printed
// panel and the saved picture draw fresh copies at a fixed size.
namespace PanelCharts {

// objectNames of the chart views, in the order make() returns the charts.
QStringList names();
// Value and average ticket, points earned and redeemed, new customers (per month),
// customers by average-ticket band, the ten best by average ticket and by points.
// The caller owns the charts.
QList<QChart *> make(const ProgrammePanel::Result &r);

// What a chart shows, in words, for a screen reader: each series with its values by
// category, the top of a list of best customers first.
QString describe(const QChart *chart);
// One chart drawn at size (pixels), drawn twice as fine for print.
QImage render(QChart *chart, const QSize &size);
// Every chart, columns to a row, each cell of cellSize.
QImage sheet(const ProgrammePanel::Result &r, const QSize &cellSize, int columns);
// The printed panel: one A4 landscape page with the usual header, the figures and the
// charts.
Report::Layout layout(const ProgrammePanel::Result &r, const QDateTime &printedAt = {});
// Every chart, one image each.
QList<QImage> images(const ProgrammePanel::Result &r, const QSize &size);

} // namespace PanelCharts
