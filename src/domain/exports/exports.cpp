/*
 * Builds the two customer exports. The marketing e-mail file has fixed columns and holds only
 * active customers with an e-mail who accept it. The data export has the columns the user picks by
 * caption through ColumnLists. readAll loads the rows whole into memory, emailLine or line turns
 * each into text with every field passed through inert and then field, and writeLines writes
 * Windows-1252 lines ending in CRLF through a save file. recordExport then logs the export in the
 * privacy record; emailFile and customersFile name the target paths.
 */
#include "domain/exports/exports.h"

#include "db/database.h"
#include "domain/customers/flags.h"
#include "domain/privacy/privacylog.h"
#include "foundation/formats.h"
#include "foundation/inifile.h"
#include "foundation/installation.h"
#include "foundation/rotinasgerais.h"

#include <QFile>
#include <QSaveFile>
#include <QSqlQuery>
#include <QStringEncoder>

#include <algorithm>
#include <cmath>

namespace Exports {

namespace {

bool readAll(QSqlDatabase db, const QString &sql, QVector<QSqlRecord> &out, QString *error) {
    out.clear();
    QSqlQuery q(db);
    // Each row is read once, so the query is forward-only.
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        if (error)
            *error = Db::message(q);
        return false;
    }
    // Every row copies one shape, so the rows share their field descriptions instead of
    // each holding its own (about 8 KB a customer, most of a large export's memory).
    const QSqlRecord shape = q.record();
    const int columns = shape.count();
    while (q.next()) {
        QSqlRecord r = shape;
        for (int i = 0; i < columns; ++i)
            r.setValue(i, q.value(i));
        out.append(r);
    }
    // A connection lost in the middle of the rows ends the loop like the last row does.
    if (q.lastError().isValid()) {
        // The rows already read are dropped, so a false result never comes with a partial list.
        out.clear();
        if (error)
            *error = Db::message(q);
        return false;
    }
    return true;
}

QString text(const QSqlRecord &c, const char *column) {
    return c.value(QLatin1String(column)).toString();
}

QString date(const QSqlRecord &c, const char *column) {
    return Formats::date(c.value(QLatin1String(column)).toDate());
}

// Dates saved empty hold the null date; the data export writes them as empty fields.
QString dateOrEmpty(const QSqlRecord &c, const char *column) {
    const QDate d = c.value(QLatin1String(column)).toDate();
    return d == Formats::nullDate() ? QString() : Formats::date(d);
}

// Points and money with at most the two decimals the screens show: a sum's leftover of
// 2.78e-17 is 0, not a number in exponent form that no import reads back.
QString twoDecimals(double v) {
    // For example, 7.126 becomes 712.6, rounds to 713 and gives 7.13. -0.004 rounds to -0, which
    // compares equal to 0 and is written as 0, so no minus sign appears.
    const double rounded = std::round(v * 100) / 100;
    return Formats::plain(rounded == 0 ? 0.0 : rounded);
}

QString number(const QSqlRecord &c, const char *column) {
    const QVariant v = c.value(QLatin1String(column));
    return v.isNull() ? QString() : twoDecimals(v.toDouble());
}

// A field as a spreadsheet (and the customer import) reads it back whole: in double quotes,
// its own doubled, when it holds the separator, a quote or a line end; else as it is.
QString field(const QString &value) {
    if (!value.contains(u';') && !value.contains(u'"') && !value.contains(u'\r') &&
        !value.contains(u'\n'))
        return value;
    // For example, Rua "A"; 12 is written as "Rua ""A""; 12".
    return u'"' + QString(value).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

} // namespace

// A value starting with =, @, tab or carriage return, or with + or - not followed by a digit, gets
// an apostrophe in front so a spreadsheet shows it as text. So -5 and +55 11 stay as they are,
// -abc becomes '-abc, and a lone + or - is left unchanged.
QString inert(const QString &value) {
    if (value.isEmpty())
        return value;
    const QChar first = value.front();
    const bool formula =
        first == u'=' || first == u'@' || first == u'\t' || first == u'\r' ||
        ((first == u'+' || first == u'-') && value.size() > 1 && !value.at(1).isDigit());
    return formula ? u'\'' + value : value;
}

bool emailCustomers(QSqlDatabase db, QVector<QSqlRecord> &out, EmailCounts &counts,
                    QString *error) {
    QVector<QSqlRecord> all;
    if (!readAll(db, QStringLiteral("Select * from Clientes"), all, error))
        return false;
    out.clear();
    counts.naoAceitam = 0;
    for (const QSqlRecord &c : all) {
        // Customers without an e-mail, and inactive ones, are neither exported nor counted in
        // naoAceitam; counts.clientes still includes them.
        if (text(c, "EMAIL").isEmpty() ||
            Flags::customerInactive(c.value(QStringLiteral("BLOQUEADO"))))
            continue;
        // A marketing file: only who said yes.
        if (Flags::isTrue(c.value(QStringLiteral("RECEBEREMAIL"))))
            out.append(c);
        else
            ++counts.naoAceitam;
    }
    counts.clientes = int(all.size());
    counts.comEmail = int(out.size());
    return true;
}

QString cutAtComma(const QVariant &v) {
    // A null value gives an empty field rather than 0.
    if (v.isNull())
        return {};
    const QString s = twoDecimals(v.toDouble());
    const qsizetype comma = s.indexOf(u',');
    // When the text has a comma, only the part before it is kept, so 12,75 gives 12: the points
    // are cut, not rounded.
    return comma < 0 ? s : s.left(comma);
}

QString emailLine(const QSqlRecord &c) {
    // The e-mail file's column order is fixed here and does not depend on captions(); names get
    // their first letters in capitals.
    QStringList values{RotinasGerais::PrimeirasMaiusculas(text(c, "CLIENTE")),
                       text(c, "EMAIL"),
                       cutAtComma(c.value(QStringLiteral("PONTOS"))),
                       text(c, "CODCLIENTE"),
                       text(c, "CARTAOADICIONAL"),
                       text(c, "NASCIMENTO"),
                       date(c, "DATACADASTRO"),
                       date(c, "ULTIMACOMPRA"),
                       cutAtComma(c.value(QStringLiteral("PONTOSACUMULADOS")))};
    for (QString &v : values)
        v = field(inert(v));
    return values.join(u';');
}

const QStringList &captions() {
    // Every caption that value() knows, in the order exclude() uses to sort the available list, so
    // a new caption belongs both here and in value()'s table.
    static const QStringList c{
        QStringLiteral("Bairro"),
        QStringLiteral("Cartão adicional"),
        QStringLiteral("Cidade"),
        QStringLiteral("Complemento"),
        QStringLiteral("CPF"),
        QStringLiteral("Data da última compra"),
        QStringLiteral("Data de Cadastro"),
        QStringLiteral("Data Nascimento"),
        QStringLiteral("E-mail"),
        QStringLiteral("Endereço"),
        QStringLiteral("Nº Cartão"),
        QStringLiteral("Nome"),
        QStringLiteral("Número"),
        QStringLiteral("Pontos acumulados"),
        QStringLiteral("Pontos disponíveis"),
        QStringLiteral("Referência"),
        QStringLiteral("Sexo"),
        QStringLiteral("Telefone Celular"),
        QStringLiteral("Telefone Comercial"),
        QStringLiteral("Telefone Residencial"),
        QStringLiteral("UF"),
    };
    return c;
}

QString value(const QSqlRecord &c, const QString &caption) {
    // The table is built once. A caption missing from it gives an empty field rather than an
    // error.
    static const QHash<QString, std::function<QString(const QSqlRecord &)>> values = {
        {QStringLiteral("Bairro"), [](const QSqlRecord &r) { return text(r, "BAIRRO"); }},
        {QStringLiteral("Cartão adicional"),
         [](const QSqlRecord &r) { return text(r, "CARTAOADICIONAL"); }},
        {QStringLiteral("Cidade"), [](const QSqlRecord &r) { return text(r, "CIDADE"); }},
        {QStringLiteral("Complemento"), [](const QSqlRecord &r) { return text(r, "COMPLEMENTO"); }},
        {QStringLiteral("CPF"), [](const QSqlRecord &r) { return text(r, "CPF"); }},
        {QStringLiteral("Data da última compra"),
         [](const QSqlRecord &r) { return dateOrEmpty(r, "ULTIMACOMPRA"); }},
        {QStringLiteral("Data de Cadastro"),
         [](const QSqlRecord &r) { return dateOrEmpty(r, "DATACADASTRO"); }},
        {QStringLiteral("Data Nascimento"),
         [](const QSqlRecord &r) {
             const QString n = text(r, "NASCIMENTO");
             // This exact text is exported as an empty field; any other birth date text is written
             // as stored.
             return n == QStringLiteral("30/12/1899") ? QString() : n;
         }},
        {QStringLiteral("E-mail"), [](const QSqlRecord &r) { return text(r, "EMAIL"); }},
        {QStringLiteral("Endereço"), [](const QSqlRecord &r) { return text(r, "ENDERECO"); }},
        {QStringLiteral("Nº Cartão"), [](const QSqlRecord &r) { return text(r, "CODCLIENTE"); }},
        {QStringLiteral("Nome"), [](const QSqlRecord &r) { return text(r, "CLIENTE"); }},
        {QStringLiteral("Número"), [](const QSqlRecord &r) { return text(r, "NUMERO"); }},
        {QStringLiteral("Pontos acumulados"),
         [](const QSqlRecord &r) { return number(r, "PONTOSACUMULADOS"); }},
        {QStringLiteral("Pontos disponíveis"),
         [](const QSqlRecord &r) { return number(r, "PONTOS"); }},
        {QStringLiteral("Referência"), [](const QSqlRecord &r) { return text(r, "REFERENCIA"); }},
        {QStringLiteral("Sexo"), [](const QSqlRecord &r) { return text(r, "SEXO"); }},
        {QStringLiteral("Telefone Celular"),
         [](const QSqlRecord &r) { return text(r, "TELCELULAR"); }},
        {QStringLiteral("Telefone Comercial"),
         [](const QSqlRecord &r) { return text(r, "TELCOM"); }},
        {QStringLiteral("Telefone Residencial"),
         [](const QSqlRecord &r) { return text(r, "TELRES"); }},
        {QStringLiteral("UF"), [](const QSqlRecord &r) { return text(r, "UF"); }},
    };
    const auto f = values.constFind(caption);
    return f == values.constEnd() ? QString() : (*f)(c);
}

QString header(const QStringList &chosen) {
    QString s;
    // A separator follows every caption, the last included, so three captions give three
    // semicolons. line() does the same, so the header and the data stay aligned.
    for (const QString &c : chosen)
        s += c + u';';
    return s;
}

QString line(const QSqlRecord &c, const QStringList &chosen) {
    QString s;
    for (const QString &caption : chosen)
        s += field(inert(value(c, caption))) + u';';
    return s;
}

bool allCustomersByName(QSqlDatabase db, QVector<QSqlRecord> &out, QString *error) {
    // The query itself sorts by name, so the exported lines come out in that order.
    return readAll(db, QStringLiteral("Select * from Clientes Order By Cliente Asc"), out, error);
}

int ColumnLists::nextSelection(const QList<int> &moved, int remaining) {
    // Picks the row to select after a move: the lowest moved index, held to the last remaining
    // row. For example, moving rows 3 and 5 out of a list left with 4 items selects 3, and out of
    // one left with 2 items selects 1. An empty list gives -1.
    if (remaining == 0)
        return -1;
    if (moved.isEmpty())
        return 0;
    return std::min(*std::min_element(moved.begin(), moved.end()), remaining - 1);
}

int ColumnLists::include(QList<int> selected) {
    // Sorting, dropping duplicates and then taking from the highest index down keeps the remaining
    // indices valid, since taking row 2 first would shift row 5 to 4. It also means several items
    // reach m_chosen in reverse of their list order.
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    // From the bottom of the list upwards, as the items are taken one by one.
    for (auto it = selected.crbegin(); it != selected.crend(); ++it)
        if (*it >= 0 && *it < m_available.size())
            m_chosen.append(m_available.takeAt(*it));
    return nextSelection(selected, int(m_available.size()));
}

int ColumnLists::includeAll() {
    m_chosen += m_available;
    m_available.clear();
    // Nothing remains to select, hence -1.
    return -1;
}

int ColumnLists::exclude(QList<int> selected) {
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    for (auto it = selected.crbegin(); it != selected.crend(); ++it)
        if (*it >= 0 && *it < m_chosen.size())
            m_available.append(m_chosen.takeAt(*it));
    // The available list is always kept in alphabetical order.
    const QStringList &all = captions();
    std::sort(m_available.begin(), m_available.end(), [&all](const QString &a, const QString &b) {
        // A caption absent from captions() has index -1 and sorts first.
        return all.indexOf(a) < all.indexOf(b);
    });
    return nextSelection(selected, int(m_chosen.size()));
}

int ColumnLists::excludeAll() {
    m_chosen.clear();
    // Available becomes the whole caption list in its fixed order.
    m_available = captions();
    return -1;
}

bool writeLines(const QString &path, int count, const std::function<QString(int)> &lineAt,
                const std::function<void(int)> &progress, QString *error) {
    // Written beside the old file, which is replaced only when the new one is whole: a
    // full disk or a file held open elsewhere leaves the previous export as it was.
    QSaveFile f(path);
    // Customers' personal data: readable by the file's owner only, unless the shop's
    // Config.ini shares the exports ([Exportação] Compartilhar=S).
    const bool shared = IniFile(Installation::configIni())
                            .read(QStringLiteral("Exportação"), QStringLiteral("Compartilhar"))
                            .trimmed()
                            .toUpper() == QStringLiteral("S");
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // Failing to open the file or set its permissions stops the export before anything is written.
    if (!f.open(QIODevice::WriteOnly) ||
        !f.setPermissions(shared ? owner | QFileDevice::ReadGroup | QFileDevice::ReadOther
                                 : owner)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    // Windows-1252 is one of the two encodings the customer import reads back.
    QStringEncoder enc("windows-1252");
    QByteArray chunk;
    bool ok = true;
    for (int i = 0; i < count && ok; ++i) {
        chunk += QByteArray(enc.encode(lineAt(i)));
        chunk += "\r\n";
        if (chunk.size() >= 64 * 1024 || i + 1 == count) {
            // A short write ends the loop after that line's progress report.
            ok = f.write(chunk) == chunk.size();
            chunk.clear();
        }
        if (progress)
            progress(i + 1);
    }
    // cancelWriting drops the new file, so the old export stays as it was. A count of 0 writes and
    // commits an empty file.
    if (!ok || !f.commit()) {
        if (error)
            *error = f.errorString();
        f.cancelWriting();
        return false;
    }
    return true;
}

QString emailFile() {
    return Installation::file(QStringLiteral("Email.csv"));
}
QString customersFile() {
    return Installation::file(QStringLiteral("Clientes.csv"));
}

bool recordExport(QSqlDatabase db, const QString &codUser, const QString &action,
                  const QString &file, int count, QString *error) {
    QString err;
    // The log's detail is the file and the count, for example Clientes.csv: 120 cliente(s).
    if (PrivacyLog::record(db, codUser, action, {},
                           QStringLiteral("%1: %2 cliente(s)").arg(file).arg(count), err))
        return true;
    // A logging failure is reported only through error; the file already written stays in place.
    if (error)
        *error = err;
    return false;
}

} // namespace Exports
