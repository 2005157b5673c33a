/*
 * Declares the window that finds one customer by card or additional card and credits or debits a
 * number of points to them in the name of codUser, leaving to a CustomerLookup when those boxes
 * are looked up.
 */
#pragma once

#include "ui/kit/numberedit.h"
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QWidget>
#include <optional>

class CustomerLookup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Creditar / Debitar Pontos": credits or debits points of one customer.
class CreditDebitWindow : public QWidget {
    Q_OBJECT
  public:
    // db is kept for the window's lookups and writes, and codUser is the user the change is made
    // for.
    CreditDebitWindow(QSqlDatabase db, QString codUser, QWidget *parent = nullptr);

    QLineEdit *edCartao = nullptr;
    QLineEdit *edCartaoAdicional = nullptr;
    QLineEdit *edCliente = nullptr;
    QLineEdit *edAcumulado = nullptr;
    QLineEdit *edSaldo = nullptr;
    QGroupBox *rgTipo = nullptr;
    QRadioButton *rbCreditar = nullptr;
    QRadioButton *rbDebitar = nullptr;
    NumberEdit *edPontos = nullptr;
    QPushButton *btConfirmar = nullptr;
    QPushButton *btCancelar = nullptr;

    void edCartaoExit();
    void edCartaoAdicionalExit();
    void btConfirmarClick();

  protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;

  private:
    // An empty optional means no customer was found.
    void showFoundCustomer(const std::optional<QSqlRecord> &c);
    void reset();
    void setUpLookup();

    QSqlDatabase m_db;
    QString m_codUser;
    std::optional<QSqlRecord> m_customer;
    QList<QLineEdit *> m_readOnly;
    bool m_moveOn = true;
    CustomerLookup *m_lookup = nullptr;
};
