#include "domain/customers/customerimport.h"

#include "db/database.h"
#include "domain/customers/cardnumber.h"
#include "domain/customers/cpf.h"
#include "domain/customers/customerrules.h"
#include "domain/customers/recordlists.h"
#include "domain/exports/exports.h"
#include "domain/privacy/privacylog.h"
#include "foundation/charset.h"
#include "foundation/formats.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

enum class Kind { Text, Card, Date, Number, Consent };

const QString AceitaEmail = QStringLiteral("Aceita e-mail");

struct Field {
    QString caption;
    QString column;
    Kind kind;
};

// Each caption of the customer data export and the column it came from.
const QList<Field> &fields() {
    static const QList<Field> f = [] {
        const QHash<QString, std::pair<const char *, Kind>> columns = {
            {QStringLiteral("Bairro"), {"BAIRRO", Kind::Text}},
            {QStringLiteral("Cartão adicional"), {"CARTAOADICIONAL", Kind::Text}},
            {QStringLiteral("Cidade"), {"CIDADE", Kind::Text}},
            {QStringLiteral("Complemento"), {"COMPLEMENTO", Kind::Text}},
            {QStringLiteral("CPF"), {"CPF", Kind::Text}},
            {QStringLiteral("Data da última compra"), {"ULTIMACOMPRA", Kind::Date}},
            {QStringLiteral("Data de Cadastro"), {"DATACADASTRO", Kind::Date}},
            {QStringLiteral("Data Nascimento"), {"NASCIMENTO", Kind::Text}},
            {QStringLiteral("E-mail"), {"EMAIL", Kind::Text}},
            {QStringLiteral("Endereço"), {"ENDERECO", Kind::Text}},
            {QStringLiteral("Nº Cartão"), {"CODCLIENTE", Kind::Card}},
            {QStringLiteral("Nome"), {"CLIENTE", Kind::Text}},
            {QStringLiteral("Número"), {"NUMERO", Kind::Text}},
            {QStringLiteral("Pontos acumulados"), {"PONTOSACUMULADOS", Kind::Number}},
            {QStringLiteral("Pontos disponíveis"), {"PONTOS", Kind::Number}},
            {QStringLiteral("Referência"), {"REFERENCIA", Kind::Text}},
            {QStringLiteral("Sexo"), {"SEXO", Kind::Text}},
            {QStringLiteral("Telefone Celular"), {"TELCELULAR", Kind::Text}},
            {QStringLiteral("Telefone Comercial"), {"TELCOM", Kind::Text}},
            {QStringLiteral("Telefone Residencial"), {"TELRES", Kind::Text}},
            {QStringLiteral("UF"), {"UF", Kind::Text}},
        };
        // In the export's own list and spelling: a caption it writes that is missing
        // here is refused as unknown, which the round-trip test catches.
        QList<Field> out;
        for (const QString &c : Exports::captions()) {
            const auto it = columns.constFind(c);
            if (it != columns.constEnd())
                out.append({c, QString::fromLatin1(it->first), it->second});
        }
        // Not in the export: the customer's own "yes" to e-mail, S or N.
        out.append({AceitaEmail, QStringLiteral("RECEBEREMAIL"), Kind::Consent});
        return out;
    }();
    return f;
}

const Field *fieldFor(const QString &caption) {
    for (const Field &f : fields())
        if (f.caption.compare(caption.trimmed(), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

const QString Clientes = QStringLiteral("Clientes");
// The ranges the record window and the panel's sums hold.
constexpr int MinYear = 1900, MaxYear = 2100;
constexpr double MaxPoints = 1e9;
constexpr qint64 MaxFileBytes = qint64(1) << 30;

// A value of the file as a message shows it: cut to about 60 characters, control
// characters escaped, so that a long or strange cell cannot flood or steer a terminal.
QString shown(const QString &value) {
    constexpr qsizetype Max = 60;
    QString out;
    for (qsizetype i = 0; i < value.size() && i < Max; ++i) {
        const QChar c = value.at(i);
        out += c.isPrint() || c == u' '
                   ? QString(c)
                   : QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
    }
    if (value.size() > Max)
        out += QStringLiteral("… (%1 caracteres)").arg(value.size());
    return out;
}

// A CPF the record's box could hold: digits and its punctuation, nothing else.
bool cpfShaped(const QString &cpf) {
    static const QRegularExpression shape(QStringLiteral("^[0-9 .-]*$"));
    return shape.match(cpf).hasMatch();
}

// A birth date as the record's box takes it: day and month, and a year of four digits
// within the range, or none.
bool birthShaped(const QString &date) {
    static const QRegularExpression shape(QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{4}| *)$"));
    if (date.trimmed().isEmpty())
        return true;
    const QRegularExpressionMatch m = shape.match(date);
    if (!m.hasMatch())
        return false;
    const QString year = m.captured(3).trimmed();
    const int y = year.isEmpty() ? 2000 : year.toInt(); // without a year, 29/02 is a day
    return y >= MinYear && y <= MaxYear &&
           QDate(y, m.captured(2).toInt(), m.captured(1).toInt()).isValid();
}
const QString Codigo = QStringLiteral("CODCLIENTE");
const QString Pontos = QStringLiteral("PONTOS");

// The fields of a line. A field that begins with a double quote runs to the next lone
// one ("" inside stands for one quote), so a ";" in it is text; one that is not closed,
// or is followed by anything but ";", is refused rather than guessed at.
bool splitFields(const QString &line, QStringList &out, QString &error) {
    out.clear();
    const qsizetype n = line.size();
    qsizetype i = 0;
    for (;;) {
        QString field;
        if (i < n && line[i] == u'"') {
            for (++i;; ++i) {
                if (i >= n) {
                    error = QStringLiteral("aspas abertas no campo %1 não se fecham na linha")
                                .arg(out.size() + 1);
                    return false;
                }
                if (line[i] == u'"') {
                    if (i + 1 < n && line[i + 1] == u'"') {
                        field += u'"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i];
            }
            if (i < n && line[i] != u';') {
                error = QStringLiteral("o campo %1 tem texto depois das aspas que o fecham")
                            .arg(out.size() + 1);
                return false;
            }
        } else {
            qsizetype end = line.indexOf(u';', i);
            if (end < 0)
                end = n;
            field = line.mid(i, end - i);
            i = end;
        }
        out << field;
        if (i >= n)
            return true;
        ++i; // the ";"
    }
}

// The ";" after the last field, as the export writes it: dropped when the header too
// ends with one.
void dropTrailing(QStringList &p, bool headerTrailing) {
    if (headerTrailing && p.size() > 1 && p.last().isEmpty())
        p.removeLast();
}

bool blank(const QStringList &p) {
    for (const QString &s : p)
        if (!s.trimmed().isEmpty())
            return false;
    return true;
}

// A CPF of eleven digits, bare (as a spreadsheet keeps it) or punctuated otherwise, gets
// the punctuation the record stores, so that it meets its duplicates.
QString cpfPontuado(const QString &s) {
    const QString d = Cpf::digits(s);
    return cpfShaped(s) && d.size() == 11 ? Cpf::stored(d) : s;
}

struct Row {
    int line = 0;
    QVariantList values; // in the order of columns()
};

// Every column an imported row writes: the export's, then the status flag.
const QStringList &columns() {
    static const QStringList c = [] {
        QStringList out;
        for (const Field &f : fields())
            out << f.column;
        out << QStringLiteral("BLOQUEADO");
        return out;
    }();
    return c;
}

// A line of the file: its number and where its bytes lie. Lines are kept so and decoded
// when needed, so that a large file is held once, as bytes.
struct Span {
    int line = 0;
    qsizetype from = 0, size = 0;
};

// The bytes of a character that the end of the file cuts short (the start of a UTF-8
// sequence with too few bytes after it), or 0.
qsizetype incompleteTail(const QByteArray &bytes, qsizetype from) {
    for (qsizetype k = 1; k <= 4 && bytes.size() - k >= from; ++k) {
        const auto b = uchar(bytes.at(bytes.size() - k));
        if ((b & 0xC0) == 0x80)
            continue;
        const qsizetype needed = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        return needed > k ? k : 0;
    }
    return 0;
}

// The file's lines, one at a time: split at LF (a CR before it dropped), or at CR for a
// file that has no LF; decoded as UTF-8 when the whole file is, else Windows-1252.
class Lines {
  public:
    explicit Lines(const QByteArray &bytes) : m_bytes(bytes) {
        if (m_bytes.startsWith("\xEF\xBB\xBF"))
            m_at = 3;
        m_end = m_bytes.contains('\n') ? '\n' : '\r';
        // Checked a piece at a time: decoding the whole file would hold it twice more.
        QStringDecoder utf8(QStringDecoder::Utf8);
        constexpr qsizetype Piece = 1 << 20;
        for (qsizetype i = m_at; i < m_bytes.size() && !utf8.hasError(); i += Piece)
            QString(utf8.decode(
                QByteArrayView(m_bytes).sliced(i, std::min(Piece, m_bytes.size() - i))));
        bool isUtf8 = !utf8.hasError();
        // A character begun in the last bytes and never finished: the decoder only holds
        // it back. Letters of UTF-8 before it mean a file cut short; plain ASCII before
        // it, a Windows-1252 letter at the very end.
        if (const qsizetype tail = isUtf8 ? incompleteTail(m_bytes, m_at) : 0) {
            isUtf8 = false;
            const QByteArrayView body = QByteArrayView(m_bytes).sliced(m_at).chopped(tail);
            m_cutShort = std::any_of(body.begin(), body.end(), [](char c) { return c & 0x80; });
        }
        // Each line on its own: nothing one line leaves undecoded may reach another.
        m_decoder = isUtf8 ? QStringDecoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless)
                           : QStringDecoder("windows-1252", QStringConverter::Flag::Stateless);
    }
    // A UTF-8 file whose last character is cut short.
    bool cutShort() const { return m_cutShort; }
    bool next(Span &s) {
        if (m_at > m_bytes.size() || (m_at == m_bytes.size() && m_line > 0))
            return false;
        qsizetype end = m_bytes.indexOf(m_end, m_at);
        if (end < 0)
            end = m_bytes.size();
        s = {++m_line, m_at, end - m_at};
        if (m_end == '\n' && s.size > 0 && m_bytes.at(end - 1) == '\r')
            --s.size;
        m_at = end + 1;
        return true;
    }
    QString text(const Span &s) {
        return m_decoder.decode(QByteArrayView(m_bytes).sliced(s.from, s.size));
    }
    // Progress: the share of the file read, 0 to 100.
    int percent() const {
        return m_bytes.isEmpty() ? 100 : int(std::min(m_at, m_bytes.size()) * 100 / m_bytes.size());
    }

  private:
    const QByteArray &m_bytes;
    qsizetype m_at = 0;
    int m_line = 0;
    char m_end = '\n';
    bool m_cutShort = false;
    QStringDecoder m_decoder;
};

// Why the file cannot be read as the export's layout, or empty: a UTF-16 file, or one
// whose header is separated by commas or tabs.
QString unreadableLayout(const QByteArray &bytes, const QString &header) {
    const QByteArray start = bytes.left(4096);
    if (start.startsWith("\xFF\xFE") || start.startsWith("\xFE\xFF") ||
        start.count('\0') > start.size() / 4)
        return QStringLiteral("O arquivo está em UTF-16 (Unicode); salve-o como UTF-8 ou "
                              "Windows-1252 (ANSI) e importe de novo.");
    if (header.contains(u';') || fieldFor(header))
        return {};
    const auto separatedBy = [](const QString &what) {
        return QStringLiteral("O cabeçalho (linha 1) está separado por %1; os campos devem ser "
                              "separados por \";\", como no Clientes.csv.")
            .arg(what);
    };
    if (header.contains(u'\t'))
        return separatedBy(QStringLiteral("tabulações"));
    if (header.contains(u','))
        return separatedBy(QStringLiteral("vírgulas"));
    return {};
}

QString plural(int n, const char *one, const char *many) {
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? one : many));
}

// Reads and checks the rows; the database is only read.
class Checker {
  public:
    Checker(QSqlDatabase db, const QList<const Field *> &header, CustomerImport::Result &r)
        : m_db(db), m_header(header), m_r(r) {
        m_cardInUse.prepare(QStringLiteral("SELECT 1 FROM Clientes WHERE CODCLIENTE = ?"));
        // The record's own list of sexes: a code it does not offer is refused.
        QList<Choice> sexes;
        if (RecordLists::read(m_db, RecordLists::List::Sexo, &sexes, &m_sexError))
            for (const Choice &c : sexes)
                m_sexes << c.code.toString();
    }

    // The row to write, or nothing when it was refused (its reasons are in the result).
    std::optional<Row> check(int line, const QStringList &p) {
        m_line = line;
        m_reasons.clear();
        m_warnings.clear();
        if (p.size() != m_header.size()) {
            QString why = QStringLiteral("a linha tem %1 e o cabeçalho %2")
                              .arg(plural(int(p.size()), "campo", "campos"))
                              .arg(m_header.size());
            if (p.size() > m_header.size())
                why += QStringLiteral(" (um valor com \";\" deve vir entre aspas)");
            m_r.refused.append({line, why});
            return std::nullopt;
        }
        const QStringList &cols = columns();
        const Row row = convert(line, p);
        checkRecord(row, cols);
        if (!m_reasons.isEmpty()) {
            m_r.refused.append({line, m_reasons.join(QStringLiteral("; "))});
            return std::nullopt;
        }
        m_r.warnings += m_warnings;
        return row;
    }

    // The values of a line's fields, in the order of columns(); what a field breaks is
    // noted for check().
    Row convert(int line, const QStringList &p) {
        const QStringList &cols = columns();
        Row row;
        row.line = line;
        for (const QString &c : cols)
            row.values << defaultValue(c);
        for (int i = 0; i < m_header.size() && i < p.size(); ++i)
            row.values[cols.indexOf(m_header[i]->column)] = read(*m_header[i], p[i]);
        // Without its own column, the accumulated points are the available ones, as if
        // they had been credited.
        const qsizetype acumulados = cols.indexOf(QStringLiteral("PONTOSACUMULADOS"));
        if (!headerHas(acumulados, cols))
            row.values[acumulados] = row.values[cols.indexOf(Pontos)];
        return row;
    }

    // File card numbers: a number drawn for a row without one must not take them.
    const QSet<qint64> &fileCards() const { return m_fileCards; }

  private:
    bool headerHas(qsizetype column, const QStringList &cols) const {
        for (const Field *f : m_header)
            if (f->column == cols[column])
                return true;
        return false;
    }

    static QVariant defaultValue(const QString &column) {
        // Nobody accepts e-mail unless the file says so.
        if (column == QStringLiteral("BLOQUEADO") || column == QStringLiteral("RECEBEREMAIL"))
            return QStringLiteral("F");
        if (column == Pontos || column == QStringLiteral("PONTOSACUMULADOS"))
            return 0.0; // as the record starts a new customer
        return {};
    }

    void refuse(const QString &why) { m_reasons << why; }

    QVariant read(const Field &f, const QString &text) {
        if (f.kind == Kind::Consent) {
            const QString yes = text.trimmed().toUpper();
            if (yes == QStringLiteral("S"))
                return QStringLiteral("T");
            if (yes == QStringLiteral("N") || yes.isEmpty())
                return QStringLiteral("F");
            refuse(QStringLiteral("\"%1\" inválido: \"%2\" (use S ou N)").arg(f.caption, text));
            return {};
        }
        if (text.trimmed().isEmpty()) {
            // An empty balance is none, as the record starts a new customer.
            if (f.kind == Kind::Number)
                return 0.0;
            return f.kind == Kind::Text && !text.isEmpty() ? QVariant(text) : QVariant();
        }
        switch (f.kind) {
        case Kind::Card: {
            const std::optional<int> code = CardNumber::parse(text, CardNumber::Form::Typed);
            if (code && *code >= 1 && text.trimmed().size() <= CardNumber::TypedDigits)
                return *code;
            refuse(QStringLiteral("\"%1\" inválido: \"%2\" (deve ser um número inteiro de 1 a "
                                  "999999)")
                       .arg(f.caption, shown(text)));
            return {};
        }
        case Kind::Date: {
            const QDate d = Formats::parseDate(text);
            if (!d.isValid())
                refuse(QStringLiteral("\"%1\" inválida: \"%2\" (use dd/mm/aaaa)")
                           .arg(f.caption, shown(text)));
            else if (d.year() < MinYear || d.year() > MaxYear)
                refuse(QStringLiteral("\"%1\" fora de %2 a %3: \"%4\"")
                           .arg(f.caption)
                           .arg(MinYear)
                           .arg(MaxYear)
                           .arg(shown(text)));
            else
                return d;
            return {};
        }
        case Kind::Number: {
            double v = 0;
            if (!Formats::parseNumber(text, v))
                refuse(QStringLiteral("\"%1\": %2")
                           .arg(f.caption, Formats::invalidNumberMessage(shown(text))));
            else if (std::abs(v) > MaxPoints)
                refuse(QStringLiteral("\"%1\" fora de -1.000.000.000 a 1.000.000.000: \"%2\"")
                           .arg(f.caption, shown(text)));
            else
                return v;
            return {};
        }
        case Kind::Text:
        case Kind::Consent:
            break;
        }
        if (const QString control = Charset::controlMessage(f.caption, text); !control.isEmpty()) {
            refuse(control);
            return text;
        }
        // Kept though refused, so the record's checks do not also call it empty.
        // A character the database cannot hold would fail the whole batch.
        if (!Charset::firstUnstorable(text).isEmpty()) {
            refuse(QStringLiteral("\"%1\" tem caracteres que o banco de dados não guarda "
                                  "(fora do Windows-1252)")
                       .arg(f.caption));
            return text;
        }
        if (f.column == QStringLiteral("SEXO") || f.column == QStringLiteral("UF"))
            return listed(f, text);
        const QString value = f.column == QStringLiteral("CPF") ? cpfPontuado(text) : text;
        const QVariant cut = Db::cut(m_db, Clientes, f.column, value);
        if (cut.toString() != value)
            m_warnings.append({m_line, QStringLiteral("\"%1\" cortado em %2 caracteres (tinha %3)")
                                           .arg(f.caption)
                                           .arg(cut.toString().size())
                                           .arg(value.size())});
        return cut;
    }

    // Sexo and UF as the record offers them: one of its codes, in any case.
    QVariant listed(const Field &f, const QString &text) {
        const bool sex = f.column == QStringLiteral("SEXO");
        if (sex && !m_sexError.isEmpty()) {
            refuse(QStringLiteral("erro ao consultar o banco de dados: %1").arg(m_sexError));
            return text;
        }
        const QStringList &codes = sex ? m_sexes : RecordLists::states();
        const QString code = text.trimmed().toUpper();
        if (codes.contains(code))
            return code;
        refuse(QStringLiteral("\"%1\" inválido: \"%2\" (use %3)")
                   .arg(f.caption, shown(text),
                        sex ? codes.join(QStringLiteral(" ou "))
                            : QStringLiteral("a sigla de um estado, como SP")));
        return text;
    }

    // Says where a value was first seen in the file, remembering it when it is new.
    bool repeated(QHash<QString, int> &seen, const QString &value, const QString &what) {
        const auto it = seen.constFind(value);
        if (it == seen.constEnd()) {
            seen.insert(value, m_line);
            return false;
        }
        refuse(QStringLiteral("%1 repetido no arquivo (linha %2)").arg(what).arg(*it));
        return true;
    }

    void rule(const CustomerRules::CheckFailure &f, const QString &dbError) {
        if (!dbError.isEmpty())
            refuse(QStringLiteral("erro ao consultar o banco de dados: %1").arg(dbError));
        else if (!f.ok())
            refuse(QString(f.message).replace(QStringLiteral("\n\n"), QStringLiteral(" ")));
    }

    void checkRecord(const Row &row, const QStringList &cols) {
        const auto value = [&](const char *c) { return row.values[cols.indexOf(c)]; };
        const QVariant card = value("CODCLIENTE");
        if (card.isValid()) {
            m_fileCards.insert(card.toLongLong());
            if (!repeated(m_cards, card.toString(),
                          QStringLiteral("Nº Cartão %1").arg(card.toString())))
                checkCardFree(card);
        }
        rule(CustomerRules::checkName(value("CLIENTE").toString()), {});
        QString dbError;
        const QString additional = value("CARTAOADICIONAL").toString();
        if (!additional.isEmpty() &&
            !repeated(m_additional, additional,
                      QStringLiteral("Cartão adicional %1").arg(additional)))
            rule(CustomerRules::checkAdditionalCard(m_db, additional, true, {}, &dbError), dbError);
        const QString cpf = value("CPF").toString();
        QString dbCpfError;
        const QString cpfDigits = Cpf::digits(cpf);
        const CustomerRules::CheckFailure cpfFalha =
            cpfShaped(cpf) ? CustomerRules::checkCpf(cpfDigits)
                           : CustomerRules::CheckFailure{CustomerRules::CheckedField::Cpf,
                                                         QStringLiteral("CPF inválido!")};
        rule(cpfFalha, {});
        if (cpfFalha.ok() && !cpfDigits.isEmpty() &&
            !repeated(m_cpfs, cpf, QStringLiteral("CPF %1").arg(cpf)))
            rule(CustomerRules::checkCpfUnique(m_db, cpfDigits, true, &dbCpfError), dbCpfError);
        const QString birth = value("NASCIMENTO").toString();
        rule(birthShaped(birth)
                 ? CustomerRules::checkBirthDate(birth)
                 : CustomerRules::CheckFailure{CustomerRules::CheckedField::BirthDate,
                                               QStringLiteral("Data de Nascimento "
                                                              "inválida!")},
             {});
    }

    void checkCardFree(const QVariant &card) {
        m_cardInUse.addBindValue(card);
        if (!m_cardInUse.exec())
            refuse(QStringLiteral("erro ao consultar o banco de dados: %1")
                       .arg(Db::message(m_cardInUse)));
        else if (m_cardInUse.next())
            refuse(QStringLiteral("O Nº Cartão %1 já está cadastrado!").arg(card.toString()));
        m_cardInUse.finish();
    }

    QSqlDatabase m_db;
    QList<const Field *> m_header;
    CustomerImport::Result &m_r;
    QSqlQuery m_cardInUse{m_db};
    int m_line = 0;
    QStringList m_reasons;
    QList<CustomerImport::Note> m_warnings;
    QHash<QString, int> m_cards, m_additional, m_cpfs;
    QStringList m_sexes;
    QString m_sexError;
    QSet<qint64> m_fileCards;
};

// The header's fields, or an error for a caption that is unknown or repeated.
bool readHeader(const QString &line, QList<const Field *> &header, QString &error) {
    QStringList captions;
    if (!splitFields(line, captions, error)) {
        error = QStringLiteral("Cabeçalho (linha 1) ilegível: %1.").arg(error);
        return false;
    }
    dropTrailing(captions, line.endsWith(u';'));
    for (const QString &c : captions) {
        const Field *f = fieldFor(c);
        if (!f) {
            error = QStringLiteral("Coluna desconhecida no cabeçalho (linha 1): \"%1\". As colunas "
                                   "são as da exportação de dados de clientes.")
                        .arg(shown(c));
            return false;
        }
        if (header.contains(f)) {
            error = QStringLiteral("Coluna repetida no cabeçalho (linha 1): \"%1\".").arg(c);
            return false;
        }
        header << f;
    }
    if (!header.contains(fieldFor(QStringLiteral("Nome")))) {
        error = QStringLiteral("O cabeçalho (linha 1) não tem a coluna \"Nome\".");
        return false;
    }
    return true;
}

bool userExists(QSqlDatabase db, const QString &user, QString &error) {
    QSqlQuery q(db);
    if (!Db::exec(q, QStringLiteral("SELECT 1 FROM Users WHERE CODUSER = ?"), {user}, error))
        return false;
    if (q.next())
        return true;
    error = QStringLiteral("O usuário \"%1\" não está cadastrado.").arg(user);
    return false;
}

// Writes the rows in batches, one transaction each; a batch that fails is rolled back
// whole and stops the import, so every row is either written or reported as not.
void write(QSqlDatabase db, const QList<Span> &rows, const std::function<Row(const Span &)> &rowOf,
           const QSet<qint64> &fileCards, const CustomerImport::Options &o,
           CustomerImport::Result &r) {
    const QStringList &cols = columns();
    const int codigo = int(cols.indexOf(Codigo)), pontos = int(cols.indexOf(Pontos));
    const QString insert =
        QStringLiteral("INSERT INTO Clientes (%1) VALUES (%2)")
            .arg(cols.join(u','), QStringList(cols.size(), QStringLiteral("?")).join(u','));
    const int batch = std::max(1, o.batchSize);
    for (qsizetype first = 0; first < rows.size(); first += batch) {
        const qsizetype end = std::min(rows.size(), first + batch);
        if (o.stop && o.stop->load()) {
            r.failure = CustomerImport::Failure::Stopped;
            r.error = first == 0 ? QStringLiteral("Importação interrompida a pedido antes de "
                                                  "gravar; nada foi gravado.")
                                 : QStringLiteral("Importação interrompida a pedido: as linhas "
                                                  "aceitas até a linha %1 foram gravadas; as da "
                                                  "linha %2 em diante não foram importadas.")
                                       .arg(rows[first - 1].line)
                                       .arg(rows[first].line);
            return;
        }
        QList<CustomerImport::Note> assigned;
        QString error;
        const bool ok = Db::transaction(
            db,
            [&](QString &err) {
                assigned.clear();
                QSqlQuery ins(db), credit(db);
                if (!ins.prepare(insert) ||
                    !credit.prepare(QStringLiteral("INSERT INTO DebCred (CODCLIENTE, DATACD, "
                                                   "HORACD, TIPO, PONTOS, CODUSER, CODLOJA) "
                                                   "VALUES (?, ?, ?, 'C', ?, ?, ?)"))) {
                    err = Db::message(db);
                    return false;
                }
                const auto failed = [&](const Row &row, const QSqlQuery &q) {
                    err = QStringLiteral("linha %1: %2").arg(row.line).arg(Db::message(q));
                    return false;
                };
                for (qsizetype i = first; i < end; ++i) {
                    const Row row = rowOf(rows[i]);
                    QVariant code = row.values[codigo];
                    if (code.isNull()) {
                        do {
                            code = Db::nextFreeValue(db, QStringLiteral("AI_CLIENTES"), Clientes,
                                                     Codigo, &err);
                            if (!code.isValid()) {
                                err = QStringLiteral("linha %1: %2").arg(row.line).arg(err);
                                return false;
                            }
                        } while (fileCards.contains(code.toLongLong()));
                        assigned.append(
                            {row.line,
                             QStringLiteral("recebeu o Nº Cartão %1").arg(code.toString())});
                    }
                    for (int c = 0; c < cols.size(); ++c)
                        ins.addBindValue(c == codigo ? code : row.values[c]);
                    if (!ins.exec())
                        return failed(row, ins);
                    const QVariant points = row.values[pontos];
                    if (points.isNull() || points.toDouble() == 0)
                        continue;
                    for (const QVariant &v :
                         {code, QVariant(o.when.date()), QVariant(o.when.time()), points,
                          QVariant(o.user), Db::branch(db)})
                        credit.addBindValue(v);
                    if (!credit.exec())
                        return failed(row, credit);
                }
                return true;
            },
            &error, Db::NoLockLimit);
        if (!ok) {
            r.failure = CustomerImport::Failure::Write;
            r.error = QStringLiteral("Gravação interrompida no lote das linhas %1 a %2, que não "
                                     "foi gravado (%3). As linhas dali em diante não foram "
                                     "importadas.")
                          .arg(rows[first].line)
                          .arg(rows[end - 1].line)
                          .arg(error);
            return;
        }
        r.imported += int(end - first);
        r.assigned += assigned;
    }
}

} // namespace

CustomerImport::Result CustomerImport::importFile(const QString &path,
                                                  const Options &options) const {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > MaxFileBytes) {
        Result r;
        r.dryRun = options.dryRun;
        r.failure = Failure::File;
        r.error = f.isOpen()
                      ? QStringLiteral("O arquivo %1 tem mais de 1 GB; divida-o.").arg(path)
                      : QStringLiteral("Não foi possível ler %1: %2").arg(path, f.errorString());
        return r;
    }
    Options named = options;
    if (named.source.isEmpty())
        named.source = path;
    return importBytes(f.readAll(), named);
}

CustomerImport::Result CustomerImport::importBytes(const QByteArray &content,
                                                   const Options &options) const {
    Result r;
    r.dryRun = options.dryRun;
    const auto fail = [&r](Failure f, const QString &error) {
        r.failure = f;
        r.error = error;
        return r;
    };
    if (!options.dryRun && options.user.isEmpty())
        return fail(Failure::User,
                    QStringLiteral("Informe o usuário que registra os saldos iniciais (--user)."));
    QString error;
    if (!options.user.isEmpty() && !userExists(m_db, options.user, error))
        return fail(Failure::User, error);

    Lines lines(content);
    if (lines.cutShort())
        return fail(Failure::File,
                    QStringLiteral("O arquivo termina no meio de um caractere (UTF-8 incompleto "
                                   "na linha %1): parece cortado. Salve-o de novo, inteiro, e "
                                   "importe outra vez.")
                        .arg(content.count(content.contains('\n') ? '\n' : '\r') + 1));
    Span span;
    lines.next(span);
    const QString first = lines.text(span);
    QList<const Field *> header;
    if (first.isEmpty())
        return fail(Failure::File, QStringLiteral("O arquivo não tem cabeçalho (linha 1)."));
    error = unreadableLayout(content, first);
    if (!error.isEmpty() || !readHeader(first, header, error))
        return fail(Failure::File, error);
    const bool headerTrailing = first.endsWith(u';');
    const auto fieldsOf = [&](const QString &line, QStringList &p, QString &why) {
        if (!splitFields(line, p, why))
            return false;
        dropTrailing(p, headerTrailing);
        return true;
    };

    QList<Span> rows;
    // One transaction for every query of the check, not one each; begun before the
    // checker prepares its queries, which take the transaction open then.
    QSqlDatabase db = m_db;
    const bool reading = db.transaction();
    Checker checker(m_db, header, r);
    const qsizetype codigo = columns().indexOf(Codigo);
    {
        int lastPercent = -1;
        while (lines.next(span)) {
            if (options.stop && options.stop->load()) {
                if (reading)
                    db.rollback();
                return fail(Failure::Stopped,
                            QStringLiteral("Importação interrompida a pedido na conferência da "
                                           "linha %1; nada foi gravado.")
                                .arg(span.line));
            }
            if (options.progress && lines.percent() != lastPercent)
                options.progress(QStringLiteral("Conferindo"), lastPercent = lines.percent());
            QStringList p;
            QString why;
            const bool readable = fieldsOf(lines.text(span), p, why);
            if (readable && blank(p))
                continue;
            ++r.read;
            if (!readable) {
                r.refused.append({span.line, why});
                continue;
            }
            const std::optional<Row> row = checker.check(span.line, p);
            if (!row)
                continue;
            rows << span;
            // Numbers are drawn only when writing: a generator step cannot be undone.
            if (options.dryRun && row->values[codigo].isNull())
                r.assigned.append({span.line, QStringLiteral("receberá o próximo número livre")});
        }
        if (reading)
            db.rollback();
    }
    if (options.dryRun) {
        r.imported = int(rows.size());
        return r;
    }
    int written = 0;
    write(
        m_db, rows,
        [&](const Span &s) {
            if (options.progress && ++written % 1000 == 0)
                options.progress(QStringLiteral("Gravando"), int(written * 100LL / rows.size()));
            QStringList p;
            QString why;
            fieldsOf(lines.text(s), p, why);
            return checker.convert(s.line, p);
        },
        checker.fileCards(), options, r);
    if (r.imported > 0) {
        QString detail = QStringLiteral("%1 cliente(s)").arg(r.imported);
        if (!options.source.isEmpty())
            detail = options.source + QStringLiteral(": ") + detail;
        // The customers are in; a record that cannot be written is said, not undone.
        if (!PrivacyLog::record(m_db, options.user, PrivacyLog::ImportacaoClientes, {}, detail,
                                error))
            r.warnings.append(
                {0, QStringLiteral("registro de privacidade não gravado: %1").arg(error)});
    }
    return r;
}

QString CustomerImport::Result::report() const {
    if (failure == Failure::User)
        return error + u'\n';
    if (failure == Failure::File)
        return error + QStringLiteral("\nNada foi importado.\n");
    QStringList out;
    out << QStringLiteral("Linhas lidas: %1").arg(read)
        << (dryRun ? QStringLiteral("Seriam importadas: %1") : QStringLiteral("Importadas: %1"))
               .arg(imported)
        << QStringLiteral("Recusadas: %1").arg(refused.size())
        << QStringLiteral("Avisos: %1").arg(warnings.size());
    const auto list = [&out](const QString &title, const QList<Note> &notes) {
        if (notes.isEmpty())
            return;
        out << title;
        for (const Note &n : notes)
            out << QStringLiteral("  linha %1: %2").arg(n.line).arg(n.text);
    };
    list(QStringLiteral("Linhas recusadas (não importadas):"), refused);
    list(QStringLiteral("Avisos:"), warnings);
    list(QStringLiteral("Linhas sem Nº Cartão:"), assigned);
    if (failure == Failure::Write || failure == Failure::Stopped)
        out << error;
    if (dryRun)
        out << QStringLiteral("Simulação (--dry-run): nada foi gravado.");
    return out.join(u'\n') + u'\n';
}
