/*
 * Builds the programme panel's six Qt Charts from a ProgrammePanel::Result and turns them into
 * images, a contact sheet, a printed A4 page and a spoken description. make creates charts that
 * the caller owns. images renders a fresh set through a temporary QGraphicsScene and deletes each
 * chart afterwards, and sheet and layout draw from those images. layout first lays out the header
 * and figures with an empty list source, measures how far the first page's texts and rules reach,
 * and fills the rest of the page with two rows of three charts. describe reads back the series and
 * category axes a chart holds.
 */
#include "ui/reports/panelcharts.h"

#include "report/datasource.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace PanelCharts {

namespace {
using ProgrammePanel::Ranked;

// With animation off, a chart rendered right after it is made draws its final state.
QChart *newChart(const QString &title) {
    auto *c = new QChart;
    c->setTitle(title);
    c->setAnimationOptions(QChart::NoAnimation);
    c->legend()->setAlignment(Qt::AlignBottom);
    c->setMargins(QMargins(4, 4, 4, 4));
    return c;
}

// A value axis from zero that still shows a scale when every value is zero; counts get
// whole-number ticks only.
QValueAxis *valueAxis(double max, bool whole = false) {
    auto *a = new QValueAxis;
    a->setLabelFormat(QStringLiteral("%.0f"));
    // The top is the maximum rounded up and never below 1, so all-zero data still gets a 0 to 1
    // range; a maximum of 3.2 gives a top of 4.
    const double top = std::max(std::ceil(max), 1.0);
    a->setRange(0, top);
    // Whole counts up to 5 get one tick per integer, so a top of 3 gives 4 ticks at 0, 1, 2 and 3;
    // anything else goes to applyNiceNumbers, which may widen the range.
    if (whole && top <= 5)
        a->setTickCount(int(top) + 1);
    else
        a->applyNiceNumbers();
    return a;
}

// One caption per month, in r.months order, matching the bar positions.
QStringList monthCaptions(const ProgrammePanel::Result &r) {
    QStringList l;
    for (const ProgrammePanel::Month &m : r.months)
        l << ProgrammePanel::monthCaption(m.month);
    return l;
}

// Bars of one or more sets over the months.
QChart *monthBars(
    const ProgrammePanel::Result &r, const QString &title,
    const QList<std::pair<QString, std::function<double(const ProgrammePanel::Month &)>>> &sets,
    bool whole = false) {
    QChart *c = newChart(title);
    auto *series = new QBarSeries;
    double max = 0;
    // Each set gets one value per month, in the captions' order; max runs across all sets so one
    // axis fits them all.
    for (const auto &[label, value] : sets) {
        auto *set = new QBarSet(label);
        for (const ProgrammePanel::Month &m : r.months) {
            set->append(value(m));
            max = std::max(max, value(m));
        }
        series->append(set);
    }
    c->addSeries(series);
    auto *x = new QBarCategoryAxis;
    x->append(monthCaptions(r));
    c->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    QValueAxis *y = valueAxis(max, whole);
    c->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    // A single set needs no legend.
    if (sets.size() == 1)
        c->legend()->hide();
    return c;
}

// Horizontal bars, the first category at the top.
QChart *horizontalBars(const QString &title, const QString &label, const QStringList &categories,
                       const QList<double> &values, bool whole) {
    QChart *c = newChart(title);
    auto *series = new QHorizontalBarSeries;
    auto *set = new QBarSet(label);
    QStringList cats;
    double max = 0;
    // Walks backwards because a horizontal bar series draws its first value at the bottom:
    // categories A, B, C are appended as C, B, A, so A ends up on top.
    for (qsizetype i = values.size() - 1; i >= 0; --i) {
        set->append(values.at(i));
        cats << categories.at(i);
        max = std::max(max, values.at(i));
    }
    series->append(set);
    // Each value is printed inside the end of its bar.
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
    c->addSeries(series);
    auto *y = new QBarCategoryAxis;
    y->append(cats);
    c->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    QValueAxis *x = valueAxis(max, whole);
    c->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    c->legend()->hide();
    return c;
}

QChart *topTen(const QString &title, const QString &label, const QList<Ranked> &list) {
    QStringList names;
    QList<double> values;
    for (const Ranked &r : list) {
        // The card number keeps two customers of the same name apart.
        names << QStringLiteral("%1 (%2)").arg(r.name.left(24)).arg(r.code);
        values << r.value;
    }
    // An empty ranking gets one zero bar with a caption, so the chart still has a category and the
    // axis still gets its 0 to 1 scale.
    if (list.isEmpty()) {
        names << QStringLiteral("Sem compras no período");
        values << 0;
    }
    return horizontalBars(title, label, names, values, false);
}
} // namespace

// The order must stay the same as the charts make() returns.
QStringList names() {
    return {QStringLiteral("grVendasMes"),        QStringLiteral("grPontosMes"),
            QStringLiteral("grClientesNovosMes"), QStringLiteral("grFaixasTM"),
            QStringLiteral("grTopTicket"),        QStringLiteral("grTopPontos")};
}

QList<QChart *> make(const ProgrammePanel::Result &r) {
    using ProgrammePanel::Month;
    QList<QChart *> charts;

    // The sales chart is one bar set plus a line series on an axis of its own at the right.
    QChart *sales = monthBars(
        r, QStringLiteral("Valor das compras e ticket médio por mês"),
        {{QStringLiteral("Valor das compras (R$)"), [](const Month &m) { return m.value; }}});
    // Shown again because monthBars hides the legend of a single set; this way the line's name
    // also appears.
    sales->legend()->show();
    auto *ticket = new QLineSeries;
    ticket->setName(QStringLiteral("Ticket médio (R$)"));
    double maxTicket = 0;
    for (qsizetype i = 0; i < r.months.size(); ++i) {
        // The line's x is the month index, so point i sits over the i-th bar category once
        // attached to the category axis; describe maps x back to that caption.
        ticket->append(double(i), r.months.at(i).averageTicket);
        maxTicket = std::max(maxTicket, r.months.at(i).averageTicket);
    }
    sales->addSeries(ticket);
    ticket->attachAxis(sales->axes(Qt::Horizontal).first());
    // The right axis is scaled from the largest average ticket alone, independent of the bars'
    // axis.
    QValueAxis *right = valueAxis(maxTicket);
    sales->addAxis(right, Qt::AlignRight);
    ticket->attachAxis(right);
    charts << sales;

    charts << monthBars(
        r, QStringLiteral("Pontos ganhos x resgatados por mês"),
        {{QStringLiteral("Ganhos"), [](const Month &m) { return m.pointsEarned; }},
         {QStringLiteral("Resgatados"), [](const Month &m) { return m.pointsRedeemed; }}});
    // whole is true because new customers are counts.
    charts << monthBars(
        r, QStringLiteral("Clientes novos por mês"),
        {{QStringLiteral("Clientes novos"), [](const Month &m) { return double(m.newCustomers); }}},
        true);

    QStringList bands;
    QList<double> customers;
    for (const ProgrammePanel::Band &b : r.bands) {
        bands << b.caption;
        customers << double(b.customers);
    }
    // Band sizes are counts, so whole ticks apply here too.
    charts << horizontalBars(QStringLiteral("Clientes por faixa de ticket médio"),
                             QStringLiteral("Clientes"), bands, customers, true);
    charts << topTen(QStringLiteral("10 melhores clientes por ticket médio"),
                     QStringLiteral("Ticket médio (R$)"), r.topByTicket);
    charts << topTen(QStringLiteral("10 melhores clientes por pontos"), QStringLiteral("Pontos"),
                     r.topByPoints);
    return charts;
}

// The chart joins a local scene only for drawing; it is resized and its layout activated so its
// geometry is final before painting.
QImage render(QChart *chart, const QSize &size) {
    QGraphicsScene scene;
    scene.addItem(chart);
    chart->resize(size);
    chart->layout()->activate();
    // The image is twice the requested pixel size with a device pixel ratio of 2, so painting in
    // size coordinates fills it at double resolution: 460 by 300 becomes 920 by 600 pixels.
    QImage image(size * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::white);
    {
        // The painter is scoped so it finishes before the image is returned.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        scene.render(&p, QRectF(QPointF(0, 0), QSizeF(size)), QRectF(QPointF(0, 0), QSizeF(size)));
    }
    // Taken out of the scene before the scene is destroyed, since a QGraphicsScene deletes the
    // items it still holds; the chart stays the caller's.
    scene.removeItem(chart);
    return image;
}

QList<QImage> images(const ProgrammePanel::Result &r, const QSize &size) {
    QList<QImage> list;
    for (QChart *c : make(r)) {
        // Each chart from make is owned only for its iteration and deleted once rendered.
        std::unique_ptr<QChart> owned(c);
        list << render(c, size);
    }
    return list;
}

QImage sheet(const ProgrammePanel::Result &r, const QSize &cellSize, int columns) {
    const QList<QImage> cells = images(r, cellSize);
    // Rows round up: 6 charts in 4 columns give 2 rows, the last with two blank white cells.
    const int rows = int((cells.size() + columns - 1) / columns);
    QImage image(QSize(cellSize.width() * columns, cellSize.height() * rows) * 2,
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::white);
    QPainter p(&image);
    // Positions are in logical units; the sheet and the cells both use a pixel ratio of 2.
    for (qsizetype i = 0; i < cells.size(); ++i)
        p.drawImage(QPointF(double(i % columns) * cellSize.width(),
                            double(i / columns) * cellSize.height()),
                    cells.at(i));
    return image;
}

Report::Layout layout(const ProgrammePanel::Result &r, const QDateTime &printedAt) {
    using namespace Report;
    Definition d;
    d.page = PageSetup::of(PaperFormat::A4Landscape);
    d.printedAt = printedAt;
    HeaderSpec h;
    h.productFont = productFont16();
    h.title = QStringLiteral("Painel do programa");
    h.subtitle = periodLine(r.from, r.to);
    d.pageHeader = pageHeader(h, d.page);

    // The period's figures in three columns, the programme's in a fourth.
    const double column = d.page.printableWidth() / 4, row = 4.5;
    const Font heading{QStringLiteral("Arial"), 9, true, false};
    const Font bold{QStringLiteral("Arial"), 8, true, false};
    d.title.items << Item::fixed(QStringLiteral("Período"), 0, 1, column, Align::Left, heading)
                  << Item::fixed(QStringLiteral("Programa hoje"), 3 * column, 1, column,
                                 Align::Left, heading);
    // Period figures fill three columns row by row, while programme figures stack down the fourth:
    // the fifth period figure (n = 4) lands in column 1 at y = 6 + 4.5 = 10.5.
    int inPeriod = 0, inProgramme = 0;
    for (const ProgrammePanel::FigureText &f : ProgrammePanel::figureTexts(r.figures)) {
        const int n = f.programme ? inProgramme++ : inPeriod++;
        const double x = f.programme ? 3 * column : (n % 3) * column;
        const double y = 6 + (f.programme ? n : n / 3) * row;
        // The caption sits at the left and the value is right-aligned in the same cell, 2 units
        // narrower.
        d.title.items << Item::fixed(f.caption, x, y, column - 4)
                      << Item::fixed(f.text, x, y, column - 6, Align::Right, bold);
    }
    // Room for the heading and four figure rows: 6 + 4 × 4.5 + 2 = 26.
    d.title.height = 6 + 4 * row + 2;
    d.title.ruleBelow = true;

    // With an empty ListSource only the header and the title band are laid out.
    Layout l = layOut(d, ListSource{});
    if (l.pages.isEmpty())
        return l;
    // The charts start 3 units below the lowest text or rule on the first page, and never above
    // the top margin.
    double top = d.page.top;
    for (const PlacedText &t : l.pages.first().texts)
        top = std::max(top, t.rect.bottom());
    for (const PlacedRule &rule : l.pages.first().rules)
        top = std::max(top, std::max(rule.line.y1(), rule.line.y2()));
    top += 3;
    // Two rows of three charts fill what the page has left.
    const double width = d.page.printableWidth() / 3;
    // The height left is split into two rows; the pixel size keeps each cell's proportions at 460
    // pixels wide, so a cell 90 wide and 80 high renders at 460 by 408.
    const double height = (d.page.heightMm - d.page.bottom - top) / 2;
    const QSize pixels(460, int(460 * height / width));
    const QList<QImage> charts = images(r, pixels);
    for (qsizetype i = 0; i < charts.size(); ++i)
        l.pages.first().images.append({QRectF(d.page.left + double(i % 3) * width,
                                              top + double(i / 3) * height, width - 2, height - 2),
                                       charts.at(i)});
    return l;
}

QString describe(const QChart *chart) {
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    // Whole values print without decimals and others with two, in Brazilian format: 3 gives "3"
    // and 2.5 gives "2,50".
    const auto number = [&br](double v) { return br.toString(v, 'f', v == std::floor(v) ? 0 : 2); };
    QStringList parts;
    for (QAbstractSeries *s : chart->series()) {
        QStringList cats;
        // Captions come from whichever category axis the series is attached to; without one, cats
        // stays empty and every caption is blank.
        for (QAbstractAxis *a : s->attachedAxes())
            if (auto *c = qobject_cast<QBarCategoryAxis *>(a))
                cats = c->categories();
        const auto item = [&](int i, double v) {
            return QStringLiteral("%1: %2").arg(cats.value(i), number(v));
        };
        if (auto *bars = qobject_cast<QAbstractBarSeries *>(s)) {
            // A horizontal list is drawn from the bottom up; it is read from the top.
            const bool fromTop = bars->type() == QAbstractSeries::SeriesTypeHorizontalBar;
            for (QBarSet *set : bars->barSets()) {
                QStringList items;
                for (int i = 0; i < set->count(); ++i) {
                    const int k = fromTop ? set->count() - 1 - i : i;
                    items << item(k, set->at(k));
                }
                parts << QStringLiteral("%1 — %2").arg(set->label(), items.join(u"; "));
            }
        } else if (auto *line = qobject_cast<QXYSeries *>(s)) {
            QStringList items;
            for (const QPointF &p : line->points())
                items << item(int(p.x()), p.y());
            parts << QStringLiteral("%1 — %2").arg(line->name(), items.join(u"; "));
        }
    }
    // Series are joined with ". ", and each series' items with "; ".
    return parts.join(u". ");
}

} // namespace PanelCharts
