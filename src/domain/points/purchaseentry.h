#pragma once

#include "db/choices.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <atomic>
#include <optional>

// What the quick purchase entry decides and writes: finding the customer by one of
// five keys, the points of a purchase, and storing the purchase with its points.
class PurchaseEntry {
  public:
    explicit PurchaseEntry(QSqlDatabase db) : m_db(db) {}

    enum class Key { Card, AdditionalCard, Cpf, Phone, Name };
    // The customer found by the key, or nullopt (error set when the database failed).
    std::optional<QSqlRecord> find(Key key, const QString &typed, QString *error) const;

    // Prepares on the connection what the first card lookup and the first purchase would
    // prepare, so that the first customer costs the exchanges of every later one.
    bool prepare(QString *error) const;

    // Every customer name in ascending order (for the name list), in the kept reads of a
    // connection of the caller's: at a million customers it is a long read, run off the
    // window's own.
    // Stops early, with true, once stop is set.
    static bool customerNames(QSqlDatabase db, QStringList *names, const std::atomic<bool> &stop,
                              QString *error);

    struct Purchase {
        int codCliente = 0;
        QString codFunc;
        double valor = 0;
        double pontos = 0;
        QDateTime when;
        QDate expires; // when its points expire; null when they never do
        // The id a workstation gave a purchase it kept while the server was away; empty
        // for a purchase made live. The server stores each id once.
        QString origin;
    };
    // A purchase or movement for a customer another workstation deleted meanwhile.
    static QString customerGoneMessage(int codCliente);

    // Stores the purchase and adds its points to the customer's balances, marks the
    // customer active with today's last purchase, all in one transaction. The balance
    // after the purchase is returned in newBalance.
    bool confirm(const Purchase &p, double *newBalance, QString *error) const;

  private:
    QSqlDatabase m_db;
};
