/*
 * Builds the definitions of the two printed redemption histories on one layout, where each column
 * gets a bold fixed title and a detail field at the same x and width. The points history also sums
 * TOTALPONTOS over the rows it is given into a bold summary line. Its rows come from
 * RedemptionByPoints::historySql, bound to the customer's code.
 */
#include "domain/redemption/historyreports.h"

#include "domain/redemption/redemptionbypoints.h"
#include "foundation/formats.h"
#include "report/catalogue.h"

using namespace Report;

namespace {
// One column: its title as UTF-8, the row field it prints, its left edge, its width and its
// alignment.
struct Coluna {
    const char *title;
    const char *fieldName;
    double x, largura;
    Align align;
};

// Column titles and detail fields of a history, one line per row.
Definition historico(const QString &reportName, const QString &cliente,
                     std::initializer_list<Coluna> colunas) {
    Definition d = catalogueDefinition(reportName, PointsRedemptionHistory::Titulo, cliente);
    Font bold;
    bold.bold = true;
    d.columnTitles.height = 5;
    d.columnTitles.ruleBelow = true;
    d.detail.height = 4.2;
    for (const Coluna &c : colunas) {
        // Titles sit 0.6 below the top of their band and fields at its top, so each title lines up
        // with its field.
        d.columnTitles.items << Item::fixed(QString::fromUtf8(c.title), c.x, 0.6, c.largura,
                                            c.align, bold);
        d.detail.items << Item::fieldOf(QString::fromLatin1(c.fieldName), c.x, 0, c.largura,
                                        c.align);
    }
    d.summary.ruleAbove = true;
    d.summary.height = 5;
    return d;
}
} // namespace

Definition PointsRedemptionHistory::reportDefinition(const QString &cliente,
                                                     const DataSource &rows) {
    Definition d = historico(QStringLiteral("TFormQRResgPontos"), cliente,
                             {{"Data", "DATARESGATE", 0, 20, Align::Left},
                              {"Hora", "HORARESGATE", 22, 18, Align::Left},
                              {"Brinde", "DESCRICAO", 42, 70, Align::Left},
                              {"Pontos", "PONTOS", 114, 20, Align::Center},
                              {"Qtde", "QTDE", 136, 16, Align::Center},
                              {"Total de Pontos", "TOTALPONTOS", 154, 36, Align::Right}});
    // The sum is taken from the rows passed in, so they must be read before the definition is
    // built; a value that is not a number adds 0.
    double total = 0;
    for (int i = 0; i < rows.count(); ++i)
        total += rows.row(i).value(QStringLiteral("TOTALPONTOS")).toDouble();
    Font bold;
    bold.bold = true;
    // The label ends at 152 (84 + 68), just left of the total at 154, which is the x of the "Total
    // de Pontos" column.
    d.summary.items << Item::fixed(QStringLiteral("Total de pontos utilizados:"), 84, 0.6, 68,
                                   Align::Right, bold)
                    << Item::fixed(Formats::plain(total), 154, 0.6, 36, Align::Right, bold);
    return d;
}

bool PointsRedemptionHistory::linhas(QSqlDatabase db, int codCliente, ListSource &out,
                                     QString *error) {
    // out is replaced only when the query opens.
    QuerySource q(db, RedemptionByPoints::historySql(), {codCliente});
    if (!q.open(error))
        return false;
    out = ListSource(q.rows());
    return true;
}

Definition QuantitiesRedemptionHistory::reportDefinition(const QString &cliente) {
    // Without the points columns, the gift column widens to 110 and Qtde moves to 154.
    return historico(QStringLiteral("TFormQRResgPontos2"), cliente,
                     {{"Data", "DATARESGATE", 0, 20, Align::Left},
                      {"Hora", "HORARESGATE", 22, 18, Align::Left},
                      {"Brinde", "BRINDE", 42, 110, Align::Left},
                      {"Qtde", "QTDE", 154, 16, Align::Center}});
}
