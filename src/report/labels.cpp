/*
 * Turns each source row into a six-line address label and places the labels on Letter label
 * sheets. layOut walks the rows in order and starts a new page every thirty labels. It computes
 * each label's box from its row and column on the sheet and from the page margins.
 */
#include "report/labels.h"

namespace Labels {

using Report::displayText;

QStringList lines(const Report::Row &row, Variant variant) {
    const auto s = [&row](const char *field) {
        return displayText(row.value(QLatin1String(field)));
    };
    QString first = QStringLiteral("Cód: ") + s("CODCLIENTE");
    QString street;
    if (variant == Variant::Birthday) {
        // Only the first five characters of the displayed birth date are kept.
        first += QStringLiteral("     Nasc.: ") + s("DATAANIV").left(5);
        street = s("ENDERECO");
    } else {
        // The separators stay when a part is empty, as on the printed sheets.
        street = s("ENDERECO") + QStringLiteral(", ") + s("NUMERO") + QStringLiteral(", ") +
                 s("COMPLEMENTO");
    }
    return {first,
            s("CLIENTE"),
            street,
            s("BAIRRO"),
            s("CIDADE") + QStringLiteral(" - ") + s("UF"),
            QStringLiteral("CEP: ") + s("CEP")};
}

Report::Layout layOut(const Report::DataSource &source, Variant variant) {
    Report::Layout out;
    out.page = Report::PageSetup::of(Report::PaperFormat::LabelSheet);
    const int n = source.count();
    // Three labels per row and ten rows give 30 labels per sheet; the reserve rounds up, so 31
    // labels reserve two pages.
    const int perSheet = 3 * RowsPerSheet;
    out.pages.reserve((n + perSheet - 1) / perSheet);
    const Report::Font font;
    for (int i = 0; i < n; ++i) {
        if (i % perSheet == 0)
            out.pages.append(Report::Page());
        // Index 31 falls on the second sheet, row 0, column 1: x = 6.35 + 69.6 = 75.95 mm and y =
        // 12.7 + 3.2 = 15.9 mm with the label-sheet margins.
        const int sheetRow = (i % perSheet) / 3;
        const int column = i % 3;
        const QRectF box(out.page.left + Offsets[column],
                         out.page.top + sheetRow * RowHeight + TextTop, LabelWidth, RowHeight);
        out.pages.last().texts.append(
            {box, lines(source.row(i), variant).join(u'\n'), font, Report::Align::Left, true, {}});
    }
    return out;
}

} // namespace Labels
