#pragma once

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// The purchases quick entry took while the server could not be reached, kept on this
// workstation (an embedded database, Database/Pendentes.fdb, made on first need) until the
// server has stored them. Each carries an id made here; the server stores an id once, so
// a purchase sent again after a lost answer or a crash is not counted twice.
class PendingPurchases {
  public:
    struct Purchase {
        QString id; // a UUID, made when kept
        qint64 seq = 0;
        int card = 0;
        double value = 0;
        double points = 0;
        QString attendant; // CODFUNC
        QDateTime when;
        QString branch;
        QString user;
        QString refusal; // why the server refused it; empty while it waits to be sent
    };

    static QString defaultPath();
    explicit PendingPurchases(const QString &path = defaultPath());
    ~PendingPurchases();
    PendingPurchases(const PendingPurchases &) = delete;
    PendingPurchases &operator=(const PendingPurchases &) = delete;

    QString path() const { return m_path; }
    // Writes the purchase in one transaction, making the store first when there is none;
    // sets its id and order.
    bool keep(Purchase *p, QString *error);
    // Purchases in the store (0 without a store); -1 when it could not be read.
    int count(QString *error);
    // Purchases waiting to be sent (those the server refused wait for a user instead).
    int waiting(QString *error);
    // The oldest purchase, if any.
    std::optional<Purchase> oldest(QString *error);
    // Every purchase kept, oldest first.
    bool all(QList<Purchase> *out, QString *error);
    bool remove(const QString &id, QString *error);

    struct Outcome {
        int sent = 0;      // stored by the server (now or by an earlier try) and removed here
        int refused = 0;   // the server does not know the card: kept, marked
        bool away = false; // the server could not be reached: the rest waits
        QString error;     // the failure that stopped the sending
    };
    // Sends the purchases not refused, oldest first, each through the purchase procedure
    // with its id on server; one leaves the store only after the server committed it.
    // Stops at the first failure (away set when it is the server being away), or after
    // limit purchases when limit is not negative.
    Outcome send(QSqlDatabase server, int limit = -1);

    // A purchase the server refused (a card it does not know) given to the card a user
    // chose on server: sent again with its id, its points go to that customer once.
    // Recorded in the server's record of processing.
    bool assign(QSqlDatabase server, const QString &id, int card, const QString &codUser,
                QString *error);
    // A refused purchase dropped with the user's reason, recorded likewise.
    bool discard(QSqlDatabase server, const QString &id, const QString &reason,
                 const QString &codUser, QString *error);

  private:
    bool ready(bool create, QString *error);
    std::optional<Purchase> refused(const QString &id, QString *error);
    bool refuse(const QString &id, const QString &why, QString *error);
    QSqlDatabase db() const;

    QString m_path;
    QString m_name;
    bool m_open = false;
};
