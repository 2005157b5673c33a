#pragma once

#include "report/reportlayout.h"

class QPainter;
class QPrinter;

namespace Report {

// Puts the layout's paper size and orientation on the printer (no margins: the layout
// places everything from the paper's edge).
void setUpPrinter(QPrinter &printer, const Layout &layout);

// Draws one page with painter; pxPerMm converts millimetres to the device's pixels.
void paintPage(QPainter &painter, const Page &page, double pxPerMm);

// Draws the layout on the printer (preview, printer or PDF), honouring the page range
// the print dialog set. False with a message when the device cannot be opened.
bool print(const Layout &layout, QPrinter &printer, QString *error = nullptr);

// Writes the layout to a PDF file.
bool savePdf(const Layout &layout, const QString &path, QString *error = nullptr);

} // namespace Report
