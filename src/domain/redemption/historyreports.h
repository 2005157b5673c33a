#pragma once

#include "report/datasource.h"
#include "report/reportdefinition.h"
#include "report/reportlayout.h"

#include <QSqlDatabase>

// The printed redemption histories: a centred title with the customer's name under it.
class PointsRedemptionHistory {
  public:
    inline static const QString Titulo = QStringLiteral("Histórico de Resgate de Brindes");
    // The definition for a customer; the summary carries the sum of TotalPontos of rows.
    static Report::Definition reportDefinition(const QString &cliente,
                                               const Report::DataSource &rows);
    // Runs the report's own copy of the history query for the customer.
    static bool linhas(QSqlDatabase db, int codCliente, Report::ListSource &out, QString *error);
};

class QuantitiesRedemptionHistory {
  public:
    // The definition for a customer; no totals.
    static Report::Definition reportDefinition(const QString &cliente);
};
