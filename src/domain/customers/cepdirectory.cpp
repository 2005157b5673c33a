/*
 * Locates the postcode (CEP) directory database, gives the query that lists streets with their
 * district, city and UF, and replaces the directory's contents from a text file. The file holds
 * "[Bairros]" lines of code;district;city;UF and "[Logradouros]" lines of code;district
 * code;CEP;complement;street, read through LineReader and checked line by line in readRecords.
 * importDirectory reads the file twice: checkFile goes through all of it without touching the
 * database, and only then is the database created if needed, opened under its own connection,
 * emptied and filled inside Db::transaction by a second pass that inserts each record.
 */
#include "domain/customers/cepdirectory.h"

#include "db/installer.h"
#include "foundation/charset.h"
#include "foundation/inifile.h"
#include "foundation/installation.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>

#include <algorithm>
#include <limits>

namespace CepDirectory {

// A name set by ConfigIni::cep wins. Without a host the installation's directory path is used;
// with a host, CEP.fdb sits beside the main database, so "/data/main.fdb" gives "/data/CEP.fdb".
Db::Settings settings() {
    Db::Settings s = Db::fromInstallation();
    if (const QString named = ConfigIni::cep(); !named.isEmpty()) {
        s.database = named;
        return s;
    }
    s.database = s.host.isEmpty()
                     ? Installation::cepDatabase()
                     : QFileInfo(s.database).absolutePath() + QStringLiteral("/CEP.fdb");
    return s;
}

// Only an eight-character text is split, so "01310100" gives "01310-100"; any other length comes
// back unchanged.
QString formatPostcode(const QString &digits) {
    if (digits.size() != 8)
        return digits;
    return digits.left(5) + QLatin1Char('-') + digits.mid(5);
}

QString baseQuery() {
    return QStringLiteral(
        "select l.Codigo, l.CodBairro, l.CEP, l.Complemento, l.LogradouroCompleto,"
        " (select b.Bairro from Bairros b where b.CodBairro = l.CodBairro) as Bairro,"
        " (select b.Localidade from Bairros b where b.CodBairro = l.CodBairro) as Localidade,"
        " (select b.UF from Bairros b where b.CodBairro = l.CodBairro) as UF"
        " from Logradouros l");
}

namespace {
// The error pointer may be null; returning false lets callers write "return fail(...)".
bool fail(QString *error, const QString &m) {
    if (error)
        *error = m;
    return false;
}

// The widths of the directory's columns (Bairros and Logradouros).
constexpr qsizetype MaxText = 72, MaxUf = 2;
// A line longer than any the directory's columns could hold is not read whole.
constexpr qsizetype MaxLine = 4096;

// The file a line at a time, whatever ends its lines (LF, CR LF or CR alone), so that a
// directory of any size is held a line at a time. A line is read as UTF-8 when it is,
// else as Windows-1252.
class LineReader {
  public:
    // Holds a reference, so the file must stay open for as long as the reader is used.
    explicit LineReader(QFile &f) : m_file(f) {}
    // False at the end of the file or on a line too long (tooLong() then says so).
    bool next(QString &line) {
        for (;;) {
            qsizetype end = m_pos;
            while (end < m_buf.size() && m_buf.at(end) != '\n' && m_buf.at(end) != '\r')
                ++end;
            // A line ends at its CR or LF, or at the end of the file for a last line with no
            // terminator.
            if (end < m_buf.size() || (m_eof && m_pos < m_buf.size())) {
                if (end - m_pos > MaxLine)
                    return tooLongLine();
                QByteArrayView bytes = QByteArrayView(m_buf).sliced(m_pos, end - m_pos);
                // A UTF-8 byte order mark is dropped, and only from the first line.
                if (m_number == 0 && bytes.startsWith("\xEF\xBB\xBF"))
                    bytes = bytes.sliced(3);
                line = decode(bytes);
                ++m_number;
                m_pos = end + 1;
                // CR LF is one line end; a CR last in the buffer waits for the next byte.
                if (end < m_buf.size() && m_buf.at(end) == '\r') {
                    if (end + 1 < m_buf.size())
                        m_pos += m_buf.at(end + 1) == '\n' ? 1 : 0;
                    else
                        m_skipLf = true;
                }
                return true;
            }
            // End of file with no bytes left: no more lines.
            if (m_eof)
                return false;
            // A partial line already past MaxLine stops reading here, so the buffer never grows
            // without bound.
            if (m_buf.size() - m_pos > MaxLine)
                return tooLongLine();
            // Consumed bytes are dropped and only the unfinished line is kept before the next 64
            // KiB chunk is read.
            m_buf.remove(0, m_pos);
            m_pos = 0;
            const QByteArray more = m_file.read(1 << 16);
            // An empty read ends the reading whether it comes at the end or from a failure;
            // readRecords checks the file's error afterwards.
            m_eof = more.isEmpty();
            m_buf += more;
            if (m_skipLf && !m_buf.isEmpty()) {
                m_skipLf = false;
                if (m_buf.at(0) == '\n')
                    m_pos = 1;
            }
        }
    }
    int number() const { return m_number; }
    bool tooLong() const { return m_tooLong; }

  private:
    bool tooLongLine() {
        // The long line is counted so that the message gives its number.
        ++m_number;
        m_tooLong = true;
        return false;
    }
    static QString decode(QByteArrayView bytes) {
        // The whole line is decoded as UTF-8, and any invalid byte makes the whole line fall back
        // to Windows-1252; a lone 0xE7 byte, for example, is not valid UTF-8.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(bytes);
        if (!utf8.hasError())
            return text;
        QStringDecoder cp1252("windows-1252", QStringDecoder::Flag::Stateless);
        return cp1252.decode(bytes);
    }
    QFile &m_file;
    QByteArray m_buf;
    qsizetype m_pos = 0;
    int m_number = 0;
    bool m_eof = false, m_skipLf = false, m_tooLong = false;
};

struct Record {
    bool street = false;
    int line = 0;
    int codigo = 0, bairro = 0;
    QString cep, text1, text2, text3; // district, city, UF / complement, street
};

// A whole number from 1 up in ASCII digits that an INTEGER holds.
bool code(const QString &text, int &out) {
    // Texts of more than ten characters are refused before conversion, so the value fits in 64
    // bits. "0", "2147483648" and "-5" are refused.
    if (text.isEmpty() || text.size() > 10 ||
        !std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return false;
    const qint64 v = text.toLongLong();
    out = int(v);
    return v >= 1 && v <= std::numeric_limits<qint32>::max();
}

// Why a text value cannot be stored as it is, or empty.
QString textProblem(const QString &caption, const QString &value, qsizetype max) {
    // The checks run in order (control characters, characters outside Windows-1252, then length),
    // and only the first problem found is returned.
    if (const QString control = Charset::controlMessage(caption, value); !control.isEmpty())
        return control;
    if (!Charset::firstUnstorable(value).isEmpty())
        return QStringLiteral("\"%1\" tem caracteres que o banco de dados não guarda (fora do "
                              "Windows-1252)")
            .arg(caption);
    if (value.size() > max)
        return QStringLiteral("\"%1\" tem %2 caracteres (o máximo é %3)")
            .arg(caption)
            .arg(value.size())
            .arg(max);
    return {};
}

// Reads the file's records in order, each checked on its own, and hands each to take; stops
// at the first line that is not a record the directory can hold, saying where and why.
bool readRecords(const QString &file, const std::function<bool(const Record &, QString &)> &take,
                 QString *error) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("Não foi possível ler %1").arg(file));
    LineReader lines(f);
    // Lines before any header fall in None, where neither field count matches, so they are refused
    // as unrecognised.
    enum { None, B, L } section = None;
    const QString name = QFileInfo(file).fileName();
    QString raw;
    while (lines.next(raw)) {
        const QString line = raw.trimmed();
        const QString where = QStringLiteral("%1, linha %2").arg(name).arg(lines.number());
        const auto refuse = [&](const QString &why) {
            return fail(error, QStringLiteral("%1: %2").arg(where, why));
        };
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Headers are matched case-insensitively after trimming, and a header may appear more than
        // once to switch sections.
        if (line.compare(QStringLiteral("[Bairros]"), Qt::CaseInsensitive) == 0) {
            section = B;
            continue;
        }
        if (line.compare(QStringLiteral("[Logradouros]"), Qt::CaseInsensitive) == 0) {
            section = L;
            continue;
        }
        // A ';' inside a value adds a field, so that line is refused for its count.
        QStringList p = line.split(QLatin1Char(';'));
        for (QString &v : p)
            v = v.trimmed();
        Record r;
        r.line = lines.number();
        r.street = section == L;
        if (!((section == B && p.size() == 4) || (section == L && p.size() == 5)))
            return refuse(QStringLiteral("linha não reconhecida"));
        // A street needs both its own code and a valid district code.
        if (!code(p.at(0), r.codigo) || (r.street && !code(p.at(1), r.bairro)))
            return refuse(QStringLiteral("código inválido (deve ser um número inteiro de 1 a "
                                         "2147483647)"));
        QString why;
        if (r.street) {
            r.cep = p.at(2);
            // Exactly eight ASCII digits with no hyphen: "01310-100" is refused.
            if (r.cep.size() != 8 || !std::all_of(r.cep.begin(), r.cep.end(),
                                                  [](QChar c) { return c >= u'0' && c <= u'9'; }))
                return refuse(QStringLiteral("CEP deve ter oito dígitos"));
            r.text1 = p.at(3);
            // The street name and the UF are uppercased; the complement, district and city are
            // stored as given.
            r.text2 = p.at(4).toUpper();
            why = textProblem(QStringLiteral("Complemento"), r.text1, MaxText);
            if (why.isEmpty())
                why = textProblem(QStringLiteral("Logradouro"), r.text2, MaxText);
        } else {
            r.text1 = p.at(1);
            r.text2 = p.at(2);
            r.text3 = p.at(3).toUpper();
            why = textProblem(QStringLiteral("Bairro"), r.text1, MaxText);
            if (why.isEmpty())
                why = textProblem(QStringLiteral("Cidade"), r.text2, MaxText);
            if (why.isEmpty())
                why = textProblem(QStringLiteral("UF"), r.text3, MaxUf);
        }
        // take runs only when the text checks pass, and a refusal from take ends the read with its
        // reason.
        if (why.isEmpty() && !take(r, why))
            return refuse(why);
        if (!why.isEmpty())
            return refuse(why);
    }
    // The loop above also ends on a line that is too long, so that case is told apart from the end
    // of the file here.
    if (lines.tooLong())
        return fail(error, QStringLiteral("%1, linha %2: linha longa demais (mais de %3 bytes)")
                               .arg(name)
                               .arg(lines.number())
                               .arg(MaxLine));
    if (f.error() != QFileDevice::NoError)
        return fail(error,
                    QStringLiteral("Não foi possível ler %1: %2").arg(file, f.errorString()));
    return true;
}

// The whole file checked before the directory is touched: every line, every district a
// street names, and at least one street.
bool checkFile(const QString &file, ImportResult &counts, QString *error) {
    QSet<int> bairros;
    // Maps each district code to the first line of a street that named it before the district
    // appeared.
    QHash<int, int> awaited; // districts named by streets before them: the first line
    if (!readRecords(
            file,
            [&](const Record &r, QString &why) {
                if (r.street) {
                    ++counts.logradouros;
                    if (!bairros.contains(r.bairro) && !awaited.contains(r.bairro))
                        awaited.insert(r.bairro, r.line);
                    return true;
                }
                // Repeated district codes are refused here; street codes are not checked in this
                // pass, so a repeated one fails at its INSERT.
                if (bairros.contains(r.codigo)) {
                    why = QStringLiteral("bairro %1 repetido no arquivo").arg(r.codigo);
                    return false;
                }
                bairros.insert(r.codigo);
                // A district that comes after its streets clears them, so districts and streets
                // may come in either order in the file.
                awaited.remove(r.codigo);
                ++counts.bairros;
                return true;
            },
            error))
        return false;
    const QString name = QFileInfo(file).fileName();
    if (!awaited.isEmpty()) {
        const auto first = std::min_element(awaited.begin(), awaited.end());
        return fail(error, QStringLiteral("%1, linha %2: o bairro %3 não está no arquivo")
                               .arg(name)
                               .arg(*first)
                               .arg(first.key()));
    }
    // A file that holds only districts is refused.
    if (counts.logradouros == 0)
        return fail(error, QStringLiteral("%1 não tem nenhum logradouro").arg(name));
    return true;
}
} // namespace

bool importDirectory(const Db::Settings &s, const QString &file, ImportResult *result,
                     QString *error) {
    ImportResult counts;
    if (!checkFile(file, counts, error))
        return false;
    // A new directory database is created only when there is no host and the file does not exist.
    if (s.host.isEmpty() && !QFileInfo::exists(s.database) &&
        !Installer::createCepDatabase(s, error))
        return false;
    // A connection name of its own keeps the application's other connections untouched; it is
    // removed at the end.
    const QString name = QStringLiteral("cep-import");
    if (!Db::open(name, s, error))
        return false;
    bool ok;
    {
        // The handle lives only inside this block, so no copy is left when removeDatabase runs
        // below.
        QSqlDatabase db = QSqlDatabase::database(name, false);
        ok = Db::transaction(
            db,
            [&](QString &err) {
                QSqlQuery q(db), bairro(db), rua(db);
                // Streets are deleted before districts, so at no point does a street remain that
                // names a removed district.
                for (const char *sql : {"DELETE FROM Logradouros", "DELETE FROM Bairros"})
                    if (!q.exec(QString::fromLatin1(sql))) {
                        err = Db::message(q);
                        return false;
                    }
                // Both inserts are prepared once and reused for every record, with values bound in
                // placeholder order.
                if (!bairro.prepare(QStringLiteral("INSERT INTO Bairros (CODBAIRRO, BAIRRO, "
                                                   "LOCALIDADE, UF) VALUES (?, ?, ?, ?)")) ||
                    !rua.prepare(QStringLiteral("INSERT INTO Logradouros (CODIGO, CODBAIRRO, CEP,"
                                                " COMPLEMENTO, LOGRADOUROCOMPLETO) VALUES (?, ?, "
                                                "?, ?, ?)"))) {
                    err = Db::message(db.lastError());
                    return false;
                }
                QString lineError;
                const bool written = readRecords(
                    file,
                    [&](const Record &r, QString &why) {
                        // Binding order follows the placeholders: district code, district, city,
                        // UF; or street code, district code, CEP, complement, street.
                        QSqlQuery &ins = r.street ? rua : bairro;
                        ins.addBindValue(r.codigo);
                        if (r.street) {
                            ins.addBindValue(r.bairro);
                            ins.addBindValue(r.cep);
                        }
                        ins.addBindValue(r.text1);
                        ins.addBindValue(r.text2);
                        if (!r.street)
                            ins.addBindValue(r.text3);
                        if (ins.exec())
                            return true;
                        why = r.street ? QStringLiteral("logradouro %1 não gravado (código "
                                                        "repetido?): %2")
                                             .arg(r.codigo)
                                             .arg(Db::message(ins))
                                       : QStringLiteral("bairro %1 não gravado: %2")
                                             .arg(r.codigo)
                                             .arg(Db::message(ins));
                        return false;
                    },
                    &lineError);
                // The line's reason becomes the transaction's error, so the caller sees where the
                // file failed.
                if (!written)
                    err = lineError;
                return written;
            },
            error, Db::NoLockLimit);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    // The counts come from checkFile and are handed back only when the transaction succeeded.
    if (ok && result)
        *result = counts;
    return ok;
}

} // namespace CepDirectory
