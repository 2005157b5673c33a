#pragma once

#include "domain/catalogs/catalogreports.h"
#include "report/reportdefinition.h"

#include <functional>

class DataSet;
class QWidget;

// The catalogue lists printed through the report engine.
namespace CatalogPrint {

// The definition of a catalogue list: the catalogue page header, one column title per
// column and one detail line per row, each cell as the list report writes it.
Report::Definition definition(const CatalogReports::ListReport &report);
// Lays the list out and shows it in the preview.
void preview(const CatalogReports::ListReport &report, const DataSet &rows, QWidget *owner);
// What "Imprimir" of a catalogue window does with its list: the preview by default;
// tests keep what would be printed.
using PrintAction =
    std::function<void(const CatalogReports::ListReport &, const DataSet &, QWidget *)>;

} // namespace CatalogPrint
