/*
 * Draws prepared report pages with QPainter and sends them to a printer or a PDF file.
 * setUpPrinter sizes the printer to the layout's paper with zero margins, because layout positions
 * count from the paper's edge. print opens a painter on the printer, works out the page range and
 * calls paintPage for each page. savePdf combines the two for a file. paintPage scales every
 * millimetre position by pxPerMm and draws rules, then images, then texts, so the text lies on
 * top.
 */
#include "report/reportpainter.h"

#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextOption>

namespace Report {

namespace {
QFont qfontOf(const Font &f) {
    QFont q;
    // Liberation Sans has Arial's metrics; it stands in where Arial is missing.
    q.setFamilies({f.family, QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")});
    q.setPointSizeF(f.pointSize);
    q.setBold(f.bold);
    q.setItalic(f.italic);
    // The hint lets Qt choose some sans-serif font when none of the listed families is installed.
    q.setStyleHint(QFont::SansSerif);
    return q;
}

Qt::Alignment qalign(Align a) {
    switch (a) {
    case Align::Center:
        return Qt::AlignHCenter;
    case Align::Right:
        return Qt::AlignRight;
    case Align::Left:
        break;
    }
    return Qt::AlignLeft;
}
} // namespace

void setUpPrinter(QPrinter &printer, const Layout &layout) {
    // With the full page, the painter's origin is the paper's corner rather than the printable
    // area.
    printer.setFullPage(true);
    const PageSetup &p = layout.page;
    QPageSize size = p.pageSize();
    printer.setPageLayout(QPageLayout(size,
                                      p.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

void paintPage(QPainter &painter, const Page &page, double pxPerMm) {
    painter.save();
    QPen pen(Qt::black);
    // Rules are 0.25 mm wide at any resolution.
    pen.setWidthF(0.25 * pxPerMm);
    painter.setPen(pen);
    for (const PlacedRule &r : page.rules)
        painter.drawLine(QLineF(r.line.p1() * pxPerMm, r.line.p2() * pxPerMm));
    for (const PlacedImage &i : page.images) {
        const QRectF box(i.rect.topLeft() * pxPerMm, i.rect.size() * pxPerMm);
        // The image is fitted into the box keeping its proportions, then centred: a 200 × 100
        // image in a 50 × 50 box becomes 50 × 25, 12.5 below the box's top.
        QSizeF size = QSizeF(i.image.size()).scaled(box.size(), Qt::KeepAspectRatio);
        const QRectF target(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
        painter.drawImage(target, i.image);
    }
    Font current;
    // A QFont is set only when a text's font differs from the previous one; first forces the
    // setting for the first text even if it equals the default Font.
    bool first = true;
    for (const PlacedText &t : page.texts) {
        if (first || !(t.font == current)) {
            painter.setFont(qfontOf(t.font));
            current = t.font;
            first = false;
        }
        // The pen is set for every text, since each text may carry its own colour.
        painter.setPen(t.color.isEmpty() ? QColor(Qt::black) : QColor(t.color));
        const QRectF box(t.rect.topLeft() * pxPerMm, t.rect.size() * pxPerMm);
        if (t.wrap) {
            QTextOption opt(qalign(t.align) | Qt::AlignTop);
            opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            painter.save();
            // The clip hides wrapped lines that run past the box's bottom.
            painter.setClipRect(box);
            painter.drawText(box, t.text, opt);
            painter.restore();
        } else {
            // One line that does not grow: what does not fit is cut at the box's edge.
            painter.drawText(box, int(qalign(t.align) | Qt::AlignTop | Qt::TextSingleLine), t.text);
        }
    }
    painter.restore();
}

bool print(const Layout &layout, QPrinter &printer, QString *error) {
    if (layout.pageCount() == 0)
        return true;
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = printer.outputFileName().isEmpty()
                         ? QStringLiteral("Não foi possível iniciar a impressão.")
                         : QStringLiteral("Não foi possível gravar o arquivo %1.")
                               .arg(printer.outputFileName());
        return false;
    }
    // Dots per inch divided by 25.4 gives dots per millimetre, e.g. 1200 dpi gives about 47.24.
    const double pxPerMm = printer.resolution() / 25.4;
    int from = 1, to = layout.pageCount();
    // A fromPage of 0 means every page, a toPage of 0 means up to the end, and the end is clamped
    // to the page count: range 2–9 on 5 pages prints 2–5.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(1, printer.fromPage());
        to = std::min(to, printer.toPage() > 0 ? printer.toPage() : to);
    }
    bool firstPage = true;
    for (int i = from; i <= to; ++i) {
        // A new page is started between pages only; starting one before the first page would leave
        // a blank sheet.
        if (!firstPage)
            printer.newPage();
        firstPage = false;
        paintPage(painter, layout.pages.at(i - 1), pxPerMm);
    }
    // The result of end() is returned as the success of the whole print.
    return painter.end();
}

bool savePdf(const Layout &layout, const QString &path, QString *error) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setCreator(QStringLiteral("Lumivar"));
    setUpPrinter(printer, layout);
    return print(layout, printer, error);
}

} // namespace Report
