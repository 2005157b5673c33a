#pragma once

#include "ui/reports/periodlistdialog.h"

// "Pontos Creditados / Debitados": prints the manual credits and debits of a period.
class PointsMovementsDialog : public PeriodListDialog {
    Q_OBJECT
  public:
    explicit PointsMovementsDialog(QSqlDatabase db, QWidget *parent = nullptr);
};
