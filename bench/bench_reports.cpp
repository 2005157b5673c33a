// Lays out and renders to PDF a 5,000-row list and a 3,000-label run.
// Run: QT_QPA_PLATFORM=offscreen /usr/bin/time -v build/bench/bench_reports [out-dir]
#include "report/datasource.h"
#include "report/labels.h"
#include "report/reportlayout.h"
#include "report/reportpainter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

using namespace Report;

namespace {
// The list has a page header, a bold title row, four fields per detail row and a summary with a
// row count; the title row and the detail row share the same numbers for each column.
Definition listDefinition() {
    Definition d;
    d.page = PageSetup::of(PaperFormat::A4Portrait, 20);
    HeaderSpec h;
    h.title = QStringLiteral("Ranking de Clientes por Ticket Médio");
    // The subtitle states the year 2006 as the period.
    h.subtitle = periodLine(QDate(2006, 1, 1), QDate(2006, 12, 31));
    d.pageHeader = pageHeader(h, d.page);
    const Font bold{QStringLiteral("Arial"), 8, true, false};
    d.columnTitles.height = 5;
    d.columnTitles.ruleBelow = true;
    d.columnTitles.items << Item::fixed(QStringLiteral("Posição"), 0, 1, 15, Align::Right, bold)
                         << Item::fixed(QStringLiteral("Cliente"), 18, 1, 90, Align::Left, bold)
                         << Item::fixed(QStringLiteral("Vendas"), 110, 1, 35, Align::Right, bold)
                         << Item::fixed(QStringLiteral("Ticket Médio"), 150, 1, 40, Align::Right,
                                        bold);
    d.detail.height = 4;
    d.detail.items << Item::fieldOf(QStringLiteral("POSICAO"), 0, 0, 15, Align::Right)
                   << Item::fieldOf(QStringLiteral("CLIENTE"), 18, 0, 90)
                   << Item::fieldOf(QStringLiteral("VENDAS"), 110, 0, 35, Align::Right,
                                    QStringLiteral("#,###,##0.00"))
                   << Item::fieldOf(QStringLiteral("TM"), 150, 0, 40, Align::Right,
                                    QStringLiteral("#,###,##0.00"));
    d.summary.height = 6;
    d.summary.ruleAbove = true;
    // A RowCount item prints its text followed by the number of detail rows.
    Item count;
    count.kind = ItemKind::RowCount;
    count.text = QStringLiteral("Total de clientes: ");
    count.y = 1;
    count.width = 80;
    d.summary.items << count;
    return d;
}

// VENDAS falls linearly from 12345.67 on row 1 to 12345.67/n on the last row (12.35 for n = 1000);
// TM cycles from 123.45 up to 219.45. The address fields are not printed by the list; the same
// kind of source also feeds the label run.
ListSource rows(int n) {
    ListSource s;
    for (int i = 1; i <= n; ++i)
        s.append({{QStringLiteral("POSICAO"), i},
                  {QStringLiteral("CODCLIENTE"), 100000 + i},
                  {QStringLiteral("CLIENTE"), QStringLiteral("CLIENTE DE TESTE NUMERO %1").arg(i)},
                  {QStringLiteral("VENDAS"), 12345.67 * (n - i + 1) / n},
                  {QStringLiteral("TM"), 123.45 + i % 97},
                  {QStringLiteral("ENDERECO"), QStringLiteral("RUA DAS FLORES")},
                  {QStringLiteral("NUMERO"), QString::number(i % 900)},
                  {QStringLiteral("COMPLEMENTO"), QStringLiteral("AP %1").arg(i % 50)},
                  {QStringLiteral("BAIRRO"), QStringLiteral("CENTRO")},
                  {QStringLiteral("CIDADE"), QStringLiteral("SAO PAULO")},
                  {QStringLiteral("UF"), QStringLiteral("SP")},
                  {QStringLiteral("CEP"), QStringLiteral("01000-000")}});
    return s;
}

// The file's size is read back from disk after saving.
void report(const char *what, qint64 layoutMs, qint64 pdfMs, int pages, const QString &file) {
    std::printf("%-28s layout %6lld ms   pdf %6lld ms   %4d pages   %8lld bytes\n", what,
                static_cast<long long>(layoutMs), static_cast<long long>(pdfMs), pages,
                static_cast<long long>(QFileInfo(file).size()));
}
} // namespace

int main(int argc, char **argv) {
    // Painting to PDF needs a GUI application object; the run line above uses the offscreen
    // platform.
    QApplication app(argc, argv);
    // The first argument names the output folder; without it, the system's temporary folder is
    // used.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    QElapsedTimer t;

    // Linear growth: 1,000 and 5,000 rows should differ by about five times.
    for (int n : {1000, 5000}) {
        const ListSource src = rows(n);
        // The rows are built before the timer starts, so the layout figure excludes generating
        // them but includes building the definition.
        t.start();
        const Layout l = layOut(listDefinition(), src);
        const qint64 layoutMs = t.elapsed();
        const QString file = out + QStringLiteral("/bench-list-%1.pdf").arg(n);
        // The timer is restarted so the PDF figure counts only the saving.
        t.start();
        // A failed save ends the run with exit code 1 and prints no message.
        if (!savePdf(l, file))
            return 1;
        report(qPrintable(QStringLiteral("list, %1 rows").arg(n)), layoutMs, t.elapsed(),
               l.pageCount(), file);
    }
    {
        const ListSource src = rows(3000);
        t.start();
        // The labels are laid out from the source alone, with no definition built here.
        const Layout l = Labels::layOut(src);
        const qint64 layoutMs = t.elapsed();
        const QString file = out + QStringLiteral("/bench-labels-3000.pdf");
        t.start();
        if (!savePdf(l, file))
            return 1;
        report("labels, 3000 rows", layoutMs, t.elapsed(), l.pageCount(), file);
    }
    return 0;
}
