#pragma once

#include "report/reportlayout.h"

// The mailing-label sheet used by every label run: Letter portrait, ten rows of three
// labels, six lines per label.
namespace Labels {

enum class Variant {
    Standard,
    // Birthday list: line 1 carries the birth day and month, line 3 the combined address.
    Birthday
};

inline constexpr double RowHeight = 25.4;
inline constexpr double LabelWidth = 66.7;
inline constexpr double TextTop = 3.2;
inline constexpr double Offsets[3] = {0.0, 69.6, 140.5};
inline constexpr int RowsPerSheet = 10;

// The six lines of one label for a row of the selection.
QStringList lines(const Report::Row &row, Variant variant = Variant::Standard);

// Sheets filled left to right, then top to bottom (row k holds rows 3k+1..3k+3);
// an empty selection gives no sheet.
Report::Layout layOut(const Report::DataSource &source, Variant variant = Variant::Standard);

} // namespace Labels
