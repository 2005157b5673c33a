#pragma once

#include <QComboBox>
#include <QSqlDatabase>

class QFormLayout;

// The reports' "Loja" choice: "Todas" (the default) or one of the branches the
// workstations announced.
class BranchChoice : public QComboBox {
    Q_OBJECT
  public:
    // objectName cbLoja; the branches are read from db once.
    BranchChoice(QSqlDatabase db, QWidget *parent);

    // The chosen branch's code; empty for every branch.
    QString code() const;

    // A choice on its own row of a form, captioned "Loja:".
    static BranchChoice *addRow(QFormLayout *form, QSqlDatabase db, QWidget *parent);
};
