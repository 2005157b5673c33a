#pragma once

#include "ui/catalogs/referencelistdialog.h"

// "Times de Futebol": the football teams customers follow.
class FootballTeamsDialog : public ReferenceListDialog {
    Q_OBJECT
  public:
    explicit FootballTeamsDialog(QSqlDatabase db, QWidget *parent = nullptr);
};
