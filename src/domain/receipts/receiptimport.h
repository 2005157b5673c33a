#pragma once

#include "domain/receipts/receiptreader.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Purchases taken from the fiscal receipts the till keeps in a folder: every *.xml in it
// and below, oldest first by issue date. An authorised receipt of the shop (or one of its
// branches) with the CPF of one active customer becomes the quick entry's purchase by
// value; a cancellation takes its points back. Whatever is not taken is listed with its
// reason, never dropped. Signatures are not verified: the folder must be the till's alone.
namespace ReceiptImport {

inline const QString DefaultAttendant = QStringLiteral("NFC-e");

enum class Outcome {
    Stored,           // a new purchase (a dry run: would be)
    AlreadyStored,    // read before (this file, a copy, another workstation)
    Cancelled,        // its purchase's points taken back
    CancellationKept, // for a receipt not read yet: that receipt will not count
    AlreadyCancelled,
    Refused,
};

enum class Reason {
    None,
    NoCpf,
    InvalidCpf,
    NoCustomer,
    SeveralCustomers,
    InactiveCustomer,
    OtherShop,
    NotAuthorised,
    Model,
    Malformed,
    KeyDigit,
    TooBig,
    TooDeep,
    NotReceipt,
    OtherEvent,
    CancelledBefore,
};
// The reason as the report says it ("sem CPF", "CNPJ de outra loja" ...).
QString reasonText(Reason r);

struct Entry {
    QString file; // relative to the folder
    Outcome outcome = Outcome::Refused;
    Reason reason = Reason::None;
    QString detail;
    QString key;
    double value = 0;
    QDateTime issued;
    QString cpf; // only for a CPF of no customer: the counter registers it
    int customer = 0;
    double points = 0;
    double shortfall = 0; // a cancellation's points the balance no longer had
};

struct Options {
    bool dryRun = false;
    QString user; // Users.CODUSER of the Privacidade row (may be empty)
};

struct Result {
    bool ok = false;
    QString error; // the import could not run (nothing or part written)
    int files = 0;
    bool dryRun = false;
    QList<Entry> entries; // in the order they were taken
    int count(Outcome o) const;
    int refused(Reason r) const;
    QList<Entry> withoutCustomer() const;
    // The counts for the log and the Privacidade row: no CPF, no value.
    QString summary() const;
    // What the user reads: counts, each refusal by file with its reason, the CPFs of no
    // customer with the receipt's value and date.
    QString report() const;
};

// Every *.xml under folder read and sorted, oldest first (files refused unread first).
struct File {
    QString name;
    ReceiptReader::Document document;
};
QList<File> readFolder(const QString &folder);

// Reads the folder and takes what counts; with dryRun nothing is written.
Result run(QSqlDatabase db, const QString &folder, const Options &options);

} // namespace ReceiptImport
