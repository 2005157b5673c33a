#pragma once

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QStringList>
#include <QVector>
#include <functional>

// The two semicolon-separated exports of customer data, written in Windows-1252 with
// CR LF after every line; a value is quoted only when it holds ";", a double quote or a
// line end.
namespace Exports {

// A value a spreadsheet would take for a formula (beginning with "=", "@", a tab, a
// carriage return, or "+" or "-" not followed by a digit) gets a leading apostrophe;
// every other value, negative numbers and telephone numbers included, is left as it is.
QString inert(const QString &value);

// ---- Email.csv ----------------------------------------------------------------------

inline const QString CabecalhoEmail =
    QStringLiteral("Nome;End. de email;Pontos;cartao;cartao adicional;nascimento;"
                   "data cadastro;ultima compra;pontos acumulados");

struct EmailCounts {
    int clientes = 0;
    int comEmail = 0;   // the customers the export writes: active, with an e-mail, accepting it
    int naoAceitam = 0; // active and with an e-mail, left out because they do not accept it
    // The rest, so that the three counts add up to the customers.
    int withoutEmail() const { return clientes - comEmail - naoAceitam; }
};

// The customers the e-mail export writes (active, with an e-mail address, RECEBEREMAIL
// "T"), in the order the database returns them.
bool emailCustomers(QSqlDatabase db, QVector<QSqlRecord> &out, EmailCounts &counts, QString *error);
// One line of Email.csv, without its CR LF.
QString emailLine(const QSqlRecord &c);
// A number cut at the decimal comma: 123,75 gives 123; -12,5 gives -12; empty stays empty.
QString cutAtComma(const QVariant &v);

// ---- Clientes.csv -------------------------------------------------------------------

// The 21 captions in alphabetical order.
const QStringList &captions();
// The value written for a caption.
QString value(const QSqlRecord &c, const QString &caption);
QString header(const QStringList &chosen);
QString line(const QSqlRecord &c, const QStringList &chosen);

// The customers of the customer data export, in name order.
bool allCustomersByName(QSqlDatabase db, QVector<QSqlRecord> &out, QString *error);

// The two lists of the customer data export and the moves between them.
class ColumnLists {
  public:
    ColumnLists() : m_available(captions()) {}
    const QStringList &available() const { return m_available; }
    const QStringList &chosen() const { return m_chosen; }

    // Moves the selected available captions (indexes into available()) to the end of the
    // chosen list, from the bottom of the selection upwards. Returns the index to select
    // in the available list afterwards (-1 when it is empty).
    int include(QList<int> selected);
    int includeAll();
    // Moves chosen captions back to their alphabetical places; returns the index to select
    // in the chosen list afterwards.
    int exclude(QList<int> selected);
    int excludeAll();

  private:
    static int nextSelection(const QList<int> &moved, int remaining);
    QStringList m_available;
    QStringList m_chosen;
};

// ---- Writing ------------------------------------------------------------------------

// Writes the lines to path, each followed by CR LF, in Windows-1252. The file is
// replaced; a failure leaves the lines written so far and gives the system's message.
// progress is called after each line with the number of lines written.
bool writeLines(const QString &path, int count, const std::function<QString(int)> &lineAt,
                const std::function<void(int)> &progress, QString *error);

QString emailFile();
QString customersFile();

// Records an export written to file with count customers in Privacidade.
bool recordExport(QSqlDatabase db, const QString &codUser, const QString &action,
                  const QString &file, int count, QString *error);

} // namespace Exports
