#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// What one file from the till's folder holds, read from its bytes alone (no database, no
// file system, no network): an authorised receipt (nfeProc), a cancellation event
// (procEventoNFe), or the reason it is neither. The fields are read as written; whether a
// receipt counts (authorised, model, the shop's CNPJ, a customer's CPF) is decided by the
// import.
namespace ReceiptReader {

// Bigger files are refused unread: a receipt is a few kilobytes.
inline constexpr qsizetype MaxBytes = 5 * 1024 * 1024;
// The layout's deepest element is about ten levels down; anything deeper is not a receipt.
inline constexpr int MaxDepth = 16;

enum class Kind {
    Receipt,      // nfeProc
    Cancellation, // procEventoNFe of type 110111
    Unreadable,   // see problem
};

enum class Problem {
    None,
    TooBig,
    TooDeep,
    Malformed,  // not well-formed XML, a DTD, or not the layout
    NotReceipt, // well-formed, but neither nfeProc nor procEventoNFe
    OtherEvent, // an event that is not a cancellation (tpEvento in eventType)
};

struct Document {
    Kind kind = Kind::Unreadable;
    Problem problem = Problem::None;
    QString detail; // the parser's message for Malformed

    // Receipt: infNFe/@Id without "NFe", protNFe/infProt/chNFe, cStat, ide/mod,
    // emit/CNPJ, dest/CPF (empty when none), total/ICMSTot/vNF, ide/dhEmi.
    // Cancellation: infEvento/chNFe (in both idKey and accessKey), tpEvento, the
    // registration's cStat (retEvento), dhEvento in issued.
    QString idKey;
    QString accessKey;
    int status = 0;
    int model = 0;
    QString issuerCnpj;
    QString customerCpf;
    bool hasDest = false;
    double value = 0;
    bool valueRead = false;
    QDateTime issued;
    QString eventType;
};

Document read(const QByteArray &bytes);

} // namespace ReceiptReader
