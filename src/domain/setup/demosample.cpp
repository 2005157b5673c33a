/*
 * Fills a database that has no customers with an invented shop: attendants, products, gifts,
 * teams, professions, income bands and 200 customers with purchases, product purchases,
 * redemptions and credits. The customer count is checked first, outside the transaction. All
 * writes then go through one Db::transaction lambda, which returns false with the statement's
 * message in e at the first failed statement. written gets its counts only when every statement
 * has succeeded.
 */
#include "domain/setup/demosample.h"

#include "db/database.h"
#include "domain/customers/cpf.h"

#include <QDate>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTime>
#include <cmath>

namespace {
// The bounds given to rnd.bounded below (20, 12, 6 and 4) are these arrays' sizes, so a name added
// here is drawn only if its bound is raised too.
const char *firstNames[] = {"ANA",     "BRUNO",    "CARLA",   "DANIEL",  "EDUARDA",
                            "FÁBIO",   "GABRIELA", "HEITOR",  "ISABELA", "JOÃO",
                            "LARISSA", "MARCOS",   "NATÁLIA", "OTÁVIO",  "PAULA",
                            "RAFAEL",  "SÔNIA",    "TIAGO",   "VÂNIA",   "WAGNER"};
const char *lastNames[] = {"SILVA",    "SOUZA",    "OLIVEIRA", "SANTOS",  "PEREIRA",   "LIMA",
                           "CARVALHO", "FERREIRA", "RIBEIRO",  "ALMEIDA", "GONÇALVES", "ARAÚJO"};
const char *streets[] = {"RUA DAS ACÁCIAS", "AVENIDA BRASIL",  "RUA SÃO JOÃO",
                         "RUA DOS IPÊS",    "TRAVESSA DA PAZ", "RUA BOA VISTA"};
const char *districts[] = {"CENTRO", "JARDIM AMÉRICA", "VILA NOVA", "BOA VIAGEM"};
} // namespace

bool DemoSample::fill(QSqlDatabase db, Written *written, QString *error) {
    QSqlQuery check(db);
    // A failed count returns the query's message; a count above zero refuses with its own message
    // before anything is written.
    if (!check.exec(QStringLiteral("SELECT COUNT(*) FROM Clientes")) || !check.next()) {
        *error = Db::message(check);
        return false;
    }
    if (check.value(0).toInt() > 0) {
        *error = QStringLiteral("o banco de dados já tem clientes.");
        return false;
    }
    // A fixed seed gives the same sequence of draws on every run, so the sample comes out the same
    // each time apart from its dates, which are counted back from today.
    QRandomGenerator rnd(20261215);
    const QDate today = QDate::currentDate();
    return Db::transaction(
        db,
        [&](QString &e) {
            QSqlQuery q(db);
            // Each statement goes through run, so the first one that fails leaves its message in e
            // and the lambda returns false.
            auto run = [&](const QString &sql, const QVariantList &binds) {
                return Db::exec(q, sql, binds, e);
            };
            // The purchases below draw their attendant from these codes; the two lists pair by
            // index.
            const QStringList attendants = {"01", "02", "03"};
            const QStringList attendantNames = {"MARIA APARECIDA", "JOSÉ CARLOS", "LÚCIA"};
            for (int i = 0; i < attendants.size(); ++i)
                if (!run("INSERT INTO Funcionarios (CODFUNC, FUNCIONARIO) VALUES (?, ?)",
                         {attendants[i], attendantNames[i]}))
                    return false;
            const QStringList products = {"CAFÉ EXPRESSO", "PÃO DE QUEIJO", "BOLO DE FUBÁ",
                                          "SUCO NATURAL", "LAVAGEM COMPLETA"};
            // Product codes come from AI_PRODUTOS. The gifts, product purchases and redemptions
            // below name products 1 to 5 by number, and these rows get those codes only when the
            // generator starts at zero.
            for (int i = 0; i < products.size(); ++i)
                if (!run("INSERT INTO Produtos (CODPRODUTO, CODINTERNO, DESCRICAO, INATIVO) "
                         "VALUES (GEN_ID(AI_PRODUTOS, 1), ?, ?, 'F')",
                         {QStringLiteral("P%1").arg(i + 1), products[i]}))
                    return false;
            struct Gift {
                const char *name;
                const char *type;
                double points;
                int qty, product;
            };
            // A gift of type "1" costs points; any other type is bound to a quantity of a product
            // instead, for example CAFÉ GRÁTIS to 10 of product 1.
            const Gift gifts[] = {
                {"CANECA PERSONALIZADA", "1", 100, 0, 0}, {"CAMISETA", "1", 250, 0, 0},
                {"GUARDA-CHUVA", "1", 400, 0, 0},         {"VALE-COMPRAS R$ 50", "1", 500, 0, 0},
                {"CAFÉ GRÁTIS", "2", 0, 10, 1},           {"LAVAGEM GRÁTIS", "2", 0, 5, 5}};
            for (const Gift &g : gifts) {
                const bool byPoints = QByteArray(g.type) == "1";
                // The columns a gift's type does not use are bound as typed nulls. Points gifts
                // leave QTDE and CODPRODUTO null, and the others leave PONTOS null.
                if (!run("INSERT INTO Brindes (IDBRINDE, DESCRICAO, TIPORESGATE, PONTOS, QTDE, "
                         "CODPRODUTO, ESTOQUE, INATIVO) VALUES (GEN_ID(AI_BRINDES, 1), ?, ?, "
                         "?, ?, ?, 20, 'F')",
                         {QString::fromUtf8(g.name), QString::fromLatin1(g.type),
                          byPoints ? QVariant(g.points) : QVariant(QMetaType(QMetaType::Double)),
                          byPoints ? QVariant(QMetaType(QMetaType::Int)) : QVariant(g.qty),
                          byPoints ? QVariant(QMetaType(QMetaType::Int)) : QVariant(g.product)}))
                    return false;
            }
            for (const char *t : {"FLAMENGO", "CORINTHIANS", "PALMEIRAS", "GRÊMIO"})
                if (!run("INSERT INTO Times (CODTIME, NOMETIME) VALUES (GEN_ID(AI_TIMES, 1), ?)",
                         {QString::fromUtf8(t)}))
                    return false;
            for (const char *p : {"PROFESSOR(A)", "ENGENHEIRO(A)", "COMERCIANTE", "ESTUDANTE"})
                if (!run("INSERT INTO Profissoes (CODPROFISSAO, PROFISSAO) VALUES "
                         "(GEN_ID(AI_PROFISSAO, 1), ?)",
                         {QString::fromUtf8(p)}))
                    return false;
            // Two income bands whose limits meet: the second starts one cent above the first
            // band's maximum.
            if (!run("INSERT INTO Faixas (CODFAIXA, FAIXA, MINIMO, MAXIMO) VALUES "
                     "(GEN_ID(AI_FAIXAS, 1), 'ATÉ 2 SALÁRIOS', 0, 2824)",
                     {}) ||
                !run("INSERT INTO Faixas (CODFAIXA, FAIXA, MINIMO, MAXIMO) VALUES "
                     "(GEN_ID(AI_FAIXAS, 1), 'DE 2 A 5 SALÁRIOS', 2824.01, 7060)",
                     {}))
                return false;

            int sales = 0;
            for (int c = 1; c <= 200; ++c) {
                const QString name = QString::fromUtf8(firstNames[rnd.bounded(20)]) + u' ' +
                                     QString::fromUtf8(lastNames[rnd.bounded(12)]) + u' ' +
                                     QString::fromUtf8(lastNames[rnd.bounded(12)]);
                // Registered between 30 and 759 days before today: bounded(730) gives 0 to 729,
                // and then 30 more days are taken off.
                const QDate registered = today.addDays(-int(rnd.bounded(730)) - 30);
                // Birth years run from 1950 to 2004 and days from 1 to 28, so every month that is
                // drawn has that day.
                const QDate birth(1950 + int(rnd.bounded(55)), 1 + int(rnd.bounded(12)),
                                  1 + int(rnd.bounded(28)));
                double points = 0;
                QDate last;
                // Zero to eleven purchases; a customer with none keeps zero points and has no last
                // purchase.
                const int n = int(rnd.bounded(12));
                for (int v = 0; v < n; ++v) {
                    // A day from the registration up to yesterday. daysTo is at least 30 here, and
                    // qMax keeps the bound above zero.
                    const QDate d = registered.addDays(
                        int(rnd.bounded(qMax<qint64>(1, registered.daysTo(today)))));
                    // Whole cents from 5000 to 39999, divided by 100, give 50.00 to 399.99 reais.
                    const double value = std::round(rnd.bounded(5000, 40000)) / 100.0;
                    // Each purchase earns as many points as its value in reais. It is made between
                    // 9:00 and 18:59 by one of the three attendants, with a payment form code from
                    // 1 to 5.
                    if (!run("INSERT INTO Vendas (NUMVENDA, CODCLI, DATAVENDA, HORAVENDA, "
                             "CODFUNC, VALOR, FORMAPAGTO, PONTOS) VALUES (GEN_ID(AI_VENDAS, "
                             "1), ?, ?, ?, ?, ?, ?, ?)",
                             {c, d, QTime(9 + int(rnd.bounded(10)), int(rnd.bounded(60))),
                              attendants[rnd.bounded(3)], value,
                              QString::number(1 + rnd.bounded(5)), value}))
                        return false;
                    points += value;
                    // Purchase days are drawn in no particular order, so last keeps the latest
                    // one.
                    if (!last.isValid() || d > last)
                        last = d;
                    ++sales;
                }
                // The sample's customers have no CPF, stored as a box left empty.
                const QString cpf = Cpf::stored({});
                // The customer row comes after the purchases because it carries their sums. PONTOS
                // and PONTOSACUMULADOS both start at the points total, ULTIMACOMPRA is the latest
                // day or null, and BLOQUEADO is "S" only when that day is more than 180 days back.
                // CEPs run from 01000-100 to 09998-998, and team and profession codes run from 1
                // to 4.
                if (!run("INSERT INTO Clientes (CODCLIENTE, CLIENTE, SEXO, CODESTCIVIL, "
                         "ENDERECO, NUMERO, BAIRRO, CIDADE, UF, CEP, TELCELULAR, CPF, "
                         "NASCIMENTO, DATACADASTRO, ULTIMACOMPRA, BLOQUEADO, PONTOS, "
                         "PONTOSACUMULADOS, EMAIL, RECEBEREMAIL, CODTIME, CODPROFISSAO) "
                         "VALUES (?, ?, ?, 'S', ?, ?, ?, 'SÃO PAULO', 'SP', ?, ?, ?, ?, ?, "
                         "?, ?, ?, ?, ?, ?, ?, ?)",
                         {c, name, rnd.bounded(2) ? "F" : "M",
                          QString::fromUtf8(streets[rnd.bounded(6)]),
                          QString::number(10 + rnd.bounded(2000)),
                          QString::fromUtf8(districts[rnd.bounded(4)]),
                          QStringLiteral("0%1-%2")
                              .arg(1000 + rnd.bounded(8999))
                              .arg(100 + rnd.bounded(899)),
                          QStringLiteral("(11)9%1").arg(10000000 + rnd.bounded(89999999)), cpf,
                          birth.toString(QStringLiteral("dd/MM/yyyy")), registered,
                          last.isValid() ? QVariant(last) : QVariant(QMetaType(QMetaType::QDate)),
                          last.isValid() && last.daysTo(today) > 180 ? "S" : "N", points, points,
                          QStringLiteral("cliente%1@exemplo.com.br").arg(c),
                          rnd.bounded(3) ? "T" : "F", 1 + int(rnd.bounded(4)),
                          1 + int(rnd.bounded(4))}))
                    return false;
                // Every seventh customer, 28 in all (7 to 196), gets a product purchase of 1 to 8
                // units and an Acumulado row with the same product and quantity.
                if (c % 7 == 0) {
                    const int product = 1 + int(rnd.bounded(5));
                    const int qty = 1 + int(rnd.bounded(8));
                    if (!run("INSERT INTO VendasProd (NUMVENDA, CODCLI, DATAVENDA, HORAVENDA, "
                             "CODFUNC, CODPRODUTO, QTDE) VALUES (GEN_ID(AI_VENDASPROD, 1), ?, "
                             "?, ?, '01', ?, ?)",
                             {c, today.addDays(-int(rnd.bounded(60))), QTime(10, 0), product,
                              qty}) ||
                        !run("INSERT INTO Acumulado (CODCLIENTE, CODPRODUTO, QTDE) VALUES (?, "
                             "?, ?)",
                             {c, product, qty}))
                        return false;
                }
                // Customers 25, 50 ... 200 with at least 100 points redeem 100 of them: PONTOS
                // drops by 100, while PONTOSACUMULADOS keeps the earned total.
                if (c % 25 == 0 && points >= 100) {
                    if (!run("INSERT INTO ResgatePontos (CODCLIENTE, DATARESGATE, HORARESGATE, "
                             "CODPRODUTO, QTDE, PONTOS, TOTALPONTOS) VALUES (?, ?, ?, 1, 1, "
                             "100, 100)",
                             {c, today.addDays(-5), QTime(15, 30)}) ||
                        !run("UPDATE Clientes SET PONTOS = PONTOS - 100 WHERE CODCLIENTE = ?", {c}))
                        return false;
                }
                // Customers 30, 60 ... 180 get a 50-point credit, added to both their balance and
                // their accumulated total.
                if (c % 30 == 0) {
                    if (!run("INSERT INTO DebCred (CODCLIENTE, DATACD, HORACD, TIPO, PONTOS, "
                             "CODUSER) VALUES (?, ?, ?, 'C', 50, 'ADM')",
                             {c, today.addDays(-10), QTime(11, 0)}) ||
                        !run("UPDATE Clientes SET PONTOS = PONTOS + 50, PONTOSACUMULADOS = "
                             "PONTOSACUMULADOS + 50 WHERE CODCLIENTE = ?",
                             {c}))
                        return false;
                }
            }
            // Card numbers typed later continue after the sample's.
            if (!run("SET GENERATOR AI_CLIENTES TO 200", {}))
                return false;
            // written is filled only here, after every statement has succeeded.
            written->customers = 200;
            written->purchases = sales;
            return true;
        },
        error, Db::NoLockLimit);
}
