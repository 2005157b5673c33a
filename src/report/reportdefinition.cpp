/*
 * Builds the pieces of a report definition: page setups for the paper formats, text and field
 * items, the shared product fonts and the page header band. It also turns stored values into
 * printed text. pageHeader stacks the product name, page number and print time at the top, then
 * one of four title layouts, and sets the band's height to where the last line ended plus 1 mm.
 * periodLine formats a date range through periodDate, so an invalid end prints as
 * Formats::nullDate().
 */
#include "report/reportdefinition.h"

#include "foundation/formats.h"
#include "report/reportlayout.h"

#include <QMetaType>

namespace Report {

QPageSize PageSetup::pageSize() const {
    // Standard sizes use Qt's id. Only Custom builds a size from widthMm and heightMm, with
    // ExactMatch so Qt keeps those dimensions instead of snapping to a nearby standard size.
    if (sizeId != QPageSize::Custom)
        return QPageSize(sizeId);
    return QPageSize(QSizeF(widthMm, heightMm), QPageSize::Millimeter, QString(),
                     QPageSize::ExactMatch);
}

PageSetup PageSetup::of(PaperFormat format, double bottomMm) {
    PageSetup p;
    // Fields a case does not set keep PageSetup's defaults; the A4 portrait case changes only the
    // bottom margin.
    switch (format) {
    case PaperFormat::A4Portrait:
        p.bottom = bottomMm;
        break;
    // Landscape ignores bottomMm and always uses 20 mm; width and height are swapped while sizeId
    // keeps its default.
    case PaperFormat::A4Landscape:
        p.landscape = true;
        p.widthMm = 297;
        p.heightMm = 210;
        p.bottom = 20;
        break;
    // Letter portrait ignores bottomMm as well.
    case PaperFormat::LetterPortrait:
        p.sizeId = QPageSize::Letter;
        p.widthMm = 215.9;
        p.heightMm = 279.4;
        break;
    // Labels places its boxes from these left and top margins.
    case PaperFormat::LabelSheet:
        p.sizeId = QPageSize::Letter;
        p.widthMm = 215.9;
        p.heightMm = 279.4;
        p.top = 12.7;
        p.bottom = 12.7;
        p.left = 6.35;
        p.right = 3.175;
        break;
    // This is the only Custom format, so pageSize() builds this 105 mm square from these
    // dimensions.
    case PaperFormat::Voucher:
        p.sizeId = QPageSize::Custom;
        p.widthMm = 105;
        p.heightMm = 105;
        p.top = 10;
        p.bottom = 10;
        p.left = 5;
        p.right = 10;
        break;
    }
    return p;
}

Item Item::fixed(const QString &text, double x, double y, double width, Align align, Font font) {
    Item i;
    i.kind = ItemKind::Text;
    i.text = text;
    i.x = x;
    i.y = y;
    i.width = width;
    i.align = align;
    i.font = std::move(font);
    return i;
}

Item Item::fieldOf(const QString &field, double x, double y, double width, Align align,
                   const QString &format, Font font) {
    Item i;
    i.kind = ItemKind::Field;
    i.field = field;
    i.format = format;
    i.x = x;
    i.y = y;
    i.width = width;
    i.align = align;
    i.font = std::move(font);
    return i;
}

QString displayText(const QVariant &value, const QString &format) {
    // Null or invalid values print as empty text, whatever the format.
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return Formats::date(value.toDate());
    case QMetaType::QTime:
        return Formats::time(value.toTime());
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // A timestamp column that only carries a date prints as a date.
        return dt.time() == QTime(0, 0) ? Formats::date(dt.date()) : Formats::dateTime(dt);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        // Floating values with no format go through Formats::plain; with a format, through
        // formatFloat.
        return format.isEmpty() ? Formats::plain(value.toDouble())
                                : Formats::formatFloat(value.toDouble(), format);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        // Integers print as plain digits unless a format is given; then they are converted to
        // double and formatted like floats.
        return format.isEmpty() ? value.toString() : Formats::formatFloat(value.toDouble(), format);
    default:
        // Strings and every other type use QVariant's own conversion.
        return value.toString();
    }
}

Font productFont16() {
    return Font{QStringLiteral("Arial"), 16, true, false};
}
Font productFont18() {
    return Font{QStringLiteral("Arial"), 18, true, false};
}
Font productFont21BoldItalic() {
    return Font{QStringLiteral("Arial"), 21, true, true};
}

Band pageHeader(const HeaderSpec &spec, const PageSetup &page) {
    // Every header item's width is the printable width or a fraction of it, so the band follows
    // the page it was built for.
    const double w = page.printableWidth();
    const Font small{QStringLiteral("Arial"), 8, false, false};
    Band b;
    b.ruleAbove = true;
    b.ruleBelow = true;

    const double top = 1;
    // The product name takes the left 60% while the page number and time are right-aligned across
    // the full width, so they share the top lines.
    b.items << Item::fixed(spec.productName, 0, top, w * 0.6, Align::Left, spec.productFont);
    Item page_;
    page_.kind = ItemKind::PageNumber;
    page_.text = QStringLiteral("Página: ");
    page_.x = 0;
    page_.y = top;
    page_.width = w;
    page_.align = Align::Right;
    page_.font = small;
    b.items << page_;
    Item when;
    when.kind = ItemKind::PrintDateTime;
    when.x = 0;
    // The print time sits one small line below the page number.
    when.y = top + lineHeight(small);
    when.width = w;
    when.align = Align::Right;
    when.font = small;
    b.items << when;

    // Titles start 1 mm below whichever is taller: the product name's line or the two small lines
    // beside it.
    double y = top + std::max(lineHeight(spec.productFont), 2 * lineHeight(small)) + 1;
    switch (spec.style) {
    case TitleStyle::Centred: {
        const Font title{QStringLiteral("Arial"), 12, true, false};
        b.items << Item::fixed(spec.title, 0, y, w, Align::Center, title);
        y += lineHeight(title);
        // An empty subtitle adds neither a line nor height.
        if (!spec.subtitle.isEmpty()) {
            const Font period{QStringLiteral("Arial"), 10, false, false};
            b.items << Item::fixed(spec.subtitle, 0, y, w, Align::Center, period);
            y += lineHeight(period);
        }
        break;
    }
    case TitleStyle::Left: {
        const Font title{QStringLiteral("Arial"), 10, false, false};
        b.items << Item::fixed(spec.title, 0, y, w, Align::Left, title);
        y += lineHeight(title);
        break;
    }
    case TitleStyle::Catalogue: {
        const Font f{QStringLiteral("Arial"), 9, false, false};
        // The catalogue style prints the fixed SubtituloCatalogo line above the title, both in the
        // same 9 pt font.
        b.items << Item::fixed(SubtituloCatalogo, 0, y, w, Align::Left, f);
        y += lineHeight(f);
        b.items << Item::fixed(spec.title, 0, y, w, Align::Left, f);
        y += lineHeight(f);
        break;
    }
    case TitleStyle::CatalogueNameOnly: {
        const Font f{QStringLiteral("Arial"), 12, false, false};
        b.items << Item::fixed(spec.title, 0, y, w, Align::Left, f);
        y += lineHeight(f);
        break;
    }
    }
    b.height = y + 1;
    return b;
}

QDate periodDate(const QDate &fieldDate) {
    // An invalid date, such as an unset period field, is replaced by Formats::nullDate() before it
    // is printed.
    return fieldDate.isValid() ? fieldDate : Formats::nullDate();
}

QString periodLine(const QDate &from, const QDate &to) {
    return QStringLiteral("Período de ") + Formats::date(periodDate(from)) + QStringLiteral(" a ") +
           Formats::date(periodDate(to));
}

} // namespace Report
