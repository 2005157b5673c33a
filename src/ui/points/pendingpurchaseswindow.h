#pragma once

#include "domain/points/pendingpurchases.h"

#include <QDialog>
#include <QSqlDatabase>

class QLineEdit;
class QPushButton;
class QTableWidget;

// "Compras pendentes": the purchases kept at this workstation that the server refused (a
// card it does not know). A user gives one to a card the server knows, whose customer
// then earns its points once, or discards it with a reason; both go to the record of
// processing in the name of codUser.
class PendingPurchasesWindow : public QDialog {
    Q_OBJECT
  public:
    explicit PendingPurchasesWindow(QSqlDatabase db, QString codUser = {},
                                    QWidget *parent = nullptr);

    QTableWidget *gridPendentes = nullptr;
    QLineEdit *edCartao = nullptr;
    QLineEdit *edMotivo = nullptr;
    QPushButton *btAtribuir = nullptr;
    QPushButton *btDescartar = nullptr;
    QPushButton *btFechar = nullptr;

    void btAtribuirClick();
    void btDescartarClick();

  private:
    void refresh();
    // The purchase of the selected row, or a message and nullopt.
    std::optional<PendingPurchases::Purchase> selected();

    QSqlDatabase m_db;
    QString m_codUser;
    PendingPurchases m_store;
    QList<PendingPurchases::Purchase> m_rows;
};
