/*
 * Collects everything stored on one customer into a Sheet of titled sections, each a list of
 * caption/value lines, and renders it as plain text or as a report layout. record reads the
 * Clientes row with its catalogue names through left joins and adds the Cadastro, Consentimento
 * and Saldos sections. read then appends one section per movement table through section, stopping
 * at the first failure. report is read plus a Privacidade entry, written only after a successful
 * read. Both text and layout show an empty section as Nenhum and keep multi-line values on the
 * following lines.
 */
#include "domain/privacy/customerdata.h"

#include "db/database.h"
#include "domain/customers/flags.h"
#include "domain/privacy/privacylog.h"
#include "domain/reports/movements.h"
#include "foundation/formats.h"
#include "report/catalogue.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <functional>

namespace CustomerData {

namespace {

// Shown in place of the lines of an empty section, by both text and layout.
const QString Nenhum = QStringLiteral("(nenhum registro)");

QString simNao(bool v) {
    return v ? QStringLiteral("Sim") : QStringLiteral("Não");
}

QString dateText(const QVariant &v) {
    const QDate d = v.toDate();
    // The null date stands for an unknown date, so it prints as an empty string instead of as that
    // date.
    return d == Formats::nullDate() ? QString() : Formats::date(d);
}

QString when(const QSqlQuery &q, int dateAt, int timeAt) {
    // trimmed drops the joining space when one part formats to an empty string.
    return (Formats::date(q.value(dateAt).toDate()) + u' ' +
            Formats::time(q.value(timeAt).toTime()))
        .trimmed();
}

QString points(const QVariant &v) {
    return Formats::formatFloat(v.toDouble(), QStringLiteral("###,###,##0.00"));
}

// A stored code with the text of the catalogue row it names ("M - Masculino").
QString coded(const QVariant &code, const QVariant &text) {
    // Empty when no code is stored. When no catalogue row matches (the left join gives NULL text),
    // only the code is shown: code 7 with no row gives "7".
    if (code.isNull() || code.toString().isEmpty())
        return {};
    return text.isNull() ? code.toString()
                         : code.toString() + QStringLiteral(" - ") + text.toString();
}

// Runs a query of one customer's rows and adds a line for each.
bool section(QSqlDatabase db, Sheet &s, const QString &title, const QString &sql, int card,
             const std::function<Line(const QSqlQuery &)> &lineOf, QString &error) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!Db::exec(q, sql, {card}, error))
        return false;
    Section sec{title, {}};
    while (q.next())
        sec.lines << lineOf(q);
    // next() returns false both at the end of the rows and on a fetch error, so the error is
    // checked after the loop; the section is appended only when all its rows were read.
    if (q.lastError().isValid()) {
        error = Db::message(q);
        return false;
    }
    s.sections << sec;
    return true;
}

bool record(QSqlDatabase db, int card, Sheet &s, bool &found, QString &error) {
    QSqlQuery q(db);
    if (!Db::exec(
            q,
            QStringLiteral(
                "SELECT c.CODCLIENTE, c.CARTAOADICIONAL, c.CLIENTE, c.SEXO, s.SEXO,"
                " c.CODPROFISSAO, p.PROFISSAO, c.CODESTCIVIL, e.ESTADOCIVIL, c.CODFAIXA, f.FAIXA,"
                " c.CODTIME, t.NOMETIME, c.BLOQUEADO, c.ENDERECO, c.NUMERO, c.COMPLEMENTO, c.CEP,"
                " c.BAIRRO, c.CIDADE, c.UF, c.REFERENCIA, c.CPF, c.IDENTIDADE, c.NASCIMENTO,"
                " c.TELRES, c.TELCOM, c.TELCELULAR, c.DATACADASTRO, c.ULTIMACOMPRA, c.EMAIL,"
                " c.INFORMACOESADICIONAIS, c.RECEBEREMAIL, c.PONTOS, c.PONTOSACUMULADOS"
                " FROM Clientes c LEFT JOIN Sexo s ON s.CODSEXO = c.SEXO"
                " LEFT JOIN Profissoes p ON p.CODPROFISSAO = c.CODPROFISSAO"
                " LEFT JOIN EstadoCivil e ON e.CODESTCIVIL = c.CODESTCIVIL"
                " LEFT JOIN Faixas f ON f.CODFAIXA = c.CODFAIXA"
                " LEFT JOIN Times t ON t.CODTIME = c.CODTIME WHERE c.CODCLIENTE = ?"),
            {card}, error))
        return false;
    // A missing card is not a failure: found is false and the sheet stays empty.
    found = q.next();
    if (!found)
        return true;
    // NULL columns read as empty strings.
    const auto v = [&q](int i) { return q.value(i).isNull() ? QString() : q.value(i).toString(); };
    s.card = card;
    // The name feeds the title lines of both text and layout.
    s.name = v(2);
    // The captions of the customer record, in its field order.
    s.sections << Section{
        QStringLiteral("Cadastro"),
        {{QStringLiteral("Nº Cartão"), v(0)},
         {QStringLiteral("Cartão adicional"), v(1)},
         {QStringLiteral("Nome"), v(2)},
         {QStringLiteral("Sexo"), coded(q.value(3), q.value(4))},
         {QStringLiteral("Profissão"), coded(q.value(5), q.value(6))},
         {QStringLiteral("Estado civil"), coded(q.value(7), q.value(8))},
         {QStringLiteral("Faixa salarial"), coded(q.value(9), q.value(10))},
         {QStringLiteral("Time de futebol"), coded(q.value(11), q.value(12))},
         {QStringLiteral("Inativo"), simNao(Flags::customerInactive(q.value(13)))},
         {QStringLiteral("Logradouro"), v(14)},
         {QStringLiteral("Número"), v(15)},
         {QStringLiteral("Complemento"), v(16)},
         {QStringLiteral("CEP"), v(17)},
         {QStringLiteral("Bairro"), v(18)},
         {QStringLiteral("Cidade"), v(19)},
         {QStringLiteral("UF"), v(20)},
         {QStringLiteral("Referência"), v(21)},
         {QStringLiteral("CPF"), v(22)},
         {QStringLiteral("Identidade"), v(23)},
         {QStringLiteral("Nascimento"), v(24)},
         {QStringLiteral("Telefone residencial"), v(25)},
         {QStringLiteral("Telefone comercial"), v(26)},
         {QStringLiteral("Telefone celular"), v(27)},
         {QStringLiteral("Data de Cadastro"), dateText(q.value(28))},
         {QStringLiteral("Última Compra"), dateText(q.value(29))},
         {QStringLiteral("e-mail"), v(30)},
         {QStringLiteral("Informações Adicionais"), v(31)}}};
    s.sections << Section{
        QStringLiteral("Consentimento"),
        {{QStringLiteral("Aceita receber e-mails"), simNao(Flags::isTrue(q.value(32)))}}};
    s.sections << Section{QStringLiteral("Saldos"),
                          {{QStringLiteral("Pontos disponíveis"), points(q.value(33))},
                           {QStringLiteral("Pontos acumulados"), points(q.value(34))}}};
    return true;
}

} // namespace

Outcome read(QSqlDatabase db, int card, Sheet &out, QString *error) {
    // Reset first so that nothing from an earlier sheet remains; after Failed, out may still hold
    // the sections read before the failing query.
    out = Sheet{};
    QString err;
    bool found = false;
    // Copies the shared message to the optional error pointer; every failure path below goes
    // through it.
    const auto failed = [&] {
        if (error)
            *error = err;
        return Outcome::Failed;
    };
    if (!record(db, card, out, found, err))
        return failed();
    if (!found)
        return Outcome::UnknownCard;
    // The && chain runs the sections in this order and stops at the first false, leaving that
    // section's message in err.
    const bool ok =
        section(
            db, out, QStringLiteral("Compras"),
            QStringLiteral("SELECT v.DATAVENDA, v.HORAVENDA, v.NUMVENDA, v.VALOR, v.PONTOS,"
                           " (SELECT FORMAPAGTO FROM FormasPagto WHERE CODFORMA = v.FORMAPAGTO),"
                           " (SELECT FUNCIONARIO FROM Funcionarios WHERE CODFUNC = v.CODFUNC)"
                           " FROM Vendas v WHERE v.CODCLI = ? ORDER BY v.DATAVENDA, v.HORAVENDA,"
                           " v.NUMVENDA"),
            card,
            [](const QSqlQuery &q) {
                // The subqueries give NULL, and so an empty text, when the payment or attendant
                // code matches no row.
                return Line{when(q, 0, 1),
                            QStringLiteral("venda %1; valor %2; pontos %3; pagamento: %4; "
                                           "atendente: %5")
                                .arg(q.value(2).toString(),
                                     Formats::currency(q.value(3).toDouble()), points(q.value(4)),
                                     q.value(5).toString(), q.value(6).toString())};
            },
            err) &&
        section(
            db, out, QStringLiteral("Compras de produtos / serviços"),
            QStringLiteral("SELECT v.DATAVENDA, v.HORAVENDA, v.NUMVENDA, v.CODPRODUTO,"
                           " (SELECT DESCRICAO FROM Produtos WHERE CODPRODUTO = v.CODPRODUTO),"
                           " v.QTDE, v.OBS FROM VendasProd v WHERE v.CODCLI = ?"
                           " ORDER BY v.DATAVENDA, v.HORAVENDA, v.NUMVENDA"),
            card,
            [](const QSqlQuery &q) {
                QString t = QStringLiteral("venda %1; produto %2 %3; quantidade %4")
                                .arg(q.value(2).toString(), q.value(3).toString(),
                                     q.value(4).toString(), q.value(5).toString());
                // The note is appended only when it is not empty.
                if (!q.value(6).toString().isEmpty())
                    t += QStringLiteral("; obs.: ") + q.value(6).toString();
                return Line{when(q, 0, 1), t};
            },
            err) &&
        section(
            db, out, QStringLiteral("Quantidades acumuladas"),
            QStringLiteral("SELECT a.CODPRODUTO, (SELECT DESCRICAO FROM Produtos WHERE"
                           " CODPRODUTO = a.CODPRODUTO), a.QTDE FROM Acumulado a"
                           " WHERE a.CODCLIENTE = ? ORDER BY a.CODPRODUTO"),
            card,
            [](const QSqlQuery &q) {
                // Accumulated quantities carry no date, so the product code becomes the caption.
                return Line{QStringLiteral("produto %1").arg(q.value(0).toString()),
                            QStringLiteral("%1; quantidade %2")
                                .arg(q.value(1).toString(), q.value(2).toString())};
            },
            err) &&
        section(
            db, out, QStringLiteral("Créditos / débitos de pontos"),
            QStringLiteral("SELECT d.DATACD, d.HORACD, d.TIPO, d.PONTOS, d.CODUSER,"
                           " (SELECT NOMEUSER FROM Users WHERE CODUSER = d.CODUSER)"
                           " FROM DebCred d WHERE d.CODCLIENTE = ? ORDER BY d.DATACD,"
                           " d.HORACD"),
            card,
            [](const QSqlQuery &q) {
                // Falls back to the stored CODUSER when no Users row names that user.
                return Line{when(q, 0, 1), QStringLiteral("%1; pontos %2; usuário: %3")
                                               .arg(Movements::tipo(q.value(2)), points(q.value(3)),
                                                    q.value(5).isNull() ? q.value(4).toString()
                                                                        : q.value(5).toString())};
            },
            err) &&
        section(
            db, out, QStringLiteral("Resgates por pontos"),
            QStringLiteral("SELECT r.DATARESGATE, r.HORARESGATE, r.CODPRODUTO,"
                           " (SELECT DESCRICAO FROM Brindes WHERE IDBRINDE = r.CODPRODUTO),"
                           " r.QTDE, r.PONTOS, r.TOTALPONTOS FROM ResgatePontos r"
                           " WHERE r.CODCLIENTE = ? ORDER BY r.DATARESGATE, r.HORARESGATE"),
            card,
            [](const QSqlQuery &q) {
                return Line{when(q, 0, 1),
                            QStringLiteral("brinde %1 %2; quantidade %3; pontos %4; total %5")
                                .arg(q.value(2).toString(), q.value(3).toString(),
                                     q.value(4).toString(), points(q.value(5)),
                                     points(q.value(6)))};
            },
            err) &&
        section(
            db, out, QStringLiteral("Resgates por produtos / serviços"),
            QStringLiteral("SELECT r.DATARESGATE, r.HORARESGATE, r.IDBRINDE,"
                           " (SELECT DESCRICAO FROM Brindes WHERE IDBRINDE = r.IDBRINDE),"
                           " r.QTDEBRINDE, r.QTDE, r.TOTALQTDE FROM ResgateProdutos r"
                           " WHERE r.CODCLIENTE = ? ORDER BY r.DATARESGATE, r.HORARESGATE"),
            card,
            [](const QSqlQuery &q) {
                return Line{when(q, 0, 1),
                            QStringLiteral("brinde %1 %2; brindes %3; quantidade %4; "
                                           "total %5")
                                .arg(q.value(2).toString(), q.value(3).toString(),
                                     q.value(4).toString(), q.value(5).toString(),
                                     q.value(6).toString())};
            },
            err);
    return ok ? Outcome::Done : failed();
}

Outcome report(QSqlDatabase db, int card, const QString &codUser, Sheet &out, QString *error,
               const QString &detail) {
    // An unknown card or a failed read returns before the log, so only a sheet that was actually
    // produced is recorded.
    const Outcome o = read(db, card, out, error);
    if (o != Outcome::Done)
        return o;
    QString err;
    // An empty detail is stored as NULL by record.
    if (!PrivacyLog::record(db, codUser, PrivacyLog::DadosDoCliente, card, detail, err)) {
        if (error)
            *error = err;
        return Outcome::Failed;
    }
    return Outcome::Done;
}

QString text(const Sheet &s) {
    // The title line comes first, then, for each section, a blank line and the title in capitals.
    QStringList out{QStringLiteral("Dados do cliente - Nº Cartão %1 - %2").arg(s.card).arg(s.name)};
    for (const Section &sec : s.sections) {
        out << QString() << sec.title.toUpper();
        if (sec.lines.isEmpty())
            out << QStringLiteral("  ") + Nenhum;
        for (const Line &l : sec.lines) {
            // Notes of several lines keep their lines, indented under the caption.
            QString value = l.value;
            // CR LF becomes LF first, so the next replace indents every continuation line by four
            // spaces: "a\r\nb" under caption Obs becomes "  Obs: a" and then "    b".
            value.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            value.replace(u'\n', QStringLiteral("\n    "));
            out << QStringLiteral("  %1: %2").arg(l.caption, value);
        }
    }
    // The text ends with a newline after its last line.
    return out.join(u'\n') + u'\n';
}

Report::Layout layout(const Sheet &s) {
    using Report::Item;
    Report::Definition d = Report::catalogueDefinition(
        QStringLiteral("CustomerDataSheet"), QStringLiteral("Dados do cliente"),
        QStringLiteral("Nº Cartão %1 - %2").arg(s.card).arg(s.name));
    // The caption column runs from 0 to 50, and the value column from 52 to the printable width.
    const double captionWidth = 50, valueX = 52;
    const double valueWidth = d.page.printableWidth() - valueX;
    // Each detail row is one line of the default font plus 0.5.
    d.detail.height = Report::lineHeight({}) + 0.5;
    Report::Font bold;
    bold.bold = true;
    // SECAO spans the whole width in bold; each row fills either SECAO or ROTULO/VALOR, so the
    // other fields print blank.
    Item title = Item::fieldOf(QStringLiteral("SECAO"), 0, 0, d.page.printableWidth(),
                               Report::Align::Left, {}, bold);
    d.detail.items << title << Item::fieldOf(QStringLiteral("ROTULO"), 0, 0, captionWidth)
                   << Item::fieldOf(QStringLiteral("VALOR"), valueX, 0, valueWidth);
    // About the characters of 8 pt Arial a value column holds.
    const int perLine = int(valueWidth / 1.55);
    Report::ListSource rows;
    const auto add = [&rows](const QString &secao, const QString &rotulo, const QString &valor) {
        rows.append({{QStringLiteral("SECAO"), secao},
                     {QStringLiteral("ROTULO"), rotulo},
                     {QStringLiteral("VALOR"), valor}});
    };
    for (const Section &sec : s.sections) {
        // A blank row before each section's title row separates the sections.
        add(QString(), QString(), QString());
        add(sec.title, QString(), QString());
        if (sec.lines.isEmpty())
            add(QString(), Nenhum, QString());
        for (const Line &l : sec.lines) {
            QString caption = l.caption;
            // Each line of a value is split on its own, so the value's own line breaks are kept.
            const QStringList paragraphs =
                QString(l.value).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
            for (const QString &p : paragraphs)
                for (qsizetype at = 0; at == 0 || at < p.size(); at += perLine) {
                    add(QString(), caption, p.mid(at, perLine));
                    // Only the first row of a line shows the caption; its continuation rows leave
                    // it blank.
                    caption.clear();
                }
        }
    }
    return Report::layOut(d, rows);
}

} // namespace CustomerData
