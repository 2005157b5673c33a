#pragma once

#include "ui/catalogs/referencelistdialog.h"

// "Profissões": the professions a customer may have.
class ProfessionsDialog : public ReferenceListDialog {
    Q_OBJECT
  public:
    explicit ProfessionsDialog(QSqlDatabase db, QWidget *parent = nullptr);
};
