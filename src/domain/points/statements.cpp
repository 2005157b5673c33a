/*
 * Builds the two customer statements as report definitions and fetches what they print.
 * reportDefinition lays out the page header, the title band (customer address and column
 * headings), the detail fields and the summary greeting, choosing columns by Kind. rows runs the
 * ledger's own list SQL for the customer, and customer reads the Clientes row that
 * reportDefinition expects. Positions and widths are in millimetres, since widthMm's result is
 * used directly as an x.
 */
#include "domain/points/statements.h"

#include "db/database.h"

#include "domain/points/purchasesledger.h"
#include "foundation/formats.h"

#include <QFontMetricsF>
#include <QImage>
#include <QSqlQuery>

namespace Statements {

using namespace Report;

namespace {
// Only size and boldness are set; every other Font field keeps its default.
Font font(double size, bool bold = false) {
    Font f;
    f.pointSize = size;
    f.bold = bold;
    return f;
}

// Width of a text in millimetres, measured on a 600 dpi device.
double widthMm(const QString &text, const Font &f) {
    QFont qf(f.family);
    qf.setPointSizeF(f.pointSize);
    qf.setBold(f.bold);
    // The one-pixel image serves only as a paint device whose resolution the metrics use. 600 /
    // 0.0254 expresses 600 dots per inch as dots per metre.
    QImage img(1, 1, QImage::Format_RGB32);
    img.setDotsPerMeterX(int(600 / 0.0254));
    img.setDotsPerMeterY(int(600 / 0.0254));
    const QFontMetricsF fm(qf, &img);
    // horizontalAdvance counts device dots at 600 per inch: dividing by 600 gives inches, and
    // multiplying by 25.4 gives millimetres, so 1200 dots are 2 inches, or 50.8 mm.
    return fm.horizontalAdvance(text) / 600.0 * 25.4;
}

// Every fixed text in the statements goes through here, 8-point and left-aligned unless told
// otherwise.
Item text(const QString &t, double x, double y, double w, Font f = font(8), Align a = Align::Left) {
    return Item::fixed(t, x, y, w, a, f);
}
} // namespace

Definition reportDefinition(Kind kind, const QSqlRecord &c, const QString &empresa,
                            const QString &notice) {
    const bool fin = kind == Kind::Financial;
    Definition d;
    d.page = PageSetup::of(PaperFormat::A4Portrait, 10);
    // w, the printable width of an A4 portrait page with margin 10, anchors the full-width and
    // right-aligned items below.
    const double w = d.page.printableWidth();

    d.pageHeader.height = 16.7;
    d.pageHeader.ruleBelow = true;
    d.pageHeader.items << text(empresa, 0, 0, w * 0.7, font(18, true))
                       << text(fin ? QStringLiteral("Extrato Financeiro de Compras")
                                   : QStringLiteral("Extrato de Compras de Produtos/Serviços"),
                               0, 11.6, w * 0.7, font(10));
    // The page number and print time sit right-aligned in the last 60 of the width. Their kind,
    // not their text, marks what they show, which is why the time item's text is empty.
    Item page = text(QStringLiteral("Página:"), w - 60, 0, 60, font(8), Align::Right);
    page.kind = ItemKind::PageNumber;
    Item when = text(QString(), w - 60, 4, 60, font(8), Align::Right);
    when.kind = ItemKind::PrintDateTime;
    d.pageHeader.items << page << when;

    // A column missing from the record gives an invalid QVariant and so an empty string.
    auto v = [&](const char *col) { return c.value(QString::fromLatin1(col)).toString(); };
    d.title.height = 37;
    // The address line joins ENDERECO, NUMERO and COMPLEMENTO whatever they hold, so an empty
    // NUMERO still leaves its comma.
    d.title.items << text(v("CLIENTE"), 0, 1, w, font(8, true))
                  << text(v("ENDERECO") + QStringLiteral(", ") + v("NUMERO") + u' ' +
                              v("COMPLEMENTO"),
                          0, 4.6, w)
                  << text(v("BAIRRO"), 0, 8.2, w) << text(v("CIDADE"), 0, 11.8, 80)
                  << text(v("UF"), 82, 11.8, 20) << text(v("CEP"), 0, 15.4, w);
    Item icon = text(QStringLiteral("■"), 0, 22, 4, font(8, true));
    icon.color = QStringLiteral("#000080");
    Item section = text(fin ? QStringLiteral("Demonstrativo das transações financeiras")
                            : QStringLiteral("Demonstrativo das transações de compras"),
                        5, 22, w - 5, font(8, true));
    section.color = QStringLiteral("#0000ff");
    d.title.items << icon << section;
    const Font head = font(8, true);
    // Each heading shares its x with the detail field below it. Atendente runs from 129.1 to the
    // right edge, so its width follows w.
    if (fin) {
        d.title.items << text(QStringLiteral("Data"), 5.3, 31, 20, head)
                      << text(QStringLiteral("Valor"), 26.5, 31, 22, head)
                      << text(QStringLiteral("Pontos"), 49.7, 31, 22, head)
                      << text(QStringLiteral("Forma de pagamento"), 72.0, 31, 55, head)
                      << text(QStringLiteral("Atendente"), 129.1, 31, w - 129.1, head);
        // VALOR and PONTOS get thousands grouping with two decimals; the other fields print as
        // they come.
        d.detail.items << Item::fieldOf(QStringLiteral("DATAVENDA"), 5.3, 0, 20)
                       << Item::fieldOf(QStringLiteral("VALOR"), 26.5, 0, 22, Align::Left,
                                        QStringLiteral("##,###,##0.00"))
                       << Item::fieldOf(QStringLiteral("PONTOS"), 49.7, 0, 22, Align::Left,
                                        QStringLiteral("###,###,##0.00"))
                       << Item::fieldOf(QStringLiteral("NOMEFORMA"), 72.0, 0, 55)
                       << Item::fieldOf(QStringLiteral("ATENDENTE"), 129.1, 0, w - 129.1);
    } else {
        // On the products statement, the Produto heading is 80 wide over an 82-wide field, and
        // Qtde is centred in both.
        d.title.items << text(QStringLiteral("Data"), 5.3, 31, 20, head)
                      << text(QStringLiteral("Produto / Serviço"), 26.5, 31, 80, head)
                      << text(QStringLiteral("Qtde"), 110.1, 31, 11.9, head, Align::Center)
                      << text(QStringLiteral("Atendente"), 129.1, 31, w - 129.1, head);
        d.detail.items << Item::fieldOf(QStringLiteral("DATAVENDA"), 5.3, 0, 20)
                       << Item::fieldOf(QStringLiteral("PRODUTO"), 26.5, 0, 82)
                       << Item::fieldOf(QStringLiteral("QTDE"), 110.1, 0, 11.9, Align::Center)
                       << Item::fieldOf(QStringLiteral("ATENDENTE"), 129.1, 0, w - 129.1);
    }
    // Each purchase takes one 4.2-high detail row.
    d.detail.height = 4.2;

    const QString prezado = QStringLiteral("Prezado cliente, ");
    const QString resto =
        fin ? QStringLiteral("você possui ") +
                  Formats::formatFloat(c.value(QStringLiteral("PONTOS")).toDouble(),
                                       QStringLiteral("##,##0.00")) +
                  QStringLiteral(" pontos de saldo no nosso sistema de fidelidade, informe-se "
                                 "sobre quais brindes você pode resgatar!")
            : QStringLiteral("informe-se sobre quais brindes você pode resgatar!");
    // The greeting is measured so that the rest of the sentence starts right after it. The red
    // item gets 1 of slack beyond its width.
    const double px = widthMm(prezado, font(8));
    Item red = text(prezado, 0, 1.5, px + 1);
    red.color = QStringLiteral("#ff0000");
    const QDateTime now = QDateTime::currentDateTime();
    d.summary.height = 10.5;
    d.summary.ruleAbove = true;
    d.summary.ruleBelow = true;
    // The notice is shown only on the financial statement and only when given. It adds 4 to the
    // summary, 10.5 to 14.5, and moves the generation line from 5.5 to 9.5.
    const bool withNotice = fin && !notice.isEmpty();
    d.summary.items << red << text(resto, px, 1.5, w - px);
    if (withNotice) {
        d.summary.height += 4;
        d.summary.items << text(notice, 0, 5.5, w);
    }
    d.summary.items << text(QStringLiteral("** extrato gerado em ") + Formats::date(now.date()) +
                                QStringLiteral(" às ") + Formats::time(now.time()),
                            0, withNotice ? 9.5 : 5.5, w);
    // printedAt takes the same instant as the summary's generation line, so the two agree.
    d.printedAt = now;
    return d;
}

// The customer code binds to the single ? of the chosen list SQL.
bool rows(QSqlDatabase db, Kind kind, int codCliente, ListSource &out, QString *error) {
    QuerySource q(db,
                  kind == Kind::Financial ? PurchasesLedger::valueListSql()
                                          : PurchasesLedger::productListSql(),
                  {codCliente});
    if (!q.open(error))
        return false;
    // out takes the rows already read; q is not kept.
    out = ListSource(q.rows());
    return true;
}

// error must not be null. When no customer row exists, exec succeeds but next fails, and error
// gets Db::message(q).
bool customer(QSqlDatabase db, int codCliente, QSqlRecord *out, QString *error) {
    QSqlQuery q(db);
    QString err;
    if (!Db::exec(q, QStringLiteral("SELECT * FROM Clientes WHERE CODCLIENTE = ?"), {codCliente},
                  err) ||
        !q.next()) {
        *error = Db::message(q);
        return false;
    }
    *out = q.record();
    return true;
}

} // namespace Statements
