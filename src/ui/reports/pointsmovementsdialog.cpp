/*
 * Sets the period list dialog up with the points credits and debits query and list, and offers the
 * branch choice.
 */
#include "ui/reports/pointsmovementsdialog.h"

#include "domain/reports/movements.h"

PointsMovementsDialog::PointsMovementsDialog(QSqlDatabase db, QWidget *parent)
    : PeriodListDialog(db, QStringLiteral("FormRelPontosCD"),
                       QStringLiteral("Pontos Creditados / Debitados"), Movements::SelectPontosCD,
                       &PointsMovementsList::reportDefinition, parent) {
    offerBranches();
}
