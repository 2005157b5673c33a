#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <atomic>
#include <functional>

// Brings customers in from a semicolon-separated file laid out as the customer data
// export (Clientes.csv), plus an optional "Aceita e-mail" column (S/N; without it nobody
// accepts e-mail): captions in the header, Windows-1252 or UTF-8. Every row is
// checked by the customer record's rules before anything is written; the rows that pass
// are written in batches, each batch in one transaction, with their opening balances
// recorded as credits of the importing user.
class CustomerImport {
  public:
    struct Options {
        QString user;        // Users.CODUSER recorded on the credits; required unless dryRun
        bool dryRun = false; // check everything, write nothing (not even a generator step)
        int batchSize = 500;
        QDateTime when = QDateTime::currentDateTime(); // date and time of the credits
        QString source; // the file, as named in the record of processing
        // Once set (a signal, say): the checking stops at once, the writing after the
        // batch under way; the result says which lines went in.
        const std::atomic_bool *stop = nullptr;
        // Told now and then what is under way ("Conferindo", "Gravando") and how far, 0-100.
        std::function<void(const QString &step, int percent)> progress;
    };

    // A line of the file and what happened to it.
    struct Note {
        int line = 0;
        QString text;
    };

    enum class Failure {
        None,
        User,    // the user is missing or unknown: nothing was read
        File,    // unreadable file or unusable header: nothing was written
        Write,   // a batch could not be written: the batches before it were
        Stopped, // Options::stop: the batches written before it stay
    };

    struct Result {
        int read = 0;     // data lines (blank lines are not counted)
        int imported = 0; // written (or, in a dry run, that would be written)
        QList<Note> refused;
        QList<Note> warnings;
        QList<Note> assigned; // lines without "Nº Cartão": the number each received
        Failure failure = Failure::None;
        QString error;
        bool dryRun = false;
        bool ok() const { return failure == Failure::None && refused.isEmpty(); }
        // The summary in Portuguese, one item a line.
        QString report() const;
    };

    explicit CustomerImport(QSqlDatabase db) : m_db(std::move(db)) {}

    Result importFile(const QString &path, const Options &options) const;
    Result importBytes(const QByteArray &content, const Options &options) const;

  private:
    QSqlDatabase m_db;
};
