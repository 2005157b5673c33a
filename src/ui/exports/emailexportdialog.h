#pragma once

#include "domain/exports/exports.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// "Exportação de e-mail´s de clientes para OutLook": writes Email.csv with the active
// customers that have an e-mail address.
class EmailExportDialog : public QDialog {
    Q_OBJECT
  public:
    explicit EmailExportDialog(QSqlDatabase db, QWidget *parent = nullptr);

    QLineEdit *edTotCli = nullptr;
    QLineEdit *edTotComEmail = nullptr;
    QLineEdit *edTotReceber = nullptr;
    QPushButton *btExportar = nullptr;
    QPushButton *btFechar = nullptr;

    void btExportarClick();

  private:
    QVector<QSqlRecord> m_clientes;
};
