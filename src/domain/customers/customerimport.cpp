#include "domain/customers/customerimport.h"

#include "db/database.h"
#include "domain/customers/customerrules.h"
#include "domain/exports/exports.h"
#include "foundation/charset.h"
#include "foundation/formats.h"
#include "foundation/inifile.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <optional>

namespace {

enum class Kind { Text, Card, Date, Number };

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
const QString Codigo = QStringLiteral("CODCLIENTE");
const QString Pontos = QStringLiteral("PONTOS");

// The pieces of a line. The ";" after the last field, as the export writes it, is
// optional: a trailing empty piece is dropped unless the count already matches.
QStringList pieces(const QString &line, qsizetype expected) {
    QStringList p = line.split(u';');
    if (p.size() != expected && p.size() > 1 && p.last().isEmpty())
        p.removeLast();
    return p;
}

bool blank(const QStringList &p) {
    for (const QString &s : p)
        if (!s.trimmed().isEmpty())
            return false;
    return true;
}

// A CPF typed as eleven bare digits (as a spreadsheet keeps it) gets the punctuation
// the record stores.
QString cpfPontuado(const QString &s) {
    static const QRegularExpression digits(QStringLiteral("^\\d{11}$"));
    if (!digits.match(s).hasMatch())
        return s;
    return s.mid(0, 3) + u'.' + s.mid(3, 3) + u'.' + s.mid(6, 3) + u'-' + s.mid(9, 2);
}

struct Row {
    int line = 0;
    QVariantList values; // in the order of columns()
};

// Every column an imported row writes: the export's, then the status flag.
QStringList columns() {
    QStringList c;
    for (const Field &f : fields())
        c << f.column;
    c << QStringLiteral("BLOQUEADO");
    return c;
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
                why += QStringLiteral(" (um valor com \";\" não pode ser lido neste formato)");
            m_r.refused.append({line, why});
            return std::nullopt;
        }
        const QStringList cols = columns();
        Row row;
        row.line = line;
        for (const QString &c : cols)
            row.values << defaultValue(c);
        for (int i = 0; i < m_header.size(); ++i)
            row.values[cols.indexOf(m_header[i]->column)] = read(*m_header[i], p[i]);
        // Without its own column, the accumulated points are the available ones, as if
        // they had been credited.
        const qsizetype acumulados = cols.indexOf(QStringLiteral("PONTOSACUMULADOS"));
        if (!headerHas(acumulados, cols))
            row.values[acumulados] = row.values[cols.indexOf(Pontos)];
        checkRecord(row, cols);
        if (!m_reasons.isEmpty()) {
            m_r.refused.append({line, m_reasons.join(QStringLiteral("; "))});
            return std::nullopt;
        }
        m_r.warnings += m_warnings;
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
        if (column == QStringLiteral("BLOQUEADO"))
            return QStringLiteral("F");
        if (column == Pontos || column == QStringLiteral("PONTOSACUMULADOS"))
            return 0.0; // as the record starts a new customer
        return {};
    }

    void refuse(const QString &why) { m_reasons << why; }

    QVariant read(const Field &f, const QString &text) {
        if (text.trimmed().isEmpty())
            return f.kind == Kind::Text && !text.isEmpty() ? QVariant(text) : QVariant();
        switch (f.kind) {
        case Kind::Card: {
            bool ok = false;
            const int code = text.trimmed().toInt(&ok);
            if (ok)
                return code;
            refuse(QStringLiteral("\"%1\" inválido: \"%2\" (deve ser um número inteiro)")
                       .arg(f.caption, text));
            return {};
        }
        case Kind::Date: {
            const QDate d = Formats::parseData(text);
            if (d.isValid())
                return d;
            refuse(QStringLiteral("\"%1\" inválida: \"%2\" (use dd/mm/aaaa)").arg(f.caption, text));
            return {};
        }
        case Kind::Number: {
            double v = 0;
            if (Formats::parseNumber(text, v))
                return v;
            refuse(
                QStringLiteral("\"%1\": %2").arg(f.caption, Formats::invalidNumberMessage(text)));
            return {};
        }
        case Kind::Text:
            break;
        }
        // Kept though refused, so the record's checks do not also call it empty.
        // A character the database cannot hold would fail the whole batch.
        if (!Charset::firstUnstorable(text).isEmpty()) {
            refuse(QStringLiteral("\"%1\" tem caracteres que o banco de dados não guarda "
                                  "(fora do Windows-1252)")
                       .arg(f.caption));
            return text;
        }
        const QString value = f.column == QStringLiteral("CPF") ? cpfPontuado(text) : text;
        const QVariant cut = Db::cut(m_db, Clientes, f.column, value);
        if (cut.toString() != value)
            m_warnings.append({m_line, QStringLiteral("\"%1\" cortado em %2 caracteres (tinha %3)")
                                           .arg(f.caption)
                                           .arg(cut.toString().size())
                                           .arg(value.size())});
        return cut;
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

    void rule(const CustomerRules::Falha &f, const QString &dbError) {
        if (!dbError.isEmpty())
            refuse(QStringLiteral("erro ao consultar o banco de dados: %1").arg(dbError));
        else if (!f.ok())
            refuse(QString(f.mensagem).replace(QStringLiteral("\n\n"), QStringLiteral(" ")));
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
        rule(CustomerRules::checaNome(value("CLIENTE").toString()), {});
        QString dbError;
        const QString additional = value("CARTAOADICIONAL").toString();
        if (!additional.isEmpty() &&
            !repeated(m_additional, additional,
                      QStringLiteral("Cartão adicional %1").arg(additional)))
            rule(CustomerRules::checaCartaoAdicional(m_db, additional, true, {}, &dbError),
                 dbError);
        const QString cpf = value("CPF").toString();
        QString dbCpfError;
        const CustomerRules::Falha cpfFalha = CustomerRules::checaCpf(cpf);
        rule(cpfFalha, {});
        if (cpfFalha.ok() && !cpf.isEmpty() && cpf != CustomerRules::CpfVazio &&
            !repeated(m_cpfs, cpf, QStringLiteral("CPF %1").arg(cpf)))
            rule(CustomerRules::checaCpfUnico(m_db, cpf, true, &dbCpfError), dbCpfError);
        rule(CustomerRules::checaNascimento(value("NASCIMENTO").toString()), {});
    }

    void checkCardFree(const QVariant &card) {
        m_cardInUse.addBindValue(card);
        if (!m_cardInUse.exec())
            refuse(QStringLiteral("erro ao consultar o banco de dados: %1")
                       .arg(Db::message(m_cardInUse.lastError())));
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
    QSet<qint64> m_fileCards;
};

// The header's fields, or an error for a caption that is unknown or repeated.
bool readHeader(const QString &line, QList<const Field *> &header, QString &error) {
    QStringList captions = line.split(u';');
    if (captions.size() > 1 && captions.last().isEmpty())
        captions.removeLast();
    for (const QString &c : captions) {
        const Field *f = fieldFor(c);
        if (!f) {
            error = QStringLiteral("Coluna desconhecida no cabeçalho (linha 1): \"%1\". As colunas "
                                   "são as da exportação de dados de clientes.")
                        .arg(c);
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
void write(QSqlDatabase db, const QList<Row> &rows, const QSet<qint64> &fileCards,
           const CustomerImport::Options &o, CustomerImport::Result &r) {
    const QStringList cols = columns();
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
                                                   "HORACD, TIPO, PONTOS, CODUSER) VALUES "
                                                   "(?, ?, ?, 'C', ?, ?)"))) {
                    err = Db::message(db.lastError());
                    return false;
                }
                const auto failed = [&](const Row &row, const QSqlQuery &q) {
                    err = QStringLiteral("linha %1: %2")
                              .arg(row.line)
                              .arg(Db::message(q.lastError()));
                    return false;
                };
                for (qsizetype i = first; i < end; ++i) {
                    const Row &row = rows[i];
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
                    for (const QVariant &v : {code, QVariant(o.when.date()),
                                              QVariant(o.when.time()), points, QVariant(o.user)})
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
    if (!f.open(QIODevice::ReadOnly)) {
        Result r;
        r.dryRun = options.dryRun;
        r.failure = Failure::File;
        r.error = QStringLiteral("Não foi possível ler %1: %2").arg(path, f.errorString());
        return r;
    }
    return importBytes(f.readAll(), options);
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

    QStringList lines = IniFile::decode(content).split(u'\n');
    for (QString &l : lines)
        if (l.endsWith(u'\r'))
            l.chop(1);
    QList<const Field *> header;
    if (lines.first().isEmpty())
        return fail(Failure::File, QStringLiteral("O arquivo não tem cabeçalho (linha 1)."));
    if (!readHeader(lines.first(), header, error))
        return fail(Failure::File, error);

    QList<Row> rows;
    QSet<qint64> fileCards;
    {
        Checker checker(m_db, header, r);
        for (int i = 1; i < lines.size(); ++i) {
            if (options.stop && options.stop->load())
                return fail(Failure::Stopped,
                            QStringLiteral("Importação interrompida a pedido na conferência da "
                                           "linha %1; nada foi gravado.")
                                .arg(i + 1));
            const QStringList p = pieces(lines[i], header.size());
            if (blank(p))
                continue;
            ++r.read;
            if (std::optional<Row> row = checker.check(i + 1, p))
                rows << *row;
        }
        fileCards = checker.fileCards();
    }
    if (options.dryRun) {
        r.imported = int(rows.size());
        // Numbers are drawn only when writing: a generator step cannot be undone.
        const qsizetype codigo = columns().indexOf(Codigo);
        for (const Row &row : rows)
            if (row.values[codigo].isNull())
                r.assigned.append({row.line, QStringLiteral("receberá o próximo número livre")});
    } else
        write(m_db, rows, fileCards, options, r);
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
