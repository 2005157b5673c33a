/*
 * Tests the privacy features, each against a fresh TestDb: the e-mail export limited to customers
 * who consented, consent read by the customer import, one customer's full data report,
 * anonymisation, and the choice of customers inactive for some years. fullCustomer seeds card 77
 * with every column and a history in every related table, plus card 5 with one sale. figures()
 * collects what the reports print as numbers, so lists taken before and after anonymisation can be
 * compared. Each successful action is expected to add exactly one row to Privacidade, and an
 * unknown card adds none.
 */
#include "domain/customers/customerimport.h"
#include "domain/exports/exports.h"
#include "domain/privacy/anonymisation.h"
#include "domain/privacy/customerdata.h"
#include "domain/privacy/privacylog.h"
#include "domain/reports/programmepanel.h"
#include "domain/reports/ranking.h"
#include "domain/reports/sales.h"
#include "foundation/formats.h"
#include "testdb.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

// Consent, the customer's data report, anonymisation and the record of processing.
class TstPrivacy : public QObject {
    Q_OBJECT
  private slots:
    void emailExportKeepsOnlyConsent();
    void importReadsConsent_data();
    void importReadsConsent();
    void dataReportShowsEveryField();
    void anonymiseKeepsEveryFigure();
    void inactiveYearsSelectsCustomersWithoutPurchases();
};

namespace {
// A fixed day keeps the sales, the panel's window and the dates printed in the report the same
// from run to run. Every sale falls on it.
const QDate Day(2026, 3, 10);

// One customer with every column of the record filled, and a second one with purchases.
void fullCustomer(TestDb &t) {
    // The code tables give the report a description for each of card 77's codes, such as "3 -
    // PADEIRO".
    QVERIFY(t.exec("INSERT INTO Profissoes (CODPROFISSAO, PROFISSAO) VALUES (3, 'PADEIRO')"));
    QVERIFY(t.exec("INSERT INTO Times (CODTIME, NOMETIME) VALUES (4, 'TIME AZUL')"));
    QVERIFY(t.exec("INSERT INTO Faixas (CODFAIXA, FAIXA) VALUES (2, 'DE 2 A 5 SALARIOS')"));
    // The two bound dates fill DATACADASTRO and ULTIMACOMPRA, which the report prints as
    // 02/01/2020 and 10/03/2026.
    QVERIFY(t.exec(
        "INSERT INTO Clientes (CODCLIENTE, CLIENTE, SEXO, CODESTCIVIL, ENDERECO, NUMERO,"
        " COMPLEMENTO, REFERENCIA, BAIRRO, CIDADE, UF, CEP, TELRES, TELCOM, TELCELULAR, CPF,"
        " IDENTIDADE, NASCIMENTO, DATACADASTRO, ULTIMACOMPRA, INFORMACOESADICIONAIS, BLOQUEADO,"
        " PONTOS, PONTOSACUMULADOS, CARTAOADICIONAL, EMAIL, RECEBEREMAIL, CODTIME, CODPROFISSAO,"
        " CODFAIXA) VALUES (77, 'JOÃO DA SILVA', 'M', 'C', 'RUA DAS ACÁCIAS', '12A', 'APTO 3',"
        " 'PERTO DA PRAÇA', 'CENTRO', 'VILA SERENA', 'SP', '13000-000', '(11)3333-4444',"
        " '(11)2222-1111', '(11)9999-0000', '111.444.777-35', 'RG 12.345', '05/03/1970', ?, ?,"
        " 'PREFERE LIGAÇÃO À TARDE', 'F', 60, 160, 'A77', 'joao@exemplo.com', 'T', 4, 3, 2)",
        {QDate(2020, 1, 2), Day}));
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, PONTOS, PONTOSACUMULADOS,"
                   " BLOQUEADO, DATACADASTRO) VALUES (5, 'ANA', 20, 20, 'F', ?)",
                   {QDate(2020, 1, 2)}));
    QVERIFY(t.exec("INSERT INTO Produtos (CODPRODUTO, DESCRICAO) VALUES (9, 'CAFÉ')"));
    QVERIFY(t.exec("INSERT INTO Brindes (IDBRINDE, DESCRICAO, PONTOS) VALUES (8, 'CANECA', 40)"));
    // Card 77 gets sales 1 and 2 (100 and 60) and card 5 gets sale 3 (20). value is bound twice,
    // so each sale's points equal its value.
    for (const auto &[sale, customer, value] :
         {std::tuple{1, 77, 100.0}, std::tuple{2, 77, 60.0}, std::tuple{3, 5, 20.0}})
        QVERIFY(t.exec("INSERT INTO Vendas (NUMVENDA, CODCLI, DATAVENDA, HORAVENDA, CODFUNC, VALOR,"
                       " FORMAPAGTO, PONTOS) VALUES (?, ?, ?, '10:00:00', 'A', ?, '1', ?)",
                       {sale, customer, Day, value, value}));
    QVERIFY(t.exec("INSERT INTO VendasProd (NUMVENDA, CODCLI, DATAVENDA, HORAVENDA, CODPRODUTO,"
                   " QTDE) VALUES (1, 77, ?, '10:05:00', 9, 2)",
                   {Day}));
    QVERIFY(t.exec("INSERT INTO Acumulado (CODCLIENTE, CODPRODUTO, QTDE) VALUES (77, 9, 2)"));
    // A credit and a debit of 10 each cancel out, so the balance stays at 60.
    QVERIFY(t.exec("INSERT INTO DebCred (CODCLIENTE, DATACD, HORACD, TIPO, PONTOS, CODUSER) VALUES "
                   "(77, ?, '11:00:00', 'C', 10, 'ADM')",
                   {Day}));
    QVERIFY(t.exec("INSERT INTO DebCred (CODCLIENTE, DATACD, HORACD, TIPO, PONTOS, CODUSER) VALUES "
                   "(77, ?, '11:30:00', 'D', 10, 'ADM')",
                   {Day}));
    QVERIFY(t.exec("INSERT INTO ResgatePontos (CODCLIENTE, DATARESGATE, HORARESGATE, CODPRODUTO, "
                   "QTDE, PONTOS, TOTALPONTOS) VALUES (77, ?, '12:00:00', 8, 1, 40, 40)",
                   {Day}));
    QVERIFY(t.exec("INSERT INTO ResgateProdutos (CODCLIENTE, DATARESGATE, HORARESGATE, IDBRINDE, "
                   "QTDEBRINDE, QTDE, TOTALQTDE) VALUES (77, ?, '12:10:00', 8, 1, 2, 2)",
                   {Day}));
}

int privacyRows(TestDb &t, const QString &action) {
    // Counting by action lets each test check that exactly one row was logged per action.
    return t.scalar("SELECT COUNT(*) FROM Privacidade WHERE ACAO = ?", {action}).toInt();
}

// What the reports print as figures: sales totals, both rankings, the panel's figures.
QStringList figures(TestDb &t) {
    // Any failing step returns a one-element list holding the error, so a later comparison shows
    // the message instead of passing on two empty lists.
    QStringList out;
    SalesByPeriod::Totais sales;
    QString error;
    if (!SalesByPeriod::computeTotals(t.db(), {Day, Day}, sales, &error))
        return {error};
    out << sales.quantityText() << sales.valueText() << sales.averageTicketText();
    // Both rankings are computed for the single day and read back through selectRanking(tipo, 0).
    // Each row gives its position, its card, and either points or sales.
    for (Ranking::Tipo tipo : {Ranking::Tipo::TicketMedio, Ranking::Tipo::Pontos}) {
        if (!Ranking::calculateRanking(t.db(), tipo, Day, Day, {}, &error))
            return {error};
        QSqlQuery q(t.db());
        q.exec(Ranking::selectRanking(tipo, 0));
        while (q.next())
            out << QStringLiteral("%1 %2 %3")
                       .arg(
                           q.record().value("POSICAO").toString(),
                           q.record().value("CODCLIENTE").toString(),
                           q.value(tipo == Ranking::Tipo::Pontos ? "PONTOS" : "VENDAS").toString());
    }
    ProgrammePanel::Result panel;
    // The panel covers the 30 days ending on Day.
    if (!ProgrammePanel::compute(t.db(), Day.addDays(-30), Day, panel, &error))
        return {error};
    // Figures whose name contains "Ativos" or "Inativos" are left out of the list, so only the
    // other figures must match across anonymisation.
    for (const ProgrammePanel::FigureText &f : ProgrammePanel::figureTexts(panel.figures))
        if (!f.name.contains(QStringLiteral("Ativos")) && !f.name.contains("Inativos"))
            out << f.name + u'=' + f.text;
    // Both top lists add the card code and its value, so a change of customer or of amount would
    // show.
    for (const ProgrammePanel::Ranked &r : panel.topByTicket + panel.topByPoints)
        out << QStringLiteral("%1 %2").arg(r.code).arg(r.value);
    return out;
}
} // namespace

void TstPrivacy::emailExportKeepsOnlyConsent() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    // Only card 1 has an address, is active ('F') and consented ('T'), so it is the one row
    // exported.
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, EMAIL, BLOQUEADO, RECEBEREMAIL)"
                   " VALUES (1, 'SIM', 'a@x.com', 'F', 'T')"));
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, EMAIL, BLOQUEADO, RECEBEREMAIL)"
                   " VALUES (2, 'NAO', 'b@x.com', 'F', 'F')"));
    // RECEBEREMAIL is left unset here, and the expected counts treat that as a refusal. BLOQUEADO
    // 'N' still counts as active.
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, EMAIL, BLOQUEADO)"
                   " VALUES (3, 'NUNCA DISSE', 'c@x.com', 'N')"));
    // Card 4 consented but is blocked with 'T', so it is counted as without e-mail rather than
    // exported.
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, EMAIL, BLOQUEADO, RECEBEREMAIL)"
                   " VALUES (4, 'INATIVO', 'd@x.com', 'T', 'T')"));
    QVERIFY(
        t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, RECEBEREMAIL) VALUES (5, 'SEM', 'T')"));
    QVector<QSqlRecord> rows;
    Exports::EmailCounts counts;
    QString error;
    QVERIFY2(Exports::emailCustomers(t.db(), rows, counts, &error), qPrintable(error));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().value("CLIENTE").toString(), QString("SIM"));
    QCOMPARE(counts.clientes, 5);
    QCOMPARE(counts.comEmail, 1);
    QCOMPARE(counts.naoAceitam, 2);     // said no, or never said yes
    QCOMPARE(counts.withoutEmail(), 2); // the inactive one and the one without an address
}

void TstPrivacy::importReadsConsent_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("stored"); // RECEBEREMAIL of the lines, in order
    QTest::addColumn<int>("refused");
    // Without a consent column, every imported customer is stored with 'F'.
    QTest::newRow("no column: nobody accepts") << "Nome;E-mail\r\nA;a@x.com\r\nB;b@x.com\r\n"
                                               << "F,F" << 0;
    // "S" and "n" are read without regard to case, and a blank cell is stored as 'F'.
    QTest::newRow("S and N") << "Nome;Aceita e-mail\r\nA;S\r\nB;n\r\nC;\r\n"
                             << "T,F,F" << 0;
    // Any other value refuses the line, so only A is stored.
    QTest::newRow("anything else refused") << "Nome;Aceita e-mail\r\nA;S\r\nB;talvez\r\n"
                                           << "T" << 1;
}

void TstPrivacy::importReadsConsent() {
    QFETCH(QString, file);
    QFETCH(QString, stored);
    QFETCH(int, refused);
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    CustomerImport::Options o;
    o.user = QStringLiteral("ADM");
    o.source = QStringLiteral("clientes.csv");
    const CustomerImport::Result r = CustomerImport(t.db()).importBytes(file.toUtf8(), o);
    QCOMPARE(int(r.refused.size()), refused);
    // LIST joins RECEBEREMAIL in card order, giving strings such as "T,F,F" to compare with the
    // stored column.
    QCOMPARE(t.scalar("SELECT LIST(RECEBEREMAIL, ',') FROM (SELECT RECEBEREMAIL FROM Clientes"
                      " ORDER BY CODCLIENTE)")
                 .toString(),
             stored);
    if (refused)
        QVERIFY(r.refused.first().text.contains("use S ou N"));
    // One row for the import, naming the file and how many came in.
    QCOMPARE(privacyRows(t, PrivacyLog::ImportacaoClientes), 1);
    // The count in the detail is the number of stored values: "T,F,F" has two commas, so it reads
    // "3 cliente(s)". A refused line is not counted.
    QCOMPARE(t.scalar("SELECT CODUSER || ' ' || DETALHE FROM Privacidade").toString(),
             QStringLiteral("ADM clientes.csv: %1 cliente(s)").arg(stored.count(u',') + 1));
}

void TstPrivacy::dataReportShowsEveryField() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    fullCustomer(t);
    CustomerData::Sheet sheet;
    QString error;
    QCOMPARE(CustomerData::report(t.db(), 77, QStringLiteral("ADM"), sheet, &error),
             CustomerData::Outcome::Done);
    // Each expected line is checked as a substring of the text. The credit line shows a user name
    // for the 'ADM' code, and the debit line is matched only up to its points.
    const QString text = CustomerData::text(sheet);
    for (const char *line :
         {"  Nº Cartão: 77",
          "  Cartão adicional: A77",
          "  Nome: JOÃO DA SILVA",
          "  Sexo: M - Masculino",
          "  Profissão: 3 - PADEIRO",
          "  Estado civil: C - Casado(a)",
          "  Faixa salarial: 2 - DE 2 A 5 SALARIOS",
          "  Time de futebol: 4 - TIME AZUL",
          "  Inativo: Não",
          "  Logradouro: RUA DAS ACÁCIAS",
          "  Número: 12A",
          "  Complemento: APTO 3",
          "  CEP: 13000-000",
          "  Bairro: CENTRO",
          "  Cidade: VILA SERENA",
          "  UF: SP",
          "  Referência: PERTO DA PRAÇA",
          "  CPF: 111.444.777-35",
          "  Identidade: RG 12.345",
          "  Nascimento: 05/03/1970",
          "  Telefone residencial: (11)3333-4444",
          "  Telefone comercial: (11)2222-1111",
          "  Telefone celular: (11)9999-0000",
          "  Data de Cadastro: 02/01/2020",
          "  Última Compra: 10/03/2026",
          "  e-mail: joao@exemplo.com",
          "  Informações Adicionais: PREFERE LIGAÇÃO À TARDE",
          "  Aceita receber e-mails: Sim",
          "  Pontos disponíveis: 60,00",
          "  Pontos acumulados: 160,00",
          "  10/03/2026 10:00:00: venda 1; valor R$ 100,00; pontos 100,00; pagamento: Dinheiro;",
          "  10/03/2026 10:05:00: venda 1; produto 9 CAFÉ; quantidade 2",
          "  produto 9: CAFÉ; quantidade 2",
          "  10/03/2026 11:00:00: Crédito; pontos 10,00; usuário: ADMINISTRADOR",
          "  10/03/2026 11:30:00: Débito; pontos 10,00",
          "  10/03/2026 12:00:00: brinde 8 CANECA; quantidade 1; pontos 40,00; total 40,00",
          "  10/03/2026 12:10:00: brinde 8 CANECA; brindes 1; quantidade 2; total 2"})
        QVERIFY2(text.contains(QString::fromUtf8(line)), line);
    // The other customer's purchase is not among them.
    QVERIFY(!text.contains("venda 3"));
    // The report shows the same lines.
    const Report::Layout layout = CustomerData::layout(sheet);
    QStringList printed;
    // The texts of every page are gathered into one list. contains() on a QStringList needs an
    // exact item, so each value must print as a field of its own.
    for (const Report::Page &p : layout.pages)
        printed += p.textList();
    for (const char *v : {"JOÃO DA SILVA", "PREFERE LIGAÇÃO À TARDE", "Aceita receber e-mails",
                          "Resgates por produtos / serviços"})
        QVERIFY2(printed.contains(QString::fromUtf8(v)), v);
    QCOMPARE(privacyRows(t, PrivacyLog::DadosDoCliente), 1);
    // Card 78 does not exist, so no second log row is written.
    QCOMPARE(CustomerData::report(t.db(), 78, QStringLiteral("ADM"), sheet, &error),
             CustomerData::Outcome::UnknownCard);
    QCOMPARE(privacyRows(t, PrivacyLog::DadosDoCliente), 1);
}

void TstPrivacy::anonymiseKeepsEveryFigure() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    fullCustomer(t);
    // These work tables hold extra copies of card 77's name, which anonymisation must remove.
    QVERIFY(t.exec("INSERT INTO Tab006a (CODCLIENTE, CLIENTE) VALUES (77, 'JOÃO DA SILVA')"));
    QVERIFY(t.exec("INSERT INTO Aniversariantes (CODCLIENTE, CLIENTE) VALUES (77, 'JOÃO')"));
    const QStringList before = figures(t);
    // More than ten figures make sure the equality check after anonymisation has something to
    // compare.
    QVERIFY(before.size() > 10);
    // This string joins every customer's balances and dates, so any change to them shows up as a
    // different string.
    const QString balances =
        "SELECT LIST(CODCLIENTE || ':' || PONTOS || ':' || PONTOSACUMULADOS || ':' ||"
        " DATACADASTRO || ':' || ULTIMACOMPRA) FROM Clientes";
    const QString kept = t.scalar(balances).toString();
    QString error;
    QCOMPARE(Anonymisation::anonymise(t.db(), 77, QStringLiteral("ADM"), &error),
             Anonymisation::Outcome::Done);
    // figures() recomputes the rankings and the panel on the anonymised data, and the lists must
    // be equal.
    QCOMPARE(figures(t), before);
    QCOMPARE(t.scalar(balances).toString(), kept);
    // The concatenation checks three things at once: the replacement name, RECEBEREMAIL set to 'F'
    // and BLOQUEADO set to 'T'.
    QCOMPARE(t.scalar("SELECT CLIENTE || RECEBEREMAIL || BLOQUEADO FROM Clientes WHERE"
                      " CODCLIENTE = 77")
                 .toString(),
             QString("CLIENTE ANONIMIZADOFT"));
    // COALESCE is null only when every listed column is null, so a count of 1 means all personal
    // fields were cleared.
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM Clientes WHERE CODCLIENTE = 77 AND COALESCE(SEXO,"
                      " CODESTCIVIL, ENDERECO, NUMERO, COMPLEMENTO, REFERENCIA, BAIRRO, CIDADE,"
                      " UF, CEP, TELRES, TELCOM, TELCELULAR, CPF, IDENTIDADE, NASCIMENTO,"
                      " CARTAOADICIONAL, EMAIL, CODTIME, CODPROFISSAO, CODFAIXA) IS NULL AND"
                      " INFORMACOESADICIONAIS IS NULL")
                 .toInt(),
             1);
    // The old work tables' copies are gone; a ranking made since shows the new name.
    for (const char *table : {"Tab006a", "Aniversariantes"})
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODCLIENTE = 77")
                              .arg(QLatin1String(table)))
                     .toInt(),
                 0);
    QCOMPARE(t.scalar("SELECT CLIENTE FROM TrabRankingPontos WHERE CODCLIENTE = 77").toString(),
             Anonymisation::NomeAnonimizado);
    // The purchase rows stay: two sales and one product line for card 77.
    for (const char *table : {"Vendas", "VendasProd"})
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODCLI = 77")
                              .arg(QLatin1String(table)))
                     .toInt(),
                 table == QByteArray("Vendas") ? 2 : 1);
    QCOMPARE(t.scalar("SELECT CODUSER || ' ' || CODCLIENTE FROM Privacidade WHERE ACAO = ?",
                      {PrivacyLog::Anonimizacao})
                 .toString(),
             QString("ADM 77"));
    // The other customer is untouched; an unknown card changes nothing.
    QCOMPARE(t.scalar("SELECT CLIENTE FROM Clientes WHERE CODCLIENTE = 5").toString(),
             QString("ANA"));
    // Card 99 is unknown, so the count of anonymisation rows stays at 1.
    QCOMPARE(Anonymisation::anonymise(t.db(), 99, QStringLiteral("ADM"), &error),
             Anonymisation::Outcome::UnknownCard);
    QCOMPARE(privacyRows(t, PrivacyLog::Anonimizacao), 1);
}

void TstPrivacy::inactiveYearsSelectsCustomersWithoutPurchases() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    // Registration dates are today minus the given number of years and one more month. Card 4's
    // date, one month back, is therefore recent.
    const QDate today = QDate::currentDate();
    // 1 bought last month; 2 bought three years ago; 3 never bought, registered long ago;
    // 4 never bought, registered last month; 5 is already anonymised; 6 (imported without
    // a registration date) and 7 (saved with it empty) are not known to be old.
    for (const auto &[card, registered] :
         {std::pair{1, 10}, std::pair{2, 10}, std::pair{3, 10}, std::pair{4, 0}, std::pair{5, 10}})
        QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, DATACADASTRO) VALUES (?, ?, ?)",
                       {card, card == 5 ? Anonymisation::NomeAnonimizado : QString("C"),
                        today.addYears(-registered).addMonths(-1)}));
    // Card 6 gets no DATACADASTRO at all.
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE) VALUES (6, 'C')"));
    // Card 7 is saved with Formats::nullDate(), the form used for an empty date.
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, DATACADASTRO) VALUES (7, 'C', ?)",
                   {Formats::nullDate()}));
    QVERIFY(t.exec("INSERT INTO Vendas (NUMVENDA, CODCLI, DATAVENDA, VALOR) VALUES (1, 1, ?, 1)",
                   {today.addMonths(-1)}));
    QVERIFY(t.exec("INSERT INTO Vendas (NUMVENDA, CODCLI, DATAVENDA, VALOR) VALUES (2, 2, ?, 1)",
                   {today.addYears(-3)}));
    QList<int> cards;
    QString error;
    // With a limit of 2 years, only card 2 (last sale three years ago) and card 3 (no sale,
    // registered ten years ago) qualify.
    QVERIFY2(Anonymisation::inactiveFor(t.db(), 2, cards, &error), qPrintable(error));
    QCOMPARE(cards, QList<int>({2, 3}));
    // anonymiseAll logs one row per card, which gives two rows here.
    QVERIFY2(Anonymisation::anonymiseAll(t.db(), cards, QStringLiteral("ADM"), &error),
             qPrintable(error));
    QCOMPARE(privacyRows(t, PrivacyLog::Anonimizacao), 2);
    // Running the search again returns nothing, because cards 2 and 3 are now anonymised and, as
    // card 5 shows, anonymised customers are not chosen.
    QVERIFY(Anonymisation::inactiveFor(t.db(), 2, cards, &error));
    QVERIFY(cards.isEmpty());
}

QTEST_MAIN(TstPrivacy)
#include "tst_privacy.moc"
