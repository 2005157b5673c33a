/*
 * Turns a folder of receipt and cancellation XML files into points purchases, or in a dry run
 * predicts the outcome without writing. run reads the shop settings through Run::begin, then reads
 * and sorts every file and hands each one to Run::receipt or Run::cancellation. Each of these
 * either refuses the file with a reason or calls CONFIRMA_COMPRA or CANCELA_NFE, or predicts what
 * they would answer. Run remembers the keys it took and cancelled during the run. Result gathers
 * one Entry per file and builds the log summary and the user's report.
 */
#include "domain/receipts/receiptimport.h"
#include "domain/points/expiry.h"
#include "domain/points/pointsrule.h"

#include "db/database.h"
#include "db/keptreads.h"
#include "domain/customers/cpf.h"
#include "domain/customers/flags.h"
#include "domain/points/purchaseentry.h"
#include "domain/privacy/privacylog.h"
#include "domain/receipts/fiscalcodes.h"
#include "foundation/formats.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QSet>
#include <QSqlRecord>
#include <algorithm>

Q_LOGGING_CATEGORY(lcReceipts, "lumivar.receipts")

namespace ReceiptImport {

QString reasonText(Reason r) {
    switch (r) {
    case Reason::None:
        return {};
    case Reason::NoCpf:
        return QStringLiteral("sem CPF");
    case Reason::InvalidCpf:
        return QStringLiteral("CPF com dígitos verificadores errados");
    case Reason::NoCustomer:
        return QStringLiteral("CPF de nenhum cliente");
    case Reason::SeveralCustomers:
        return QStringLiteral("CPF de mais de um cliente ativo");
    case Reason::InactiveCustomer:
        return QStringLiteral("CPF de cliente inativo");
    case Reason::OtherShop:
        return QStringLiteral("CNPJ que não é da loja");
    case Reason::NotAuthorised:
        return QStringLiteral("não autorizada");
    case Reason::Model:
        return QStringLiteral("modelo que não é 55 nem 65");
    case Reason::Malformed:
        return QStringLiteral("XML malformado");
    case Reason::KeyDigit:
        return QStringLiteral("chave de acesso com dígito verificador errado");
    case Reason::TooBig:
        return QStringLiteral("arquivo maior que 5 MB");
    case Reason::TooDeep:
        return QStringLiteral("XML aninhado além do leiaute");
    case Reason::NotReceipt:
        return QStringLiteral("não é nota fiscal nem evento");
    case Reason::OtherEvent:
        return QStringLiteral("evento que não é cancelamento");
    case Reason::CancelledBefore:
        return QStringLiteral("nota cancelada");
    }
    return {};
}

int Result::count(Outcome o) const {
    return int(std::count_if(entries.cbegin(), entries.cend(),
                             [o](const Entry &e) { return e.outcome == o; }));
}

// Counts only refused entries with that reason, e.g. 2 when two files had no CPF.
int Result::refused(Reason r) const {
    return int(std::count_if(entries.cbegin(), entries.cend(), [r](const Entry &e) {
        return e.outcome == Outcome::Refused && e.reason == r;
    }));
}

// Entries refused because their CPF matched no customer; the report lists them so the counter can
// register those customers.
QList<Entry> Result::withoutCustomer() const {
    QList<Entry> out;
    for (const Entry &e : entries)
        if (e.outcome == Outcome::Refused && e.reason == Reason::NoCustomer)
            out << e;
    return out;
}

// Walks the reasons by numeric value from NoCpf to CancelledBefore, so it relies on
// CancelledBefore staying last in the enum; reasons with no refusals are left out. Applied and
// kept cancellations share one count. E.g. one file refused for NoCpf ends the text with
// "recusados 1: sem CPF 1".
QString Result::summary() const {
    QStringList reasons;
    for (int r = int(Reason::NoCpf); r <= int(Reason::CancelledBefore); ++r)
        if (const int n = refused(Reason(r)))
            reasons << QStringLiteral("%1 %2").arg(reasonText(Reason(r))).arg(n);
    return QStringLiteral("%1 arquivos; %2 compras; %3 já registradas; %4 cancelamentos; "
                          "recusados %5%6")
        .arg(files)
        .arg(count(Outcome::Stored))
        .arg(count(Outcome::AlreadyStored))
        .arg(count(Outcome::Cancelled) + count(Outcome::CancellationKept))
        .arg(count(Outcome::Refused))
        .arg(reasons.isEmpty() ? QString() : QStringLiteral(": ") + reasons.join(u','));
}

// Builds the user's text in a fixed order: the dry-run notice, the counts, the shortfalls of
// applied cancellations, each refusal with its detail in parentheses, then the CPFs of no
// customer. Points are summed over Stored entries only.
QString Result::report() const {
    QString t;
    if (dryRun)
        t += QStringLiteral("Simulação: nada foi gravado.\n");
    t += QStringLiteral("Arquivos lidos: %1\n").arg(files);
    double pts = 0;
    for (const Entry &e : entries)
        if (e.outcome == Outcome::Stored)
            pts += e.points;
    t += QStringLiteral("%1: %2 (%3 pontos)\n")
             .arg(dryRun ? QStringLiteral("Compras a registrar")
                         : QStringLiteral("Compras "
                                          "registradas"))
             .arg(count(Outcome::Stored))
             .arg(Formats::formatFloat(pts, QStringLiteral("#,##0.00")));
    t += QStringLiteral("Já registradas antes: %1\n").arg(count(Outcome::AlreadyStored));
    t += QStringLiteral("Cancelamentos: %1 aplicados, %2 guardados para notas ainda não lidas, "
                        "%3 já vistos\n")
             .arg(count(Outcome::Cancelled))
             .arg(count(Outcome::CancellationKept))
             .arg(count(Outcome::AlreadyCancelled));
    for (const Entry &e : entries)
        if (e.outcome == Outcome::Cancelled && e.shortfall > 0)
            t += QStringLiteral("  %1: o saldo do cliente %2 não tinha %3 pontos; ficou em "
                                "zero\n")
                     .arg(e.file)
                     .arg(e.customer)
                     .arg(Formats::formatFloat(e.shortfall, QStringLiteral("#,##0.00")));
    t += QStringLiteral("Recusados: %1\n").arg(count(Outcome::Refused));
    for (const Entry &e : entries)
        if (e.outcome == Outcome::Refused)
            t += QStringLiteral("  %1: %2%3\n")
                     .arg(e.file, reasonText(e.reason),
                          e.detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(e.detail));
    const QList<Entry> nobody = withoutCustomer();
    // The CPFs are customer data: listed by the import, which records it in Privacidade;
    // a dry run writes nothing, so it only counts them.
    if (!nobody.isEmpty() && dryRun)
        t +=
            QStringLiteral("CPFs sem cliente: %1 (a lista sai na importação)\n").arg(nobody.size());
    else if (!nobody.isEmpty()) {
        t += QStringLiteral("CPFs sem cliente (cadastre-os):\n");
        for (const Entry &e : nobody)
            t += QStringLiteral("  %1  %2  %3  %4\n")
                     .arg(e.cpf, Formats::currency(e.value),
                          Formats::date(e.issued.toLocalTime().date()), e.file);
    }
    return t;
}

// Walks folder and its subfolders for readable *.xml files, names each one relative to folder and
// parses it. A file that is too big or fails to open gets a problem instead, so every file found
// appears once in the list.
QList<File> readFolder(const QString &folder) {
    QList<File> files;
    const QDir root(folder);
    QDirIterator it(folder, {QStringLiteral("*.xml")}, QDir::Files | QDir::Readable,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        File f;
        f.name = root.relativeFilePath(path);
        QFile file(path);
        // Refused by its size before a byte is read.
        if (file.size() > ReceiptReader::MaxBytes) {
            f.document.problem = ReceiptReader::Problem::TooBig;
        } else if (!file.open(QIODevice::ReadOnly)) {
            f.document.problem = ReceiptReader::Problem::Malformed;
            f.document.detail = file.errorString();
        } else {
            // Reading one byte past the limit lets ReceiptReader::read catch a file that grew
            // after its size was checked.
            f.document = ReceiptReader::read(file.read(ReceiptReader::MaxBytes + 1));
        }
        files << f;
    }
    // Files without a valid date, unreadable ones among them, come first, then the rest by issue
    // date, with ties broken by name. An event's date is its event time, so a 10:00 receipt sorts
    // before its 10:30 cancellation.
    std::sort(files.begin(), files.end(), [](const File &a, const File &b) {
        const QDateTime &x = a.document.issued, &y = b.document.issued;
        if (x.isValid() != y.isValid())
            return !x.isValid();
        if (x.isValid() && x != y)
            return x < y;
        return a.name < b.name;
    });
    return files;
}

namespace {
Reason problemReason(ReceiptReader::Problem p) {
    using P = ReceiptReader::Problem;
    switch (p) {
    case P::TooBig:
        return Reason::TooBig;
    case P::TooDeep:
        return Reason::TooDeep;
    case P::NotReceipt:
        return Reason::NotReceipt;
    case P::OtherEvent:
        return Reason::OtherEvent;
    case P::Malformed:
    case P::None:
        break;
    }
    return Reason::Malformed;
}

// One customer record holding a CPF: its code and whether it is not flagged inactive.
struct Candidate {
    int code = 0;
    bool active = false;
};

// What the import needs to know of the shop, read once.
struct Shop {
    QHash<QString, QVariant> branchOf; // CNPJ digits -> CODLOJA (the workstation's for Config)
    double reaisPerPoint = 0;
    int validityMonths = 0; // the points' validity, as quick entry dates them
    QString attendant;
};

// The points' expiry date as a bound value: null when they never expire.
QVariant expiryOf(const QDate &issued, int months) {
    // An invalid date from Expiry::dateFor means no expiry; the null is typed QDate so the bound
    // parameter keeps its type.
    const QDate d = Expiry::dateFor(issued, months);
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}

// Fails with a message when Config has no row, the points rule is not configured, or no CNPJ is
// known at all. Each Lojas CNPJ maps to its CODLOJA. Because insert replaces, a Lojas row with
// Config's CNPJ takes over that entry. An empty ATENDENTENFE falls back to DefaultAttendant.
bool readShop(QSqlDatabase db, Shop *shop, QString *error) {
    QVector<QSqlRecord> rows;
    if (!Db::KeptReads::select(
            db, QStringLiteral("SELECT FIRST 1 PONTOS, CNPJ, ATENDENTENFE, VALIDADE FROM Config"),
            {}, &rows, error))
        return false;
    if (rows.isEmpty() || !PointsRule::configured(rows.first().value(0).toDouble())) {
        *error = PointsRule::NotConfiguredMessage;
        return false;
    }
    shop->reaisPerPoint = rows.first().value(0).toDouble();
    shop->validityMonths = rows.first().value(3).toInt();
    const QString cnpj = FiscalCodes::digits(rows.first().value(1).toString());
    if (!cnpj.isEmpty())
        shop->branchOf.insert(cnpj, Db::branch(db));
    const QString attendant = rows.first().value(2).toString().trimmed();
    shop->attendant = attendant.isEmpty() ? DefaultAttendant : attendant;
    rows.clear();
    if (!Db::KeptReads::select(db,
                               QStringLiteral("SELECT CODLOJA, CNPJ FROM Lojas WHERE CNPJ IS NOT "
                                              "NULL"),
                               {}, &rows, error))
        return false;
    for (const QSqlRecord &r : std::as_const(rows)) {
        const QString d = FiscalCodes::digits(r.value(1).toString());
        if (!d.isEmpty())
            shop->branchOf.insert(d, r.value(0));
    }
    if (shop->branchOf.isEmpty()) {
        *error = QStringLiteral("Informe o CNPJ da loja em Configurações do Sistema: sem ele "
                                "nenhuma nota é da loja.");
        return false;
    }
    return true;
}

// Customers by the digits of their CPF, whatever punctuation the record has.
bool readCustomers(QSqlDatabase db, QHash<QString, QList<Candidate>> *out, QString *error) {
    // Keeps only CPFs of exactly 11 digits, and every record sharing a CPF goes into its list.
    // This lets Run::receipt tell apart no customer, one active customer, several active ones and
    // only inactive ones.
    return Db::KeptReads::each(
        db,
        QStringLiteral("SELECT CODCLIENTE, CPF, BLOQUEADO FROM Clientes WHERE CPF IS NOT NULL "
                       "AND CPF <> ''"),
        {},
        [&](const QSqlRecord &r) {
            const QString d = FiscalCodes::digits(r.value(1).toString());
            if (d.size() == 11)
                (*out)[d] << Candidate{r.value(0).toInt(), !Flags::customerInactive(r.value(2))};
            return true;
        },
        error);
}

// The attendant of the purchases, listed so the purchases screen names it.
bool ensureAttendant(QSqlDatabase db, const QString &code, QString *error) {
    // Inserts the code as both code and name only when no Funcionarios row has it, so a second
    // call adds nothing. The casts give the parameters a type in the SELECT list, and RDB$DATABASE
    // supplies the single row.
    return Db::transaction(
        db,
        [&](QString &err) {
            return Db::exec(db,
                            QStringLiteral("INSERT INTO Funcionarios (CODFUNC, FUNCIONARIO) "
                                           "SELECT CAST(? AS VARCHAR(5)), CAST(? AS VARCHAR(35)) "
                                           "FROM RDB$DATABASE WHERE NOT EXISTS(SELECT 1 FROM "
                                           "Funcionarios WHERE CODFUNC = ?)"),
                            {code, code, code}, err);
        },
        error);
}

// Holds the state of one run. begin must succeed first, because with an empty shop every document
// is refused as OtherShop. Customers are read only when the first receipt reaches the customer
// lookup.
class Run {
  public:
    Run(QSqlDatabase db, const Options &o) : m_db(db), m_options(o) {}

    // Returns false only when a database call fails, which stops the import; every refusal returns
    // true with its reason in e. The checks run in this order: status 100 or 150, the key digit
    // and its match with the infNFe Id, the model, the issuing CNPJ, a copy already taken in this
    // run, then the CPF and the customer.
    bool receipt(const ReceiptReader::Document &d, Entry &e, QString *error) {
        e.key = d.accessKey;
        e.value = d.value;
        e.issued = d.issued;
        if (d.status != 100 && d.status != 150)
            return refuse(e, Reason::NotAuthorised, QStringLiteral("cStat %1").arg(d.status));
        if (!FiscalCodes::validAccessKey(d.accessKey) || d.idKey != d.accessKey)
            return refuse(e, Reason::KeyDigit);
        if (d.model != 55 && d.model != 65)
            return refuse(e, Reason::Model, QString::number(d.model));
        const QString cnpj = FiscalCodes::digits(d.issuerCnpj);
        if (!m_shop.branchOf.contains(cnpj))
            return refuse(e, Reason::OtherShop);
        // A second file with the same key counts as already stored without a database call, also
        // in a dry run where nothing was written.
        if (m_seen.contains(d.accessKey)) {
            e.outcome = Outcome::AlreadyStored;
            return true;
        }
        const QString cpf = FiscalCodes::digits(d.customerCpf);
        if (!d.hasDest || d.customerCpf.isEmpty())
            return refuse(e, Reason::NoCpf);
        // The CPF element must be the bare 11 digits: "123.456.789-09" has the right digits but
        // differs from them, so it is refused as InvalidCpf.
        if (cpf.size() != 11 || cpf != d.customerCpf || !CPF_CGC::ValidaCPF(cpf))
            return refuse(e, Reason::InvalidCpf);
        if (!m_customersRead) {
            if (!readCustomers(m_db, &m_customers, error))
                return false;
            m_customersRead = true;
        }
        const QList<Candidate> found = m_customers.value(cpf);
        QList<int> active;
        for (const Candidate &c : found)
            if (c.active)
                active << c.code;
        // With two records for the CPF and one of them blocked, the single active one is taken.
        // Two active records give SeveralCustomers, and only blocked ones give InactiveCustomer.
        // Only a CPF of no record is kept in e.cpf, for the report's list.
        if (found.isEmpty()) {
            e.cpf = cpf;
            return refuse(e, Reason::NoCustomer);
        }
        if (active.size() > 1)
            return refuse(e, Reason::SeveralCustomers);
        if (active.isEmpty())
            return refuse(e, Reason::InactiveCustomer);
        e.customer = active.first();
        e.points = PointsRule::quickEntry(d.value, m_shop.reaisPerPoint);
        // Marked before writing or predicting, so later copies of the key count as already stored
        // whatever the procedure answers.
        m_seen.insert(d.accessKey);
        if (m_options.dryRun)
            return predictReceipt(e, error);
        const QDateTime local = d.issued.toLocalTime();
        int situation = -1;
        bool gone = false;
        // Passes the local date and time, the attendant cut to the width of Vendas.CODFUNC, the
        // branch of the issuing CNPJ and the expiry date. In the answer row, the second column is
        // the situation, and 0 with a null first column means the customer is gone.
        if (!Db::procedure(
                m_db,
                QStringLiteral("EXECUTE PROCEDURE CONFIRMA_COMPRA(?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {e.customer, local.date(), local.time(),
                 Db::cut(m_db, QStringLiteral("Vendas"), QStringLiteral("CODFUNC"),
                         m_shop.attendant),
                 d.value, e.points, m_shop.branchOf.value(FiscalCodes::digits(d.issuerCnpj)),
                 d.accessKey, expiryOf(local.date(), m_shop.validityMonths)},
                [&](const QSqlRecord &row, QString &) {
                    situation = row.value(1).toInt();
                    gone = situation == 0 && row.value(0).isNull();
                    return true;
                },
                error, Db::NoLockLimit))
            return false;
        if (gone)
            return refuse(e, Reason::NoCustomer);
        // Situation 1 means already stored and 2 a receipt cancelled earlier. Any other value,
        // including -1 when no row came back, counts as stored.
        e.outcome = situation == 1   ? Outcome::AlreadyStored
                    : situation == 2 ? Outcome::Refused
                                     : Outcome::Stored;
        if (situation == 2)
            e.reason = Reason::CancelledBefore;
        return true;
    }

    // Checks the key digit, a registered status and that the key's CNPJ belongs to the shop.
    // Unlike a receipt, the key is not compared with an Id, and the customer comes from the
    // procedure's row rather than from a CPF.
    bool cancellation(const ReceiptReader::Document &d, Entry &e, QString *error) {
        e.key = d.accessKey;
        e.issued = d.issued;
        if (!FiscalCodes::validAccessKey(d.accessKey))
            return refuse(e, Reason::KeyDigit);
        // 135, 136 and 155: the authority registered the event.
        if (d.status != 135 && d.status != 136 && d.status != 155)
            return refuse(e, Reason::NotAuthorised, QStringLiteral("cStat %1").arg(d.status));
        // The issuer's CNPJ is digits 7 to 20 of the key.
        if (!m_shop.branchOf.contains(d.accessKey.mid(6, 14)))
            return refuse(e, Reason::OtherShop);
        if (m_options.dryRun)
            return predictCancellation(e, error);
        const QDateTime local = d.issued.toLocalTime();
        return Db::procedure(
            m_db, QStringLiteral("EXECUTE PROCEDURE CANCELA_NFE(?, ?, ?)"),
            {d.accessKey, local.date(), local.time()},
            [&](const QSqlRecord &row, QString &) {
                // Maps CANCELA_NFE's first column: 0 is applied, 1 and 3 already cancelled, 2 kept
                // for a receipt not read yet. qBound sends negative values to 0 and values above 3
                // to 3.
                static const Outcome outcomes[] = {Outcome::Cancelled, Outcome::AlreadyCancelled,
                                                   Outcome::CancellationKept,
                                                   Outcome::AlreadyCancelled};
                e.outcome = outcomes[qBound(0, row.value(0).toInt(), 3)];
                e.customer = row.value(1).toInt();
                e.points = row.value(2).toDouble();
                e.shortfall = row.value(3).toDouble();
                return true;
            },
            error, Db::NoLockLimit);
    }

    bool begin(QString *error) { return readShop(m_db, &m_shop, error); }
    const Shop &shop() const { return m_shop; }

  private:
    // Returns true so a refusal passes up as a handled file, not as an error.
    static bool refuse(Entry &e, Reason r, const QString &detail = {}) {
        e.outcome = Outcome::Refused;
        e.reason = r;
        e.detail = detail;
        return true;
    }

    // What the procedures would answer, read without writing.
    bool predictReceipt(Entry &e, QString *error) {
        QSqlRecord row;
        bool found = false;
        if (!Db::KeptReads::row(m_db,
                                QStringLiteral("SELECT (SELECT COUNT(*) FROM Vendas WHERE "
                                               "CHAVENFE = ?), (SELECT COUNT(*) FROM "
                                               "NFeCanceladas WHERE CHAVENFE = ?) FROM "
                                               "RDB$DATABASE"),
                                {e.key, e.key}, &row, &found, error))
            return false;
        // A purchase already in Vendas counts as already stored. Otherwise a recorded
        // cancellation, or one predicted earlier in this dry run, refuses the receipt as
        // CancelledBefore.
        if (row.value(0).toInt() > 0)
            e.outcome = Outcome::AlreadyStored;
        else if (row.value(1).toInt() > 0 || m_cancelledNow.contains(e.key))
            refuse(e, Reason::CancelledBefore);
        else
            e.outcome = Outcome::Stored;
        return true;
    }
    bool predictCancellation(Entry &e, QString *error) {
        QSqlRecord row;
        bool found = false;
        if (!Db::KeptReads::row(m_db,
                                QStringLiteral("SELECT (SELECT FIRST 1 COALESCE(CANCELADA, 'F') "
                                               "FROM Vendas WHERE CHAVENFE = ?), (SELECT "
                                               "COUNT(*) FROM NFeCanceladas WHERE CHAVENFE = ?) "
                                               "FROM RDB$DATABASE"),
                                {e.key, e.key}, &row, &found, error))
            return false;
        // taken means the sale is in Vendas or its receipt reached the purchase step in this run.
        // A sale flagged "T", a recorded cancellation or one predicted earlier counts as already
        // cancelled. Otherwise the cancellation is applied if taken and kept if not. Points and
        // shortfall stay 0.
        const bool taken = !row.value(0).isNull() || m_seen.contains(e.key);
        if (row.value(0).toString() == QLatin1String("T") || row.value(1).toInt() > 0 ||
            m_cancelledNow.contains(e.key))
            e.outcome = Outcome::AlreadyCancelled;
        else
            e.outcome = taken ? Outcome::Cancelled : Outcome::CancellationKept;
        // Recorded for every predicted cancellation, so a later copy counts as already cancelled
        // and a later receipt with that key is refused.
        m_cancelledNow.insert(e.key);
        return true;
    }

    QSqlDatabase m_db;
    Options m_options;
    Shop m_shop;
    bool m_customersRead = false;
    QHash<QString, QList<Candidate>> m_customers;
    // m_seen holds the keys that reached the purchase step in this run; m_cancelledNow is filled
    // only by dry-run predictions.
    QSet<QString> m_seen, m_cancelledNow;
};
} // namespace

// Stops at the first file whose handling fails and puts the file name before the error; entries
// taken before that file stay in the result. ok is true only when no error was set.
Result run(QSqlDatabase db, const QString &folder, const Options &options) {
    Result r;
    r.dryRun = options.dryRun;
    if (!QFileInfo(folder).isDir()) {
        r.error = QStringLiteral("A pasta %1 não existe.").arg(folder);
        return r;
    }
    Run work(db, options);
    if (!work.begin(&r.error))
        return r;
    // The default attendant is added to Funcionarios only when purchases will be written, and
    // before any of them refers to it.
    if (!options.dryRun && work.shop().attendant == DefaultAttendant &&
        !ensureAttendant(db, DefaultAttendant, &r.error))
        return r;
    const QList<File> files = readFolder(folder);
    r.files = int(files.size());
    for (const File &f : files) {
        // Entry starts as Refused, so an unreadable file needs only its reason and detail.
        Entry e;
        e.file = f.name;
        bool ok = true;
        switch (f.document.kind) {
        case ReceiptReader::Kind::Receipt:
            ok = work.receipt(f.document, e, &r.error);
            break;
        case ReceiptReader::Kind::Cancellation:
            ok = work.cancellation(f.document, e, &r.error);
            break;
        case ReceiptReader::Kind::Unreadable:
            e.reason = problemReason(f.document.problem);
            e.detail = f.document.detail;
            break;
        }
        if (!ok) {
            r.error = QStringLiteral("%1: %2").arg(f.name, r.error);
            break;
        }
        r.entries << e;
    }
    r.ok = r.error.isEmpty();
    QStringList refusedFiles;
    for (const Entry &e : std::as_const(r.entries))
        if (e.outcome == Outcome::Refused)
            refusedFiles << e.file;
    // Counts and file names only: a CPF never reaches the log.
    qCInfo(lcReceipts).noquote() << (options.dryRun ? "simulação:" : "importação:") << r.summary()
                                 << "| recusados:" << refusedFiles.join(QStringLiteral(", "));
    if (!options.dryRun) {
        QString detail = r.summary();
        // Only the number of CPFs without a customer goes into the privacy record, never the CPFs
        // themselves.
        if (const qsizetype n = r.withoutCustomer().size())
            detail += QStringLiteral("; lista de %1 CPFs sem cliente").arg(n);
        QString err;
        // A failed privacy record marks the result failed only when the import itself succeeded,
        // so an earlier error is not overwritten; nothing already written is undone here.
        if (!Db::transaction(
                db,
                [&](QString &e) {
                    return PrivacyLog::record(db, options.user, PrivacyLog::ImportacaoNotas, {},
                                              detail, e);
                },
                &err) &&
            r.ok) {
            r.ok = false;
            r.error = err;
        }
    }
    return r;
}

} // namespace ReceiptImport
