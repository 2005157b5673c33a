#pragma once

#include "ui/catalogs/referencelistdialog.h"

// "Faixas Salariais": the salary ranges of the customers.
class SalaryRangesDialog : public ReferenceListDialog {
    Q_OBJECT
  public:
    explicit SalaryRangesDialog(QSqlDatabase db, QWidget *parent = nullptr);
};
