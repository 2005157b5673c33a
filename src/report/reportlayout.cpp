/*
 * Turns a Definition and its DataSource into pages of placed texts and rules. layOut hands the
 * work to a one-shot Builder. Its run opens the first page, places the title once, then places one
 * detail band per row, starting a new page when the next band would pass the bottom margin, and
 * places the summary last. newPage places the page header and the column titles and resets the
 * vertical cursor. place writes a band's items at the cursor and then advances it. The current
 * page pointer and the cursor m_y are the state these methods share.
 */
#include "report/reportlayout.h"

#include "foundation/formats.h"

namespace Report {

QStringList Page::textList() const {
    QStringList r;
    r.reserve(texts.size());
    for (const PlacedText &t : texts)
        r << t.text;
    return r;
}

const PlacedText *Page::find(const QString &text) const {
    for (const PlacedText &t : texts)
        if (t.text == text)
            return &t;
    return nullptr;
}

// Points become millimetres at 25.4 mm per 72 pt, with 1.2 line spacing: an 8 pt font gives 8 ×
// 25.4 / 72 × 1.2 ≈ 3.39 mm.
double lineHeight(const Font &f) {
    return f.pointSize * 25.4 / 72.0 * 1.2;
}

namespace {

class Builder {
  public:
    Builder(const Definition &def, const DataSource &src) : m_def(def), m_src(src) {
        m_out.page = def.page;
        // The time is formatted once, so every page shows the same printing time.
        m_when = Formats::dateTime(def.printedAt.isValid() ? def.printedAt
                                                           : QDateTime::currentDateTime());
        m_count = src.count();
        // The lowest y a band may reach, e.g. 297 − 10 = 287 mm on A4 portrait.
        m_bottom = def.page.heightMm - def.page.bottom;
    }

    Layout run() {
        if (m_count == 0 && !m_def.printWhenEmpty)
            return std::move(m_out);
        // Header, column titles and title read their fields from the first row; an empty source
        // gives them an empty row. m_headerRow points at this local, which lives as long as every
        // place() call made from run.
        const Row first = m_count > 0 ? m_src.row(0) : Row();
        m_headerRow = &first;
        m_out.pages.reserve(64);
        newPage();
        place(m_def.title, m_headerRow);
        if (m_count == 0) {
            // One blank detail row keeps the page looking like a list.
            m_y += m_def.detail.height;
        }
        for (int i = 0; i < m_count; ++i) {
            // A break happens only after at least one detail on the page, so a band taller than
            // the page still prints instead of opening empty pages forever. The 1e-9 absorbs
            // rounding, so a row ending exactly at 287 mm stays on the page.
            if (m_detailsOnPage > 0 && m_y + m_def.detail.height > m_bottom + 1e-9)
                newPage();
            const Row r = m_src.row(i);
            place(m_def.detail, &r);
            ++m_detailsOnPage;
        }
        if (!m_def.summary.isEmpty()) {
            if (m_detailsOnPage > 0 && m_y + m_def.summary.height > m_bottom + 1e-9)
                newPage();
            // Summary fields read the last row, or an empty row when there are none.
            const Row last = m_count > 0 ? m_src.row(m_count - 1) : Row();
            place(m_def.summary, &last);
        }
        return std::move(m_out);
    }

  private:
    void newPage() {
        m_out.pages.append(Page());
        m_page = &m_out.pages.last();
        // Bands start at the top margin of the new page.
        m_y = m_def.page.top;
        m_detailsOnPage = 0;
        // The page has already been appended, so PageNumber items in the header read the new
        // page's number.
        place(m_def.pageHeader, m_headerRow);
        place(m_def.columnTitles, m_headerRow);
    }

    QString textOf(const Item &it, const Row *row) const {
        switch (it.kind) {
        case ItemKind::Text:
            return it.text;
        case ItemKind::Field:
            if (!row)
                return {};
            if (it.expression)
                return it.text + it.expression(*row);
            return it.text + displayText(row->value(it.field), it.format);
        case ItemKind::PageNumber:
            // The page count so far equals the number of the page being filled, because items are
            // only ever placed on the newest page.
            return it.text + QString::number(m_out.pages.size());
        case ItemKind::PrintDateTime:
            return it.text + m_when;
        case ItemKind::RowCount:
            return it.text + QString::number(m_count);
        }
        return {};
    }

    void place(const Band &band, const Row *row) {
        if (band.isEmpty())
            return;
        const double left = m_def.page.left;
        const double right = m_def.page.widthMm - m_def.page.right;
        if (band.ruleAbove)
            m_page->rules.append({QLineF(left, m_y, right, m_y)});
        for (const Item &it : band.items) {
            QString t = textOf(it, row);
            // An empty text places nothing, so a field with an empty value leaves no entry for
            // textList or find.
            if (t.isEmpty())
                continue;
            const double h = it.height > 0 ? it.height : lineHeight(it.font);
            // x counts from the left margin and y from the band's top at the cursor.
            m_page->texts.append({QRectF(left + it.x, m_y + it.y, it.width, h), std::move(t),
                                  it.font, it.align, it.wrap, it.color});
        }
        // The cursor moves by the band's height, not its items' heights, so a taller item overlaps
        // the next band.
        m_y += band.height;
        if (band.ruleBelow)
            m_page->rules.append({QLineF(left, m_y, right, m_y)});
    }

    const Definition &m_def;
    const DataSource &m_src;
    Layout m_out;
    Page *m_page = nullptr;
    const Row *m_headerRow = nullptr;
    QString m_when;
    int m_count = 0;
    int m_detailsOnPage = 0;
    double m_y = 0;
    double m_bottom = 0;
};

} // namespace

Layout layOut(const Definition &def, const DataSource &source) {
    return Builder(def, source).run();
}

} // namespace Report
