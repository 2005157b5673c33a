#pragma once

#include "domain/points/voucher.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

// The writes of a customer's purchases screen. Each change is one transaction that
// keeps the purchase row, the customer's balances and the per-product totals in step;
// balances and totals change by adding in SQL, so other workstations' changes to the
// same customer are never lost.
class PurchasesLedger {
  public:
    PurchasesLedger(QSqlDatabase db, int codCliente) : m_db(db), m_customer(codCliente) {}

    // The purchases by value and by product of the customer as the screen lists them,
    // newest first, with the looked-up names (NOMEFORMA, ATENDENTE, PRODUTO).
    static QString valueListSql();
    static QString productListSql();

    struct ValueRow {
        QDate data;
        QString codFunc;
        double valor = 0;
        QString formaPagto;
    };
    // A new purchase by value, its points by PointsRule::purchasesScreen: numVenda receives
    // the generator's number, drawn in the purchase's own transaction. Unlike the quick
    // entry, this screen leaves the customer's status (BLOQUEADO) as it is.
    bool addValue(const ValueRow &r, double reaisPerPoint, const QDateTime &now, int *numVenda,
                  QString *error);
    // A corrected purchase: the balances move by new − old points; oldPontos is the
    // row's points as read (a row changed meanwhile elsewhere is refused).
    bool changeValue(int numVenda, const ValueRow &r, double oldPontos, double reaisPerPoint,
                     const QDate &today, QString *error);
    bool removeValue(int numVenda, double pontos, QString *error);

    struct ProductRow {
        QDate data;
        QString codFunc;
        int codProduto = 0;
        int qtde = 0;
        QString obs;
    };
    bool addProduct(const ProductRow &r, const QDateTime &now, int *numVenda, QString *error);
    bool changeProduct(int numVenda, const ProductRow &r, int oldProduto, int oldQtde,
                       QString *error);
    bool removeProduct(int numVenda, int codProduto, int qtde, QString *error);

    // The validity in force (months, 0: points never expire) for the purchases this
    // ledger adds; a purchase's points expire its date moved on by it.
    void setValidityMonths(int months) { m_validityMonths = months; }

    // The customer's balance as stored now.
    bool balance(double *pontos, QString *error) const;

    // The customer's name; false when the customer cannot be read.
    bool customerName(QString *name) const;
    // What a purchase's voucher prints: its points, the customer's name, card and balance.
    // False with the database's message (empty when the purchase is gone).
    bool voucherFigures(int numVenda, VoucherFigures *out, QString *error) const;

  private:
    QSqlDatabase m_db;
    int m_customer;
    int m_validityMonths = 0;
};
