/*
 * Tests the report layout engine without printing. A list Definition with page header, column
 * titles, detail and summary bands is laid out over in-memory ListSource rows, and the resulting
 * pages of placed texts and rules are checked. The tests cover pagination and band placement, page
 * setups per paper format, display texts for values, label sheets with their address lines, and
 * the catalogue definitions of named reports. rowsPerPage derives how many detail rows fit, so
 * tests can choose row counts that land on page boundaries.
 */
#include "report/catalogue.h"
#include "report/datasource.h"
#include "report/labels.h"
#include "report/reportlayout.h"

#include <QtTest>

using namespace Report;
// Lets PaperFormat serve as a QTest data column in printableWidth_data.
Q_DECLARE_METATYPE(Report::PaperFormat)

namespace {
// A client list in the shape every list report has.
Definition clientList() {
    Definition d;
    // The second argument is the bottom margin asked for; printableWidth_data shows that some
    // formats end with a different one.
    d.page = PageSetup::of(PaperFormat::A4Portrait, 20);
    // A fixed print time makes the timestamp text on every page predictable.
    d.printedAt = QDateTime(QDate(2006, 7, 23), QTime(18, 26, 30));
    HeaderSpec h;
    h.title = QStringLiteral("Relação de Clientes");
    h.subtitle = periodLine(QDate(2006, 7, 1), QDate(2006, 7, 31));
    // pageHeader builds the header band for this page, and its computed height is what rowsPerPage
    // subtracts.
    d.pageHeader = pageHeader(h, d.page);
    const Font bold{QStringLiteral("Arial"), 8, true, false};
    d.columnTitles.height = 5;
    d.columnTitles.ruleBelow = true;
    // Titles line up over the detail fields: both use x 0, 22 and 150 with the same widths.
    d.columnTitles.items << Item::fixed(QStringLiteral("Código"), 0, 1, 20, Align::Left, bold)
                         << Item::fixed(QStringLiteral("Nome"), 22, 1, 100, Align::Left, bold)
                         << Item::fixed(QStringLiteral("Pontos"), 150, 1, 40, Align::Right, bold);
    d.detail.height = 4;
    d.detail.items << Item::fieldOf(QStringLiteral("CODCLIENTE"), 0, 0, 20)
                   << Item::fieldOf(QStringLiteral("CLIENTE"), 22, 0, 100)
                   << Item::fieldOf(QStringLiteral("PONTOS"), 150, 0, 40, Align::Right,
                                    QStringLiteral("#,###,##0.00"));
    d.summary.height = 6;
    d.summary.ruleAbove = true;
    Item count;
    // A RowCount item prints its text followed by the number of detail rows, such as Total de
    // clientes: 0 for an empty source.
    count.kind = ItemKind::RowCount;
    count.text = QStringLiteral("Total de clientes: ");
    count.y = 1;
    count.width = 80;
    d.summary.items << count;
    return d;
}

ListSource clients(int n) {
    ListSource s;
    for (int i = 1; i <= n; ++i)
        s.append({{QStringLiteral("CODCLIENTE"), i},
                  {QStringLiteral("CLIENTE"), QStringLiteral("CLIENTE %1").arg(i)},
                  {QStringLiteral("PONTOS"), 1000.0 * i + 0.5}});
    return s;
}

// Detail rows that fit on one page under the header and the titles.
int rowsPerPage(const Definition &d) {
    // Integer division of the free height by the row height. The summary band is not subtracted,
    // so exactly this many rows fill a page and push the summary onward.
    return int((d.page.printableHeight() - d.pageHeader.height - d.columnTitles.height) /
               d.detail.height);
}

ListSource addresses(int n) {
    ListSource s;
    // Every row shares one street, district and city. COMPLEMENTO is null, which labelLines relies
    // on.
    for (int i = 1; i <= n; ++i)
        s.append({{QStringLiteral("CODCLIENTE"), i},
                  {QStringLiteral("CLIENTE"), QStringLiteral("CLIENTE %1").arg(i)},
                  {QStringLiteral("ENDERECO"), QStringLiteral("RUA A")},
                  {QStringLiteral("NUMERO"), QStringLiteral("10")},
                  {QStringLiteral("COMPLEMENTO"), QString()},
                  {QStringLiteral("BAIRRO"), QStringLiteral("CENTRO")},
                  {QStringLiteral("CIDADE"), QStringLiteral("SAO PAULO")},
                  {QStringLiteral("UF"), QStringLiteral("SP")},
                  {QStringLiteral("CEP"), QStringLiteral("01000-000")}});
    return s;
}
} // namespace

class TstReportLayout : public QObject {
    Q_OBJECT
  private slots:
    void pagination_data();
    void pagination();
    void emptySource();
    void printableWidth_data();
    void printableWidth();
    void displayTexts_data();
    void displayTexts();
    void periodLineUsesNullDate();
    void labelSheets_data();
    void labelSheets();
    void labelLines();
    void catalogue_data();
    void catalogue();
};

void TstReportLayout::pagination_data() {
    QTest::addColumn<int>("extraPages");
    QTest::addColumn<int>("extraRows");
    QTest::addColumn<int>("pages");
    // One row and the summary fit together on a single page.
    QTest::newRow("one row") << 0 << 1 << 1;
    // Two full pages plus five rows need a third page, which also has room for the summary.
    QTest::newRow("three pages") << 2 << 5 << 3;
    // A full page leaves no room for the summary, which then opens a page of its own.
    QTest::newRow("summary on a page of its own") << 1 << 0 << 2;
}

void TstReportLayout::pagination() {
    QFETCH(int, extraPages);
    QFETCH(int, extraRows);
    QFETCH(int, pages);
    const Definition def = clientList();
    // n lands on or just past a page boundary; for example, 1 × rowsPerPage + 0 is a page filled
    // exactly.
    const int n = extraPages * rowsPerPage(def) + extraRows;
    const Layout l = layOut(def, clients(n));
    QCOMPARE(l.pageCount(), pages);

    int nextClient = 1;
    int summaries = 0;
    // The lowest point any text may reach is the paper height less the bottom margin.
    const double bottom = def.page.heightMm - def.page.bottom;
    for (int p = 0; p < l.pageCount(); ++p) {
        const Page &page = l.pages.at(p);
        const QStringList t = page.textList();
        // Each page must carry the product name, title, period, page number, print time and column
        // titles exactly once.
        QCOMPARE(t.count(QStringLiteral("Lumivar")), 1);
        QCOMPARE(t.count(QStringLiteral("Relação de Clientes")), 1);
        QCOMPARE(t.count(QStringLiteral("Período de 01/07/2006 a 31/07/2006")), 1);
        QCOMPARE(t.count(QStringLiteral("Página: %1").arg(p + 1)), 1);
        QCOMPARE(t.count(QStringLiteral("23/07/2006 18:26:30")), 1);
        QCOMPARE(t.count(QStringLiteral("Código")), 1);
        QCOMPARE(t.count(QStringLiteral("Pontos")), 1);
        // Detail rows on this page must start below the bottom of the Código title.
        const double titlesBottom = page.find(QStringLiteral("Código"))->rect.bottom();
        // Rows continue where the previous page stopped, under the titles, inside the page.
        for (const PlacedText &x : page.texts) {
            QVERIFY(x.rect.bottom() <= bottom + 1e-6);
            // nextClient advances only when the next expected client appears, so a client skipped
            // or out of order leaves it short of n + 1.
            if (x.text == QStringLiteral("CLIENTE %1").arg(nextClient)) {
                QVERIFY(x.rect.top() >= titlesBottom);
                ++nextClient;
            }
        }
        // Summary texts are summed over all pages, so the summary must appear exactly once in the
        // whole report.
        summaries += t.count(QStringLiteral("Total de clientes: %1").arg(n));
        // Page header framed above and below, titles ruled below.
        QVERIFY(page.rules.size() >= 3);
    }
    QCOMPARE(nextClient, n + 1);
    QCOMPARE(summaries, 1);
    QVERIFY(l.pages.last().find(QStringLiteral("Total de clientes: %1").arg(n)));
    // Formatted field with dot thousands and decimal comma.
    QVERIFY(l.pages.first().find(QStringLiteral("1.000,50")));
}

void TstReportLayout::emptySource() {
    Definition def = clientList();
    // clientList leaves printWhenEmpty at its default, under which an empty source still gets one
    // page.
    const Layout l = layOut(def, ListSource());
    QCOMPARE(l.pageCount(), 1);
    const Page &p = l.pages.first();
    QVERIFY(p.find(QStringLiteral("Relação de Clientes")));
    QVERIFY(p.find(QStringLiteral("Página: 1")));
    const PlacedText *titles = p.find(QStringLiteral("Código"));
    const PlacedText *total = p.find(QStringLiteral("Total de clientes: 0"));
    QVERIFY(titles && total);
    // One blank detail row between the column titles and the summary.
    const double titlesBand = def.page.top + def.pageHeader.height + def.columnTitles.height;
    // The count item has y = 1, hence the + 1 after the blank detail row: top margin + header +
    // titles + 4 + 1.
    QCOMPARE(total->rect.top(), titlesBand + def.detail.height + 1);

    def.printWhenEmpty = false;
    // With printWhenEmpty off, an empty source gives no pages at all.
    QCOMPARE(layOut(def, ListSource()).pageCount(), 0);
}

void TstReportLayout::printableWidth_data() {
    QTest::addColumn<PaperFormat>("format");
    // bottom is the margin asked for, and bottomMargin is the one the setup ends with.
    QTest::addColumn<double>("bottom");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("paperWidth");
    QTest::addColumn<double>("paperHeight");
    QTest::addColumn<double>("bottomMargin");
    QTest::newRow("A4 portrait 10")
        << PaperFormat::A4Portrait << 10.0 << 190.0 << 210.0 << 297.0 << 10.0;
    QTest::newRow("A4 portrait 20")
        << PaperFormat::A4Portrait << 20.0 << 190.0 << 210.0 << 297.0 << 20.0;
    // Landscape turns the paper to 297 × 210 and ends with a 20 mm bottom although 10 was asked;
    // 297 − 20 = 277.
    QTest::newRow("A4 landscape") << PaperFormat::A4Landscape << 10.0 << 277.0 << 297.0 << 210.0
                                  << 20.0;
    // 215.9 mm less two 10 mm margins (the 195.8 mm often quoted comes from rounding).
    QTest::newRow("Letter") << PaperFormat::LetterPortrait << 10.0 << 195.9 << 215.9 << 279.4
                            << 10.0;
    // The label sheet ends with a 12.7 mm bottom whatever is asked. Its 206.375 mm printable width
    // leaves 9.525 of the 215.9 mm, 6.35 of them on the left, as labelSheets checks.
    QTest::newRow("labels") << PaperFormat::LabelSheet << 10.0 << 206.375 << 215.9 << 279.4 << 12.7;
    // A 105 mm square voucher with 90 mm of printable width.
    QTest::newRow("voucher") << PaperFormat::Voucher << 10.0 << 90.0 << 105.0 << 105.0 << 10.0;
}

void TstReportLayout::printableWidth() {
    QFETCH(PaperFormat, format);
    QFETCH(double, bottom);
    QFETCH(double, width);
    QFETCH(double, paperWidth);
    QFETCH(double, paperHeight);
    QFETCH(double, bottomMargin);
    const PageSetup p = PageSetup::of(format, bottom);
    QCOMPARE(p.printableWidth(), width);
    QCOMPARE(p.bottom, bottomMargin);
    // The page size handed to the printer matches the paper in its orientation.
    const QSizeF s = p.pageSize().size(QPageSize::Millimeter);
    // Comparing the longer side in tenths of a millimetre holds whichever way the printer size is
    // oriented and ignores smaller rounding; Letter's 279.4 becomes 2794 on both sides.
    QCOMPARE(qRound(std::max(s.width(), s.height()) * 10),
             qRound(std::max(paperWidth, paperHeight) * 10));
    // Orientation follows the paper dimensions; of these rows, only A4 landscape is wider than
    // tall.
    QCOMPARE(p.landscape, paperWidth > paperHeight);
    QCOMPARE(p.widthMm, paperWidth);
    QCOMPARE(p.heightMm, paperHeight);
}

void TstReportLayout::displayTexts_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    // Dates and timestamps both display as day/month/year, and the time part is dropped.
    QTest::newRow("date") << QVariant(QDate(2006, 7, 3)) << QString() << "03/07/2006";
    QTest::newRow("timestamp date")
        << QVariant(QDateTime(QDate(2006, 7, 3), QTime(0, 0))) << QString() << "03/07/2006";
    QTest::newRow("time") << QVariant(QTime(8, 5, 9)) << QString() << "08:05:09";
    QTest::newRow("money") << QVariant(1234.56) << "#,###,##0.00"
                           << "1.234,56";
    // Without a format, doubles use a decimal comma and drop a zero fraction, and integers get no
    // thousands separator.
    QTest::newRow("plain fraction") << QVariant(12.5) << QString() << "12,5";
    QTest::newRow("plain whole") << QVariant(10.0) << QString() << "10";
    QTest::newRow("integer") << QVariant(1234) << QString() << "1234";
    // A null value yields empty text even when a format is given.
    QTest::newRow("null") << QVariant() << "#,###,##0.00"
                          << "";
}

void TstReportLayout::displayTexts() {
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(QString, text);
    QCOMPARE(displayText(value, format), text);
}

void TstReportLayout::periodLineUsesNullDate() {
    QCOMPARE(periodLine(QDate(), QDate(2006, 1, 31)),
             QStringLiteral("Período de 30/12/1899 a 31/01/2006"));
}

void TstReportLayout::labelSheets_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("perSheet");
    QTest::newRow("none") << 0 << QList<int>{};
    QTest::newRow("two") << 2 << QList<int>{2};
    // 31 rows fill one sheet of 30 and leave 1 label on a second sheet.
    QTest::newRow("thirty-one") << 31 << QList<int>{30, 1};
}

void TstReportLayout::labelSheets() {
    QFETCH(int, rows);
    QFETCH(QList<int>, perSheet);
    const Layout l = Labels::layOut(addresses(rows));
    QCOMPARE(l.pageCount(), perSheet.size());
    // The margins are checked even for zero rows, where the layout has no pages.
    QCOMPARE(l.page.left, 6.35);
    QCOMPARE(l.page.top, 12.7);
    int client = 1;
    for (int s = 0; s < l.pageCount(); ++s) {
        const Page &p = l.pages.at(s);
        // Each label is a single placed text holding all of its lines.
        QCOMPARE(p.texts.size(), perSheet.at(s));
        for (int i = 0; i < p.texts.size(); ++i, ++client) {
            const PlacedText &t = p.texts.at(i);
            // Row k of the sheet holds selection rows 3k+1..3k+3, left to right.
            QVERIFY(t.text.startsWith(QStringLiteral("Cód: %1\nCLIENTE %1\n").arg(client)));
            // The column is i % 3, with its offset from Labels::Offsets. The row is i / 3, rows
            // are 25.4 apart, and the text sits 3.2 below the row top. Label i = 4 is in column 1,
            // row 1, with its top at 12.7 + 25.4 + 3.2 = 41.3.
            QCOMPARE(t.rect.left(), 6.35 + Labels::Offsets[i % 3]);
            QCOMPARE(t.rect.top(), 12.7 + (i / 3) * 25.4 + 3.2);
            QCOMPARE(t.rect.width(), 66.7);
            QVERIFY(t.wrap);
        }
    }
    if (rows == 31) {
        // The tenth row ends exactly at the bottom margin.
        const QRectF last = l.pages.first().texts.last().rect;
        // The tenth row's text top is 12.7 + 9 × 25.4 + 3.2 = 244.5. Less 3.2 plus one row height
        // gives 266.7 = 279.4 − 12.7, compared in thousandths to absorb floating error.
        QCOMPARE(qRound((last.top() - 3.2 + 25.4) * 1000), qRound((279.4 - 12.7) * 1000));
    }
}

void TstReportLayout::labelLines() {
    Row r = addresses(1).row(0);
    // The null COMPLEMENTO still leaves its separator, which gives the trailing RUA A, 10, with a
    // comma and space.
    QCOMPARE(Labels::lines(r), (QStringList{"Cód: 1", "CLIENTE 1", "RUA A, 10, ", "CENTRO",
                                            "SAO PAULO - SP", "CEP: 01000-000"}));
    r[QStringLiteral("ENDERECO")] = QStringLiteral("RUA A, 10, AP 1");
    r[QStringLiteral("DATAANIV")] = QStringLiteral("03/07/1970");
    r[QStringLiteral("CIDADE")] = QString();
    const QStringList b = Labels::lines(r, Labels::Variant::Birthday);
    // The birthday variant adds the day and month of DATAANIV to the code line and drops the year.
    QCOMPARE(b.at(0), QStringLiteral("Cód: 1     Nasc.: 03/07"));
    QCOMPARE(b.at(2), QStringLiteral("RUA A, 10, AP 1"));
    // With CIDADE empty, the city line keeps its " - " separator before the state.
    QCOMPARE(b.at(4), QStringLiteral(" - SP"));
}

void TstReportLayout::catalogue_data() {
    QTest::addColumn<QString>("report");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("bottom");
    QTest::addColumn<double>("productSize");
    QTest::addColumn<QString>("titleLine");
    QTest::addColumn<double>("titleSize");
    QTest::addColumn<bool>("printsWhenEmpty");
    // Each row gives the printable width, bottom margin and font sizes of one named report. For
    // TFormQRBrindes, the line whose size is checked is a fixed text rather than the title passed
    // in.
    QTest::newRow("ranking TM") << "TFormQRRankTM" << 190.0 << 20.0 << 18.0 << "Título" << 12.0
                                << true;
    QTest::newRow("birthdays") << "TFormQRAniv" << 277.0 << 20.0 << 18.0 << "Título" << 10.0
                               << true;
    QTest::newRow("gifts") << "TFormQRBrindes" << 195.9 << 10.0 << 16.0
                           << "Software de Gestão de Programa de Fidelidade" << 9.0 << true;
    QTest::newRow("professions") << "TFormQRProfissao" << 190.0 << 20.0 << 16.0 << "Título" << 9.0
                                 << false;
    QTest::newRow("marital status")
        << "TFormQREstCivil" << 195.9 << 10.0 << 21.0 << "Título" << 12.0 << true;
}

void TstReportLayout::catalogue() {
    QFETCH(QString, report);
    QFETCH(double, width);
    QFETCH(double, bottom);
    QFETCH(double, productSize);
    QFETCH(QString, titleLine);
    QFETCH(double, titleSize);
    QFETCH(bool, printsWhenEmpty);
    Definition d = catalogueDefinition(report, QStringLiteral("Título"));
    d.detail.height = 4;
    QCOMPARE(d.page.printableWidth(), width);
    QCOMPARE(d.page.bottom, bottom);
    const Layout l = layOut(d, ListSource());
    // Of these reports, only TFormQRProfissao prints nothing for an empty source.
    QCOMPARE(l.pageCount(), printsWhenEmpty ? 1 : 0);
    if (!printsWhenEmpty)
        return;
    const Page &p = l.pages.first();
    // The font sizes of the product name and the title line come from the catalogue entry for the
    // report.
    QCOMPARE(p.find(QStringLiteral("Lumivar"))->font.pointSize, productSize);
    QVERIFY(p.find(QStringLiteral("Título")));
    QCOMPARE(p.find(titleLine)->font.pointSize, titleSize);
}

QTEST_MAIN(TstReportLayout)
#include "tst_reportlayout.moc"
