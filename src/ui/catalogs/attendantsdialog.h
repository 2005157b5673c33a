#pragma once

#include "ui/catalogs/referencelistdialog.h"

// "Atendentes": the attendants who serve the customers.
class AttendantsDialog : public ReferenceListDialog {
    Q_OBJECT
  public:
    explicit AttendantsDialog(QSqlDatabase db, QWidget *parent = nullptr);
};
