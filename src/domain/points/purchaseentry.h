#pragma once

#include "db/choices.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <optional>

// What the quick purchase entry decides and writes: finding the customer by one of
// five keys, the points of a purchase, and storing the purchase with its points.
class PurchaseEntry {
  public:
    explicit PurchaseEntry(QSqlDatabase db) : m_db(db) {}

    // Points of a purchase: value ÷ reais per point, rounded to two decimals with
    // halves away from zero. The reais per point must be greater than zero.
    static double points(double value, double reaisPerPoint);

    enum class Key { Card, AdditionalCard, Cpf, Phone, Name };
    // The customer found by the key, or nullopt (error set when the database failed).
    std::optional<QSqlRecord> find(Key key, const QString &typed, QString *error) const;

    // The attendants in name order and every customer name in ascending order (for the
    // name list), read together: a window far from the server opens with one read for both.
    bool attendantsAndNames(QList<Choice> *attendants, QStringList &names, QString *error) const;

    struct Purchase {
        int codCliente = 0;
        QString codFunc;
        double valor = 0;
        double pontos = 0;
        QDateTime when;
    };
    // Stores the purchase and adds its points to the customer's balances, marks the
    // customer active with today's last purchase, all in one transaction. The balance
    // after the purchase is returned in newBalance.
    bool confirm(const Purchase &p, double *newBalance, QString *error) const;

  private:
    QSqlDatabase m_db;
};
