#pragma once

#include "domain/exports/exports.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// "Exportação de e-mail´s de clientes para OutLook": writes Email.csv with the active
// customers that have an e-mail address and accept e-mail, and records it in the name
// of codUser.
class EmailExportDialog : public QDialog {
    Q_OBJECT
  public:
    explicit EmailExportDialog(QSqlDatabase db, const QString &codUser = {},
                               QWidget *parent = nullptr);

    QLineEdit *edTotCli = nullptr;
    QLineEdit *edTotComEmail = nullptr;
    QLineEdit *edTotReceber = nullptr;
    QLineEdit *edTotNaoAceitam = nullptr;
    QPushButton *btExportar = nullptr;
    QPushButton *btFechar = nullptr;

    void btExportarClick();

  private:
    QSqlDatabase m_db;
    QString m_codUser;
    QVector<QSqlRecord> m_customers;
};
