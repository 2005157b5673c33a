#pragma once

#include "ui/reports/periodlistdialog.h"

// "Registro de privacidade": what was done with customers' personal data in a period.
class PrivacyRegisterDialog : public PeriodListDialog {
    Q_OBJECT
  public:
    explicit PrivacyRegisterDialog(QSqlDatabase db, QWidget *parent = nullptr);
};
