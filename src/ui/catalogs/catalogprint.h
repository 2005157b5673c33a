#pragma once

#include "domain/catalogs/catalogreports.h"
#include "report/reportdefinition.h"

class DataSet;

// The catalogue lists printed through the report engine.
namespace CatalogPrint {

// The definition of a catalogue list: the catalogue page header, one column title per
// column and one detail line per row, each cell as the list report writes it.
Report::Definition definition(const CatalogReports::ListReport &report);
// Lays the list out and shows it in the preview.
void preview(const CatalogReports::ListReport &report, const DataSet &rows, QWidget *owner);
// Makes "Imprimir" of every catalogue window print through the engine.
void install();

} // namespace CatalogPrint
