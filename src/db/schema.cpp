#include "db/schema.h"

#include "foundation/points.h"

namespace Schema {

namespace {
const char *AniversariantesColumns =
    "CLIENTE VARCHAR(50), DIA SMALLINT, CODCLIENTE INTEGER, ENDERECO VARCHAR(60),"
    " BAIRRO VARCHAR(30), CIDADE VARCHAR(30), UF VARCHAR(2), CEP VARCHAR(9),"
    " TELRES VARCHAR(13), TELCOM VARCHAR(13), TELCELULAR VARCHAR(13), DATAANIV VARCHAR(10)";
const char *Tab006aColumns =
    "CODCLIENTE INTEGER NOT NULL, VENDAS DOUBLE PRECISION, QTDE INTEGER,"
    " TM DOUBLE PRECISION, POSICAO INTEGER, CLIENTE VARCHAR(50), ENDERECO VARCHAR(50),"
    " NUMERO VARCHAR(10), COMPLEMENTO VARCHAR(20), BAIRRO VARCHAR(30),"
    " CIDADE VARCHAR(30), UF VARCHAR(2), CEP VARCHAR(9), EMAIL VARCHAR(60),"
    " CONSTRAINT PK_%1 PRIMARY KEY (CODCLIENTE)";
const char *Tab006bColumns =
    "CODCLIENTE INTEGER NOT NULL, PONTOS DOUBLE PRECISION, POSICAO INTEGER,"
    " CLIENTE VARCHAR(50), ENDERECO VARCHAR(50), NUMERO VARCHAR(10),"
    " COMPLEMENTO VARCHAR(20), BAIRRO VARCHAR(30), CIDADE VARCHAR(30), UF VARCHAR(2),"
    " CEP VARCHAR(9), EMAIL VARCHAR(60), CONSTRAINT PK_%1 PRIMARY KEY (CODCLIENTE)";

QString workTable(const char *name, const char *columns, bool perConnection = false) {
    const QString table = QString::fromLatin1(name);
    const QString cols =
        QString::fromLatin1(columns).replace(QStringLiteral("%1"), table.toUpper());
    return perConnection ? QStringLiteral("CREATE GLOBAL TEMPORARY TABLE %1 (%2) ON COMMIT "
                                          "PRESERVE ROWS")
                               .arg(table, cols)
                         : QStringLiteral("CREATE TABLE %1 (%2)").arg(table, cols);
}
// Values every workstation of one database shares (the version of the tables, the
// initial password of new users), by key.
const char *lumivarTable() {
    return "CREATE TABLE Lumivar (CHAVE VARCHAR(31) NOT NULL PRIMARY KEY, VALOR VARCHAR(255))";
}
struct SearchIndex {
    const char *name, *column;
};
// The columns the customer search orders by (a version 3 database has a one-column
// index of the same name on each).
const QList<SearchIndex> &searchIndexes() {
    static const QList<SearchIndex> list{{"IX_CLIENTES_CARTAOADIC", "CARTAOADICIONAL"},
                                         {"IX_CLIENTES_CPF", "CPF"},
                                         {"IX_CLIENTES_TELRES", "TELRES"},
                                         {"IX_CLIENTES_TELCOM", "TELCOM"},
                                         {"IX_CLIENTES_TELCELULAR", "TELCELULAR"},
                                         {"IX_CLIENTES_CLIENTE", "CLIENTE"},
                                         {"IX_CLIENTES_ENDERECO", "ENDERECO"}};
    return list;
}
// ddl run only when a row of the system table (given with its name column) names name
// (exists) or none does: upgrade steps that find their work done skip it.
QString onlyIf(bool exists, const QString &systemTableAndColumn, const QString &name,
               const QString &ddl) {
    return QStringLiteral("EXECUTE BLOCK AS BEGIN IF (%1EXISTS(SELECT 1 FROM %2 = '%3')) THEN "
                          "EXECUTE STATEMENT '%4'; END")
        .arg(exists ? QString() : QStringLiteral("NOT "), systemTableAndColumn, name, ddl);
}
// What was done with customers' personal data: exports, reports, anonymisations, imports.
QStringList privacyTable() {
    const QString relation = QStringLiteral("RDB$RELATIONS WHERE RDB$RELATION_NAME");
    return {onlyIf(false, relation, QStringLiteral("PRIVACIDADE"),
                   QStringLiteral("CREATE TABLE Privacidade (DATA DATE NOT NULL, HORA TIME NOT "
                                  "NULL, CODUSER VARCHAR(4), ACAO VARCHAR(30) NOT NULL, "
                                  "CODCLIENTE INTEGER, DETALHE VARCHAR(255))")),
            onlyIf(false, QStringLiteral("RDB$INDICES WHERE RDB$INDEX_NAME"),
                   QStringLiteral("IX_PRIVACIDADE_DATA"),
                   QStringLiteral("CREATE INDEX IX_PRIVACIDADE_DATA ON Privacidade (DATA, HORA)"))};
}
// Shops that share one database over a wide-area link: each new purchase, points and
// redemption row carries the branch of the workstation that wrote it (rows older than
// this stay empty), the branches the workstations announced give the reports' choice its
// names, and the quick entry's purchase is one procedure.
QStringList version6() {
    QStringList ddl{onlyIf(false, QStringLiteral("RDB$RELATIONS WHERE RDB$RELATION_NAME"),
                           QStringLiteral("LOJAS"),
                           QStringLiteral("CREATE TABLE Lojas (CODLOJA VARCHAR(10) NOT NULL, "
                                          "NOME VARCHAR(60), CONSTRAINT PK_LOJAS PRIMARY KEY "
                                          "(CODLOJA))"))};
    for (const char *table :
         {"Vendas", "VendasProd", "DebCred", "ResgatePontos", "ResgateProdutos"})
        ddl << onlyIf(
            false,
            QStringLiteral("RDB$RELATION_FIELDS WHERE RDB$FIELD_NAME = 'CODLOJA' AND "
                           "RDB$RELATION_NAME"),
            QString::fromLatin1(table).toUpper(),
            QStringLiteral("ALTER TABLE %1 ADD CODLOJA VARCHAR(10)").arg(QLatin1String(table)));
    // A purchase of the quick entry in one exchange with the server: the customer's
    // balances first (a missing customer writes nothing and returns no balance), then
    // the purchase with the workstation's branch; the new balance comes back.
    ddl << QStringLiteral(
        "CREATE OR ALTER PROCEDURE CONFIRMA_COMPRA (CODCLI INTEGER, DATAVENDA DATE, HORAVENDA "
        "TIME, CODFUNC VARCHAR(5), VALOR DOUBLE PRECISION, PONTOS DOUBLE PRECISION, CODLOJA "
        "VARCHAR(10)) RETURNS (SALDO DOUBLE PRECISION) AS BEGIN "
        "UPDATE Clientes SET PONTOS = COALESCE(PONTOS, 0) + :PONTOS, PONTOSACUMULADOS = "
        "COALESCE(PONTOSACUMULADOS, 0) + :PONTOS, ULTIMACOMPRA = :DATAVENDA, BLOQUEADO = 'N' "
        "WHERE CODCLIENTE = :CODCLI RETURNING PONTOS INTO :SALDO; "
        "IF (ROW_COUNT = 1) THEN INSERT INTO Vendas (NUMVENDA, CODCLI, DATAVENDA, HORAVENDA, "
        "CODFUNC, VALOR, FORMAPAGTO, PONTOS, CODLOJA) VALUES (GEN_ID(AI_VENDAS, 1), :CODCLI, "
        ":DATAVENDA, :HORAVENDA, :CODFUNC, :VALOR, NULL, :PONTOS, :CODLOJA); END");
    return ddl;
}
// The manager's credit or debit and both redemptions, each one exchange with the server
// inside the caller's transaction, as the purchase is.
QStringList version7() {
    return {
        // Both balances move by the points (taken away for a debit, which may leave them
        // negative) and the movement is recorded; a missing customer writes nothing and
        // returns no balance.
        QStringLiteral(
            "CREATE OR ALTER PROCEDURE CREDITA_DEBITA (CODCLI INTEGER, DATACD DATE, HORACD TIME, "
            "TIPO VARCHAR(1), PONTOS DOUBLE PRECISION, CODUSER VARCHAR(4), CODLOJA VARCHAR(10)) "
            "RETURNS (SALDO DOUBLE PRECISION) AS DECLARE DELTA DOUBLE PRECISION; BEGIN "
            "DELTA = IIF(:TIPO = 'D', -:PONTOS, :PONTOS); "
            "UPDATE Clientes SET PONTOS = COALESCE(PONTOS, 0) + :DELTA, PONTOSACUMULADOS = "
            "COALESCE(PONTOSACUMULADOS, 0) + :DELTA WHERE CODCLIENTE = :CODCLI RETURNING PONTOS "
            "INTO :SALDO; "
            "IF (ROW_COUNT = 1) THEN INSERT INTO DebCred (CODCLIENTE, DATACD, HORACD, TIPO, "
            "PONTOS, CODUSER, CODLOJA) VALUES (:CODCLI, :DATACD, :HORACD, :TIPO, :PONTOS, "
            ":CODUSER, :CODLOJA); END"),
        // The balance falls only while it still pays for the quantity at the gift's own
        // points (CUSTO): otherwise RESULTADO 1 and nothing is written. RESULTADO 2: the
        // gift is gone, and the caller undoes the rest. The stock may go below zero.
        QStringLiteral(
            "CREATE OR ALTER PROCEDURE RESGATA_PONTOS (CODCLI INTEGER, DATARESGATE DATE, "
            "HORARESGATE TIME, IDBRINDE INTEGER, QTDE BIGINT, PONTOS DOUBLE PRECISION, "
            "TOTALPONTOS DOUBLE PRECISION, CUSTO DOUBLE PRECISION, CODLOJA VARCHAR(10)) RETURNS "
            "(RESULTADO SMALLINT, SALDO DOUBLE PRECISION) AS BEGIN "
            "UPDATE Clientes SET PONTOS = PONTOS - :TOTALPONTOS WHERE CODCLIENTE = :CODCLI AND "
            "%1 RETURNING PONTOS INTO :SALDO; "
            "IF (ROW_COUNT = 0) THEN BEGIN RESULTADO = 1; EXIT; END "
            "INSERT INTO ResgatePontos (CODCLIENTE, DATARESGATE, HORARESGATE, CODPRODUTO, QTDE, "
            "PONTOS, TOTALPONTOS, CODLOJA) VALUES (:CODCLI, :DATARESGATE, :HORARESGATE, "
            ":IDBRINDE, :QTDE, :PONTOS, :TOTALPONTOS, :CODLOJA); "
            "UPDATE Brindes SET ESTOQUE = COALESCE(ESTOQUE, 0) - :QTDE WHERE IDBRINDE = "
            ":IDBRINDE; "
            "RESULTADO = IIF(ROW_COUNT = 0, 2, 0); END")
            .arg(Points::sqlCovers(QStringLiteral("PONTOS"))
                     .replace(u'?', QStringLiteral(":CUSTO"))),
        // The accumulated quantity falls only while it still pays for the gifts (the row
        // goes at 0) and the redemption is recorded; RESTANTE is what is left, none when
        // it did not pay and nothing was written.
        QStringLiteral(
            "CREATE OR ALTER PROCEDURE RESGATA_PRODUTOS (CODCLI INTEGER, CODPRODUTO INTEGER, "
            "NECESSARIO INTEGER, DATARESGATE DATE, HORARESGATE TIME, IDBRINDE INTEGER, QTDE "
            "BIGINT, CODLOJA VARCHAR(10)) RETURNS (RESTANTE INTEGER) AS BEGIN "
            "UPDATE Acumulado SET QTDE = QTDE - :NECESSARIO WHERE CODCLIENTE = :CODCLI AND "
            "CODPRODUTO = :CODPRODUTO AND QTDE >= :NECESSARIO RETURNING QTDE INTO :RESTANTE; "
            "IF (ROW_COUNT = 0) THEN EXIT; "
            "IF (RESTANTE = 0) THEN DELETE FROM Acumulado WHERE CODCLIENTE = :CODCLI AND "
            "CODPRODUTO = :CODPRODUTO AND QTDE = 0; "
            "INSERT INTO ResgateProdutos (CODCLIENTE, DATARESGATE, HORARESGATE, IDBRINDE, QTDE, "
            "CODLOJA) VALUES (:CODCLI, :DATARESGATE, :HORARESGATE, :IDBRINDE, :QTDE, :CODLOJA); "
            "END")};
}
// The ranking writes a million rows into its work table after emptying it in the same
// transaction: a unique key would make each new row look up the deleted row of the same
// customer. The block that fills the table writes every customer once.
QStringList version8() {
    QStringList ddl;
    for (const char *table : {"TrabRankingTM", "TrabRankingPontos"}) {
        const QString t = QLatin1String(table), key = QStringLiteral("PK_") + t.toUpper();
        ddl << onlyIf(true, QStringLiteral("RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME"),
                      key, QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(t, key));
    }
    return ddl;
}
// A cancelled receipt's purchase stays, marked, and its points leave both balances, never
// below zero (FALTA is what could not be taken); with dated points (version 10) what was
// taken leaves them too, earliest first. SITUACAO: 0 cancelled now, 1 cancelled before,
// 2 kept for a receipt not read yet, 3 kept already.
QString cancelReceipt(bool spendDatedPoints) {
    return QStringLiteral(
               "CREATE OR ALTER PROCEDURE CANCELA_NFE (CHAVENFE VARCHAR(44), DATAEVENTO DATE, "
               "HORAEVENTO TIME) RETURNS (SITUACAO SMALLINT, CODCLI INTEGER, PONTOS DOUBLE "
               "PRECISION, FALTA DOUBLE PRECISION) AS DECLARE NUM INTEGER; DECLARE MARCA "
               "VARCHAR(1); DECLARE SALDO DOUBLE PRECISION; BEGIN SITUACAO = 0; FALTA = 0; "
               "SELECT FIRST 1 NUMVENDA, CODCLI, PONTOS, CANCELADA FROM Vendas WHERE CHAVENFE = "
               ":CHAVENFE INTO :NUM, :CODCLI, :PONTOS, :MARCA; "
               "IF (NUM IS NULL) THEN BEGIN "
               "IF (EXISTS(SELECT 1 FROM NFeCanceladas WHERE CHAVENFE = :CHAVENFE)) THEN "
               "SITUACAO = 3; ELSE BEGIN INSERT INTO NFeCanceladas (CHAVENFE, DATAEVENTO, "
               "HORAEVENTO) VALUES (:CHAVENFE, :DATAEVENTO, :HORAEVENTO); SITUACAO = 2; END "
               "EXIT; END "
               "IF (MARCA = 'T') THEN BEGIN SITUACAO = 1; EXIT; END "
               "UPDATE Vendas SET CANCELADA = 'T' WHERE NUMVENDA = :NUM; "
               "UPDATE Clientes SET PONTOS = MAXVALUE(COALESCE(PONTOS, 0) - :PONTOS, 0), "
               "PONTOSACUMULADOS = MAXVALUE(COALESCE(PONTOSACUMULADOS, 0) - :PONTOS, 0) WHERE "
               "CODCLIENTE = :CODCLI RETURNING OLD.PONTOS INTO :SALDO; "
               "FALTA = MAXVALUE(COALESCE(:PONTOS, 0) - COALESCE(:SALDO, 0), 0); ") +
           (spendDatedPoints ? QStringLiteral("IF (COALESCE(:PONTOS, 0) - FALTA > 0) THEN EXECUTE "
                                              "PROCEDURE GASTA_PONTOS(:CODCLI, COALESCE(:PONTOS, "
                                              "0) - :FALTA); END")
                             : QStringLiteral("END"));
}

// The purchase as versions 10 and 11 write it: the receipt's key (stored once; a receipt
// cancelled before is not counted, SITUACAO 2), the points' expiry date, and from version 11
// the id of a purchase kept at a workstation (stored once: SITUACAO 1 and the balance).
QString confirmPurchase(bool withOrigin) {
    return QStringLiteral(
               "CREATE OR ALTER PROCEDURE CONFIRMA_COMPRA (CODCLI INTEGER, DATAVENDA DATE, "
               "HORAVENDA TIME, CODFUNC VARCHAR(5), VALOR DOUBLE PRECISION, PONTOS DOUBLE "
               "PRECISION, CODLOJA VARCHAR(10), CHAVENFE VARCHAR(44) = NULL, VALIDADE DATE = "
               "NULL%1) RETURNS (SALDO DOUBLE PRECISION, SITUACAO SMALLINT) AS BEGIN "
               "SITUACAO = 0; %2"
               "IF (CHAVENFE IS NOT NULL) THEN BEGIN "
               "IF (EXISTS(SELECT 1 FROM Vendas WHERE CHAVENFE = :CHAVENFE)) THEN BEGIN "
               "SITUACAO = 1; EXIT; END "
               "IF (EXISTS(SELECT 1 FROM NFeCanceladas WHERE CHAVENFE = :CHAVENFE)) THEN BEGIN "
               "SITUACAO = 2; EXIT; END END "
               "UPDATE Clientes SET PONTOS = COALESCE(PONTOS, 0) + :PONTOS, PONTOSACUMULADOS = "
               "COALESCE(PONTOSACUMULADOS, 0) + :PONTOS, ULTIMACOMPRA = IIF(:CHAVENFE IS NULL "
               "OR ULTIMACOMPRA IS NULL OR ULTIMACOMPRA < :DATAVENDA, :DATAVENDA, ULTIMACOMPRA), "
               "BLOQUEADO = 'N' WHERE CODCLIENTE = :CODCLI RETURNING PONTOS INTO :SALDO; "
               "IF (ROW_COUNT = 1) THEN BEGIN INSERT INTO Vendas (NUMVENDA, CODCLI, DATAVENDA, "
               "HORAVENDA, CODFUNC, VALOR, FORMAPAGTO, PONTOS, CODLOJA, CHAVENFE, VALIDADE%3) "
               "VALUES (GEN_ID(AI_VENDAS, 1), :CODCLI, :DATAVENDA, :HORAVENDA, :CODFUNC, :VALOR, "
               "NULL, :PONTOS, :CODLOJA, :CHAVENFE, :VALIDADE%4); "
               "EXECUTE PROCEDURE GANHA_PONTOS(:CODCLI, :VALIDADE, :PONTOS); END END")
        .arg(withOrigin ? QStringLiteral(", IDORIGEM VARCHAR(36) = NULL") : QString(),
             withOrigin ? QStringLiteral("IF (IDORIGEM IS NOT NULL AND EXISTS(SELECT 1 FROM "
                                         "Vendas WHERE IDORIGEM = :IDORIGEM)) THEN BEGIN "
                                         "SITUACAO = 1; SALDO = COALESCE((SELECT PONTOS FROM "
                                         "Clientes WHERE CODCLIENTE = :CODCLI), 0); EXIT; END ")
                        : QString(),
             withOrigin ? QStringLiteral(", IDORIGEM") : QString(),
             withOrigin ? QStringLiteral(", :IDORIGEM") : QString());
}

// Purchases taken from the till's fiscal receipts: the receipt's access key on its purchase
// (stored once, whoever reads the file again), a cancellation mark, the cancellations that
// came before their receipt, each branch's CNPJ and the attendant such purchases carry.
// The quick entry's procedure takes the key as an optional last value and says whether
// the purchase was stored (0), was stored already (1) or had been cancelled (2); a receipt
// read late never moves the customer's last purchase back.
QStringList version9() {
    const QString field =
        QStringLiteral("RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = '%1' AND RDB$FIELD_NAME");
    const auto column = [&](const char *table, const char *name, const char *type) {
        const QString t = QLatin1String(table);
        return onlyIf(false, field.arg(t.toUpper()), QLatin1String(name),
                      QStringLiteral("ALTER TABLE %1 ADD %2 %3")
                          .arg(t, QLatin1String(name), QLatin1String(type)));
    };
    return {column("Vendas", "CHAVENFE", "VARCHAR(44)"),
            column("Vendas", "CANCELADA", "VARCHAR(1)"),
            column("Lojas", "CNPJ", "VARCHAR(18)"),
            column("Config", "ATENDENTENFE", "VARCHAR(5)"),
            onlyIf(false, QStringLiteral("RDB$INDICES WHERE RDB$INDEX_NAME"),
                   QStringLiteral("UQ_VENDAS_CHAVENFE"),
                   QStringLiteral("CREATE UNIQUE INDEX UQ_VENDAS_CHAVENFE ON Vendas (CHAVENFE)")),
            onlyIf(false, QStringLiteral("RDB$RELATIONS WHERE RDB$RELATION_NAME"),
                   QStringLiteral("NFECANCELADAS"),
                   QStringLiteral("CREATE TABLE NFeCanceladas (CHAVENFE VARCHAR(44) NOT NULL, "
                                  "DATAEVENTO DATE, HORAEVENTO TIME, CONSTRAINT "
                                  "PK_NFECANCELADAS PRIMARY KEY (CHAVENFE))")),
            QStringLiteral(
                "CREATE OR ALTER PROCEDURE CONFIRMA_COMPRA (CODCLI INTEGER, DATAVENDA DATE, "
                "HORAVENDA TIME, CODFUNC VARCHAR(5), VALOR DOUBLE PRECISION, PONTOS DOUBLE "
                "PRECISION, CODLOJA VARCHAR(10), CHAVENFE VARCHAR(44) = NULL) RETURNS (SALDO "
                "DOUBLE PRECISION, SITUACAO SMALLINT) AS BEGIN SITUACAO = 0; "
                "IF (CHAVENFE IS NOT NULL) THEN BEGIN "
                "IF (EXISTS(SELECT 1 FROM Vendas WHERE CHAVENFE = :CHAVENFE)) THEN BEGIN "
                "SITUACAO = 1; EXIT; END "
                "IF (EXISTS(SELECT 1 FROM NFeCanceladas WHERE CHAVENFE = :CHAVENFE)) THEN BEGIN "
                "SITUACAO = 2; EXIT; END END "
                "UPDATE Clientes SET PONTOS = COALESCE(PONTOS, 0) + :PONTOS, PONTOSACUMULADOS = "
                "COALESCE(PONTOSACUMULADOS, 0) + :PONTOS, ULTIMACOMPRA = IIF(:CHAVENFE IS NULL "
                "OR ULTIMACOMPRA IS NULL OR ULTIMACOMPRA < :DATAVENDA, :DATAVENDA, ULTIMACOMPRA), "
                "BLOQUEADO = 'N' WHERE CODCLIENTE = :CODCLI RETURNING PONTOS INTO :SALDO; "
                "IF (ROW_COUNT = 1) THEN INSERT INTO Vendas (NUMVENDA, CODCLI, DATAVENDA, "
                "HORAVENDA, CODFUNC, VALOR, FORMAPAGTO, PONTOS, CODLOJA, CHAVENFE) VALUES "
                "(GEN_ID(AI_VENDAS, 1), :CODCLI, :DATAVENDA, :HORAVENDA, :CODFUNC, :VALOR, NULL, "
                ":PONTOS, :CODLOJA, :CHAVENFE); END"),
            cancelReceipt(false)};
}

// Points that expire: the validity in force when a purchase or credit earns is fixed on
// its row; what is still alive of each expiry date lives in PontosValidade, one row per
// customer and date, spent earliest date first (points without a date are never there
// and go last). Every change of it follows the update of the customer's row in the same
// transaction, so that the customer's row lock orders them.
QStringList version10() {
    const QString field = QStringLiteral(
        "RDB$RELATION_FIELDS WHERE RDB$FIELD_NAME = 'VALIDADE' AND RDB$RELATION_NAME");
    QStringList ddl;
    for (const auto &[table, type] : {std::pair{"Config", "SMALLINT"}, std::pair{"Vendas", "DATE"},
                                      std::pair{"DebCred", "DATE"}})
        ddl << onlyIf(false, field, QString::fromLatin1(table).toUpper(),
                      QStringLiteral("ALTER TABLE %1 ADD VALIDADE %2")
                          .arg(QLatin1String(table), QLatin1String(type)));
    ddl << onlyIf(false, QStringLiteral("RDB$RELATIONS WHERE RDB$RELATION_NAME"),
                  QStringLiteral("PONTOSVALIDADE"),
                  QStringLiteral("CREATE TABLE PontosValidade (CODCLIENTE INTEGER NOT NULL, "
                                 "VALIDADE DATE NOT NULL, RESTANTE DOUBLE PRECISION NOT NULL, "
                                 "CONSTRAINT PK_PONTOSVALIDADE PRIMARY KEY (CODCLIENTE, "
                                 "VALIDADE))"))
        << onlyIf(false, QStringLiteral("RDB$INDICES WHERE RDB$INDEX_NAME"),
                  QStringLiteral("IX_PONTOSVALIDADE_DATA"),
                  QStringLiteral("CREATE INDEX IX_PONTOSVALIDADE_DATA ON PontosValidade "
                                 "(VALIDADE)"));
    // Points earned with a date join the customer's points of that date; a negative
    // amount spends instead.
    ddl << QStringLiteral(
               "CREATE OR ALTER PROCEDURE GASTA_PONTOS (CODCLI INTEGER, PONTOS DOUBLE PRECISION) "
               "AS "
               "DECLARE V DATE; DECLARE R DOUBLE PRECISION; DECLARE RESTO DOUBLE PRECISION; BEGIN "
               "RESTO = :PONTOS; "
               "FOR SELECT VALIDADE, RESTANTE FROM PontosValidade WHERE CODCLIENTE = :CODCLI ORDER "
               "BY "
               "VALIDADE INTO :V, :R DO BEGIN "
               "IF (RESTO <= 0.000001) THEN LEAVE; "
               "IF (R <= RESTO + 0.000001) THEN BEGIN DELETE FROM PontosValidade WHERE CODCLIENTE "
               "= "
               ":CODCLI AND VALIDADE = :V; RESTO = RESTO - R; END "
               "ELSE BEGIN UPDATE PontosValidade SET RESTANTE = RESTANTE - :RESTO WHERE CODCLIENTE "
               "= "
               ":CODCLI AND VALIDADE = :V; RESTO = 0; END END END")
        << QStringLiteral(
               "CREATE OR ALTER PROCEDURE GANHA_PONTOS (CODCLI INTEGER, VALIDADE DATE, PONTOS "
               "DOUBLE PRECISION) AS BEGIN "
               "IF (PONTOS < 0) THEN EXECUTE PROCEDURE GASTA_PONTOS(:CODCLI, -:PONTOS); "
               "IF (VALIDADE IS NULL OR PONTOS <= 0) THEN EXIT; "
               "UPDATE PontosValidade SET RESTANTE = RESTANTE + :PONTOS WHERE CODCLIENTE = "
               ":CODCLI AND VALIDADE = :VALIDADE; "
               "IF (ROW_COUNT = 0) THEN INSERT INTO PontosValidade (CODCLIENTE, VALIDADE, "
               "RESTANTE) VALUES (:CODCLI, :VALIDADE, :PONTOS); END");
    // The purchase (with the receipt's key, as version 9 has it), the credit or debit and
    // the redemption as before, with the points' expiry date written and the customer's
    // dated points earned or spent; a cancelled receipt's points leave the dated points too.
    ddl << confirmPurchase(false) << cancelReceipt(true)
        << QStringLiteral(
               "CREATE OR ALTER PROCEDURE CREDITA_DEBITA (CODCLI INTEGER, DATACD DATE, HORACD "
               "TIME, TIPO VARCHAR(1), PONTOS DOUBLE PRECISION, CODUSER VARCHAR(4), CODLOJA "
               "VARCHAR(10), VALIDADE DATE = NULL) RETURNS (SALDO DOUBLE PRECISION) AS DECLARE "
               "DELTA DOUBLE PRECISION; BEGIN "
               "DELTA = IIF(:TIPO = 'D', -:PONTOS, :PONTOS); "
               "UPDATE Clientes SET PONTOS = COALESCE(PONTOS, 0) + :DELTA, PONTOSACUMULADOS = "
               "COALESCE(PONTOSACUMULADOS, 0) + :DELTA WHERE CODCLIENTE = :CODCLI RETURNING "
               "PONTOS INTO :SALDO; "
               "IF (ROW_COUNT = 1) THEN BEGIN INSERT INTO DebCred (CODCLIENTE, DATACD, HORACD, "
               "TIPO, PONTOS, CODUSER, CODLOJA, VALIDADE) VALUES (:CODCLI, :DATACD, :HORACD, "
               ":TIPO, :PONTOS, :CODUSER, :CODLOJA, IIF(:TIPO = 'D', NULL, :VALIDADE)); "
               "EXECUTE PROCEDURE GANHA_PONTOS(:CODCLI, IIF(:TIPO = 'D', NULL, :VALIDADE), "
               ":DELTA); END END")
        << QStringLiteral(
               "CREATE OR ALTER PROCEDURE RESGATA_PONTOS (CODCLI INTEGER, DATARESGATE DATE, "
               "HORARESGATE TIME, IDBRINDE INTEGER, QTDE BIGINT, PONTOS DOUBLE PRECISION, "
               "TOTALPONTOS DOUBLE PRECISION, CUSTO DOUBLE PRECISION, CODLOJA VARCHAR(10)) "
               "RETURNS (RESULTADO SMALLINT, SALDO DOUBLE PRECISION) AS BEGIN "
               "UPDATE Clientes SET PONTOS = PONTOS - :TOTALPONTOS WHERE CODCLIENTE = :CODCLI "
               "AND %1 RETURNING PONTOS INTO :SALDO; "
               "IF (ROW_COUNT = 0) THEN BEGIN RESULTADO = 1; EXIT; END "
               "INSERT INTO ResgatePontos (CODCLIENTE, DATARESGATE, HORARESGATE, CODPRODUTO, "
               "QTDE, PONTOS, TOTALPONTOS, CODLOJA) VALUES (:CODCLI, :DATARESGATE, "
               ":HORARESGATE, :IDBRINDE, :QTDE, :PONTOS, :TOTALPONTOS, :CODLOJA); "
               "EXECUTE PROCEDURE GASTA_PONTOS(:CODCLI, :TOTALPONTOS); "
               "UPDATE Brindes SET ESTOQUE = COALESCE(ESTOQUE, 0) - :QTDE WHERE IDBRINDE = "
               ":IDBRINDE; "
               "RESULTADO = IIF(ROW_COUNT = 0, 2, 0); END")
               .arg(Points::sqlCovers(QStringLiteral("PONTOS"))
                        .replace(u'?', QStringLiteral(":CUSTO")));
    // The expiry of every customer's points dated before DATA, read from the run's
    // snapshot: the balance falls in one update of the customer's row (first, as in every
    // writer), so that a run or any write of another workstation committed since then is a
    // conflict (the run starts again and finds nothing left); passed dates another run
    // already took give the points back. Never more than a positive balance. SIMULAR 1
    // counts without writing. The customer's dates are found by the key, not by the date.
    ddl << QStringLiteral(
        "CREATE OR ALTER PROCEDURE VENCE_PONTOS (DATA DATE, HORA TIME, CODLOJA VARCHAR(10), "
        "SIMULAR SMALLINT) RETURNS (CLIENTES INTEGER, TOTAL DOUBLE PRECISION) AS "
        "DECLARE C INTEGER; DECLARE P DOUBLE PRECISION; DECLARE V DOUBLE PRECISION; BEGIN "
        "CLIENTES = 0; TOTAL = 0; "
        "FOR SELECT CODCLIENTE, SUM(RESTANTE) FROM PontosValidade WHERE VALIDADE < :DATA GROUP "
        "BY CODCLIENTE INTO :C, :P DO BEGIN "
        "V = 0; "
        "IF (SIMULAR = 0) THEN BEGIN "
        "UPDATE Clientes SET PONTOS = PONTOS - MINVALUE(:P, MAXVALUE(COALESCE(PONTOS, 0), 0)) "
        "WHERE CODCLIENTE = :C RETURNING OLD.PONTOS - NEW.PONTOS INTO :V; "
        "DELETE FROM PontosValidade WHERE CODCLIENTE = :C AND VALIDADE < :DATA PLAN "
        "(PONTOSVALIDADE INDEX (PK_PONTOSVALIDADE)); "
        "IF (ROW_COUNT = 0 AND V > 0) THEN BEGIN UPDATE Clientes SET PONTOS = PONTOS + :V "
        "WHERE CODCLIENTE = :C; V = 0; END "
        "IF (V > 0) THEN INSERT INTO DebCred (CODCLIENTE, DATACD, HORACD, TIPO, PONTOS, "
        "CODUSER, CODLOJA) VALUES (:C, :DATA, :HORA, 'V', :V, NULL, :CODLOJA); END "
        "ELSE SELECT MINVALUE(:P, MAXVALUE(COALESCE(PONTOS, 0), 0)) FROM Clientes WHERE "
        "CODCLIENTE = :C INTO :V; V = COALESCE(V, 0); "
        "IF (V > 0) THEN BEGIN CLIENTES = CLIENTES + 1; TOTAL = TOTAL + V; END END END");
    return ddl;
}

// A purchase kept at a workstation while the server was away carries the id made there:
// the server stores each id once, however often an answer lost on the way makes the
// workstation send it again. The purchase procedure takes the id as its last input (none
// for a purchase made live); one already stored writes nothing and returns the balance.
QStringList version11() {
    return {onlyIf(false,
                   QStringLiteral("RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'VENDAS' AND "
                                  "RDB$FIELD_NAME"),
                   QStringLiteral("IDORIGEM"),
                   QStringLiteral("ALTER TABLE Vendas ADD IDORIGEM VARCHAR(36)")),
            onlyIf(false, QStringLiteral("RDB$INDICES WHERE RDB$INDEX_NAME"),
                   QStringLiteral("UQ_VENDAS_IDORIGEM"),
                   QStringLiteral("CREATE UNIQUE INDEX UQ_VENDAS_IDORIGEM ON Vendas (IDORIGEM)")),
            confirmPurchase(true)};
}
QString versionRow() {
    return QStringLiteral("INSERT INTO Lumivar (CHAVE, VALOR) VALUES ('VERSAO', '%1')")
        .arg(Version);
}
} // namespace

// The work tables as one private copy per connection: what a workstation calculates is
// its own until it prints (Tab006a, Tab006b and Aniversariantes stay for stored files
// that read them).
QStringList perConnectionWorkTables() {
    return {workTable("TrabAniversariantes", AniversariantesColumns, true),
            workTable("TrabRankingTM", Tab006aColumns, true),
            "CREATE INDEX IX_TRABRANKINGTM_POSICAO ON TrabRankingTM (POSICAO)",
            workTable("TrabRankingPontos", Tab006bColumns, true),
            "CREATE INDEX IX_TRABRANKINGPONTOS_POSICAO ON TrabRankingPontos (POSICAO)"};
}

// The customer search reads a few rows at a time in the order of one column: each
// such column has an index on (column, CODCLIENTE) in both directions, so that the rows
// before and after any customer are found without walking a run of equal values (most
// additional cards and work telephones are empty). They replace the one-column indexes
// of version 3, which the leading column of the new ones serves as well. The same
// version adds the indexes the sales windows page through.
QStringList customerSearchIndexes() {
    // Each step is skipped when already done, so that a database of any earlier
    // version (whichever indexes it has) comes out the same.
    const auto unless = [](bool exists, const QString &index, const QString &ddl) {
        return onlyIf(exists, QStringLiteral("RDB$INDICES WHERE RDB$INDEX_NAME"), index, ddl);
    };
    QStringList ddl{unless(false, QStringLiteral("IX_CLIENTES_CODCLIENTE_D"),
                           QStringLiteral("CREATE DESCENDING INDEX IX_CLIENTES_CODCLIENTE_D ON "
                                          "Clientes (CODCLIENTE)"))};
    for (const SearchIndex &i : searchIndexes()) {
        const QString name = QLatin1String(i.name), column = QLatin1String(i.column);
        ddl << unless(true, name, QStringLiteral("DROP INDEX ") + name)
            << unless(false, name + QStringLiteral("_A"),
                      QStringLiteral("CREATE INDEX %1_A ON Clientes (%2, CODCLIENTE)")
                          .arg(name, column))
            << unless(false, name + QStringLiteral("_D"),
                      QStringLiteral("CREATE DESCENDING INDEX %1_D ON Clientes (%2, CODCLIENTE)")
                          .arg(name, column));
    }
    // The sales windows read a period's purchases newest first, a page at a time.
    for (const char *table : {"Vendas", "VendasProd"}) {
        const QString t = QLatin1String(table);
        const QString name = QStringLiteral("IX_%1_RECENTES").arg(t.toUpper());
        ddl << unless(false, name,
                      QStringLiteral("CREATE DESCENDING INDEX %1 ON %2 (DATAVENDA, HORAVENDA, "
                                     "NUMVENDA)")
                          .arg(name, t));
    }
    return ddl;
}

QStringList upgradeFrom1() {
    return QStringList{QString::fromLatin1(lumivarTable()), versionRow()} +
           perConnectionWorkTables() + customerSearchIndexes() + privacyTable() + version6() +
           version7() + version8() + version9() + version10() + version11();
}

QStringList upgradeFrom2() {
    return perConnectionWorkTables() + upgradeFrom3();
}

QStringList upgradeFrom3() {
    return customerSearchIndexes() + upgradeFrom4();
}

QStringList upgradeFrom4() {
    return privacyTable() + upgradeFrom5();
}

QStringList upgradeFrom5() {
    return version6() + upgradeFrom6();
}

QStringList upgradeFrom6() {
    return version7() + upgradeFrom7();
}

QStringList upgradeFrom7() {
    return version8() + upgradeFrom8();
}

QStringList upgradeFrom8() {
    return version9() + upgradeFrom9();
}

QStringList upgradeFrom9() {
    return version10() + upgradeFrom10();
}

QStringList upgradeFrom10() {
    return version11();
}

QStringList mainDdl() {
    const QStringList ddl = {
        // Customers
        "CREATE TABLE Clientes ("
        " CODCLIENTE INTEGER NOT NULL,"
        " CLIENTE VARCHAR(50), SEXO VARCHAR(1), CODESTCIVIL VARCHAR(1),"
        " ENDERECO VARCHAR(50), NUMERO VARCHAR(10), COMPLEMENTO VARCHAR(20),"
        " REFERENCIA VARCHAR(50), BAIRRO VARCHAR(30), CIDADE VARCHAR(30), UF VARCHAR(2),"
        " CEP VARCHAR(9), TELRES VARCHAR(13), TELCOM VARCHAR(13), TELCELULAR VARCHAR(13),"
        " CPF VARCHAR(15), IDENTIDADE VARCHAR(20), NASCIMENTO VARCHAR(10),"
        " DATACADASTRO DATE, ULTIMACOMPRA DATE, INFORMACOESADICIONAIS BLOB SUB_TYPE TEXT,"
        " BLOQUEADO VARCHAR(1), PONTOS DOUBLE PRECISION, PONTOSACUMULADOS DOUBLE PRECISION,"
        " CARTAOADICIONAL VARCHAR(16), EMAIL VARCHAR(60), RECEBEREMAIL VARCHAR(1),"
        " CODTIME SMALLINT, CODPROFISSAO SMALLINT, CODFAIXA SMALLINT,"
        " CONSTRAINT PK_CLIENTES PRIMARY KEY (CODCLIENTE))",
        "CREATE INDEX IX_CLIENTES_DATACADASTRO ON Clientes (DATACADASTRO)",
        "CREATE INDEX IX_CLIENTES_ULTIMACOMPRA ON Clientes (ULTIMACOMPRA)",

        // Purchases and points
        "CREATE TABLE Vendas ("
        " NUMVENDA INTEGER NOT NULL, CODCLI INTEGER, DATAVENDA DATE, HORAVENDA TIME,"
        " CODFUNC VARCHAR(5), VALOR DOUBLE PRECISION, FORMAPAGTO VARCHAR(1),"
        " PONTOS DOUBLE PRECISION, CONSTRAINT PK_VENDAS PRIMARY KEY (NUMVENDA))",
        "CREATE INDEX IX_VENDAS_CLI_DATA ON Vendas (CODCLI, DATAVENDA)",
        "CREATE INDEX IX_VENDAS_DATA ON Vendas (DATAVENDA)",
        "CREATE TABLE VendasProd ("
        " NUMVENDA INTEGER NOT NULL, CODCLI INTEGER, DATAVENDA DATE, HORAVENDA TIME,"
        " CODFUNC VARCHAR(5), CODPRODUTO INTEGER, QTDE SMALLINT, OBS VARCHAR(100),"
        " RESGATE VARCHAR(1), CONSTRAINT PK_VENDASPROD PRIMARY KEY (NUMVENDA))",
        "CREATE INDEX IX_VENDASPROD_CLI_DATA ON VendasProd (CODCLI, DATAVENDA)",
        "CREATE INDEX IX_VENDASPROD_DATA ON VendasProd (DATAVENDA)",
        "CREATE INDEX IX_VENDASPROD_PRODUTO ON VendasProd (CODPRODUTO)",
        "CREATE TABLE Acumulado ("
        " CODCLIENTE INTEGER NOT NULL, CODPRODUTO INTEGER NOT NULL, QTDE SMALLINT,"
        " CONSTRAINT PK_ACUMULADO PRIMARY KEY (CODCLIENTE, CODPRODUTO))",
        "CREATE TABLE DebCred ("
        " CODCLIENTE INTEGER NOT NULL, DATACD DATE NOT NULL, HORACD TIME NOT NULL,"
        " TIPO VARCHAR(1), PONTOS DOUBLE PRECISION, CODUSER VARCHAR(4))",
        "CREATE INDEX IX_DEBCRED_DATA ON DebCred (DATACD)",
        "CREATE INDEX IX_DEBCRED_CLIENTE ON DebCred (CODCLIENTE)",

        // Redemption
        "CREATE TABLE Brindes ("
        " IDBRINDE INTEGER NOT NULL, DESCRICAO VARCHAR(30), TIPORESGATE VARCHAR(1),"
        " PONTOS DOUBLE PRECISION, QTDE SMALLINT, CODPRODUTO INTEGER, ESTOQUE INTEGER,"
        " INATIVO VARCHAR(1), OBS BLOB SUB_TYPE TEXT,"
        " CONSTRAINT PK_BRINDES PRIMARY KEY (IDBRINDE))",
        "CREATE INDEX IX_BRINDES_DESCRICAO ON Brindes (DESCRICAO)",
        "CREATE INDEX IX_BRINDES_PRODUTO ON Brindes (CODPRODUTO)",
        "CREATE TABLE ResgatePontos ("
        " CODCLIENTE INTEGER NOT NULL, DATARESGATE DATE NOT NULL, HORARESGATE TIME NOT NULL,"
        " CODPRODUTO INTEGER, QTDE INTEGER, PONTOS DOUBLE PRECISION,"
        " TOTALPONTOS DOUBLE PRECISION)",
        "CREATE INDEX IX_RESGPONTOS_CLI_DATA ON ResgatePontos (CODCLIENTE, DATARESGATE)",
        "CREATE INDEX IX_RESGPONTOS_DATA ON ResgatePontos (DATARESGATE)",
        "CREATE TABLE ResgateProdutos ("
        " CODCLIENTE INTEGER NOT NULL, DATARESGATE DATE NOT NULL, HORARESGATE TIME NOT NULL,"
        " IDBRINDE INTEGER, QTDEBRINDE INTEGER, QTDE INTEGER, TOTALQTDE INTEGER)",
        "CREATE INDEX IX_RESGPROD_CLI_DATA ON ResgateProdutos (CODCLIENTE, DATARESGATE)",
        "CREATE INDEX IX_RESGPROD_DATA ON ResgateProdutos (DATARESGATE)",

        // Catalogues
        "CREATE TABLE Produtos ("
        " CODPRODUTO INTEGER NOT NULL, CODINTERNO VARCHAR(6), DESCRICAO VARCHAR(60),"
        " INATIVO VARCHAR(1), CONSTRAINT PK_PRODUTOS PRIMARY KEY (CODPRODUTO))",
        "CREATE INDEX IX_PRODUTOS_DESCRICAO ON Produtos (DESCRICAO)",
        "CREATE TABLE Funcionarios ("
        " CODFUNC VARCHAR(5) NOT NULL, FUNCIONARIO VARCHAR(35),"
        " CONSTRAINT PK_FUNCIONARIOS PRIMARY KEY (CODFUNC))",
        "CREATE TABLE FormasPagto ("
        " CODFORMA VARCHAR(1) NOT NULL, FORMAPAGTO VARCHAR(30),"
        " CONSTRAINT PK_FORMASPAGTO PRIMARY KEY (CODFORMA))",
        "CREATE TABLE Times ("
        " CODTIME INTEGER NOT NULL, NOMETIME VARCHAR(30),"
        " CONSTRAINT PK_TIMES PRIMARY KEY (CODTIME))",
        "CREATE TABLE Profissoes ("
        " CODPROFISSAO INTEGER NOT NULL, PROFISSAO VARCHAR(50),"
        " CONSTRAINT PK_PROFISSOES PRIMARY KEY (CODPROFISSAO))",
        "CREATE TABLE Faixas ("
        " CODFAIXA INTEGER NOT NULL, FAIXA VARCHAR(50), MINIMO DOUBLE PRECISION,"
        " MAXIMO DOUBLE PRECISION, CONSTRAINT PK_FAIXAS PRIMARY KEY (CODFAIXA))",
        "CREATE TABLE EstadoCivil ("
        " CODESTCIVIL VARCHAR(1) NOT NULL, ESTADOCIVIL VARCHAR(30),"
        " CONSTRAINT PK_ESTADOCIVIL PRIMARY KEY (CODESTCIVIL))",
        "CREATE TABLE Sexo ("
        " CODSEXO VARCHAR(1) NOT NULL, SEXO VARCHAR(20),"
        " CONSTRAINT PK_SEXO PRIMARY KEY (CODSEXO))",

        // Users and rights
        "CREATE TABLE Users ("
        " CODUSER VARCHAR(4) NOT NULL, NOMEUSER VARCHAR(30), SENHA VARCHAR(128),"
        " CONSTRAINT PK_USERS PRIMARY KEY (CODUSER))",
        "CREATE TABLE Opcoes ("
        " OPCAO VARCHAR(3) NOT NULL, DESCRICAO VARCHAR(50), TAG VARCHAR(6),"
        " CONSTRAINT PK_OPCOES PRIMARY KEY (OPCAO),"
        " CONSTRAINT UQ_OPCOES_DESCRICAO UNIQUE (DESCRICAO),"
        " CONSTRAINT UQ_OPCOES_TAG UNIQUE (TAG))",
        "CREATE TABLE Acessos ("
        " CODUSER VARCHAR(4) NOT NULL, OPCAO VARCHAR(3) NOT NULL, ATIVA VARCHAR(1),"
        " CONSTRAINT PK_ACESSOS PRIMARY KEY (CODUSER, OPCAO))",

        // Settings
        "CREATE TABLE Config ("
        " PONTOS DOUBLE PRECISION, OBS BLOB SUB_TYPE TEXT, PEDIRSENHA VARCHAR(1),"
        " SENHAPAGTO VARCHAR(128), DDD VARCHAR(2), CIDADE VARCHAR(30), UF VARCHAR(2),"
        " MESESINATIVOS SMALLINT, TM1 DOUBLE PRECISION, TM2 DOUBLE PRECISION,"
        " TM3 DOUBLE PRECISION, TM4 DOUBLE PRECISION, TM5 DOUBLE PRECISION,"
        " TM6 DOUBLE PRECISION, EMPRESA VARCHAR(60), ENDERECO VARCHAR(60),"
        " BAIRRO VARCHAR(30), CIDADEEMPRESA VARCHAR(30), UFEMPRESA VARCHAR(2),"
        " TELEMPRESA VARCHAR(30), OUTROSEMPRESA VARCHAR(60), PATH VARCHAR(60),"
        " FILIPETA VARCHAR(1), TIPOIMPRESSORA VARCHAR(1), LINHASAPOS SMALLINT,"
        " MSGPUB VARCHAR(60), CNPJ VARCHAR(18))",

        // Work tables
        workTable("Aniversariantes", AniversariantesColumns),
        workTable("Tab006a", Tab006aColumns),
        "CREATE INDEX IX_TAB006A_POSICAO ON Tab006a (POSICAO)",
        workTable("Tab006b", Tab006bColumns),
        "CREATE INDEX IX_TAB006B_POSICAO ON Tab006b (POSICAO)",
        "CREATE TABLE Temp001 ("
        " IDBRINDE INTEGER NOT NULL, CODPRODUTO INTEGER NOT NULL, QTDE SMALLINT,"
        " BRINDE VARCHAR(30), PRODUTO VARCHAR(60),"
        " CONSTRAINT PK_TEMP001 PRIMARY KEY (IDBRINDE, CODPRODUTO))",

        // Generators
        lumivarTable(),
        "CREATE GENERATOR AI_CLIENTES",
        "CREATE GENERATOR AI_VENDAS",
        "CREATE GENERATOR AI_VENDASPROD",
        "CREATE GENERATOR AI_BRINDES",
        "CREATE GENERATOR AI_PRODUTOS",
        "CREATE GENERATOR AI_TIMES",
        "CREATE GENERATOR AI_PROFISSAO",
        "CREATE GENERATOR AI_FAIXAS",
    };
    return ddl + perConnectionWorkTables() + customerSearchIndexes() + privacyTable() + version6() +
           version7() + version8() + version9() + version10() + version11();
}

const QList<MenuOption> &menuOptions() {
    static const QList<MenuOption> options = {
        {"001", "Cadastros", 10},
        {"002", "Cadastros - Atendentes", 1000},
        {"003", "Cadastros - Brindes", 1001},
        {"004", "Cadastros - Clientes", 1002},
        {"005", "Cadastros - Faixas Salariais", 1003},
        {"006", "Cadastros - Produtos / Serviços", 1004},
        {"007", "Cadastros - Profissões", 1005},
        {"008", "Cadastros - Times de Futebol", 1006},
        {"009", "Cadastros - Usuários", 1007},
        {"010", "Ferramentas", 20},
        {"011", "Ferramentas - Calendário", 2000},
        {"012", "Ferramentas - Calculadora", 2001},
        {"013", "Ferramentas - Configurações Regionais", 2002},
        {"014", "Ferramentas - Manual de Operação", 2003},
        {"015", "Ferramentas - Sobre o Programa", 2005},
        {"016", "Gerência", 30},
        {"017", "Gerência - Atualiza Status dos Clientes", 3000},
        {"018", "Gerência - Cancelar Pontos", 3001},
        {"019", "Gerência - Configurações de impressão", 3002},
        {"020", "Gerência - Configurações do Sistema", 3003},
        {"021", "Gerência - Creditar / Debitar Pontos", 3004},
        {"022", "Gerência - Exportar E-mail´s", 3005},
        {"023", "Gerência - Relatórios", 3006},
        {"024", "Relatórios - Aniversariantes", 300600},
        {"025", "Relatórios - Brindes Resgatados", 300601},
        {"026", "Relatórios - Clientes Novos", 300602},
        {"027", "Relatórios - Clientes Inativos", 300603},
        {"028", "Relatórios - Pontos Creditados / Debitados", 300604},
        {"029", "Relatórios - Ranking de Clientes", 300605},
        {"030", "Relatórios - Vendas", 300606},
        {"031", "Sair", 40},
        {"032", "Gerência - Painel do programa", 3007},
        {"033", "Clientes - Dados do cliente", 100200},
        {"034", "Clientes - Anonimizar cliente", 100201},
        {"035", "Relatórios - Registro de privacidade", 300607},
        {"036", "Gerência - Importar notas fiscais", 3008},
        {"037", "Relatórios - Pontos a vencer", 300608},
        {"038", "Gerência - Compras pendentes", 3009},
    };
    return options;
}

QStringList mainSeed() {
    QStringList s;
    for (const MenuOption &o : menuOptions())
        s << QStringLiteral("INSERT INTO Opcoes (OPCAO, DESCRICAO, TAG) VALUES ('%1', '%2', '%3')")
                 .arg(QString::fromLatin1(o.opcao), QString::fromUtf8(o.descricao))
                 .arg(o.tag);
    s << versionRow();
    s << "INSERT INTO Sexo (CODSEXO, SEXO) VALUES ('M', 'Masculino')"
      << "INSERT INTO Sexo (CODSEXO, SEXO) VALUES ('F', 'Feminino')"
      << "INSERT INTO EstadoCivil (CODESTCIVIL, ESTADOCIVIL) VALUES ('S', 'Solteiro(a)')"
      << "INSERT INTO EstadoCivil (CODESTCIVIL, ESTADOCIVIL) VALUES ('C', 'Casado(a)')"
      << "INSERT INTO EstadoCivil (CODESTCIVIL, ESTADOCIVIL) VALUES ('D', 'Divorciado(a)')"
      << "INSERT INTO EstadoCivil (CODESTCIVIL, ESTADOCIVIL) VALUES ('V', 'Viúvo(a)')"
      << "INSERT INTO EstadoCivil (CODESTCIVIL, ESTADOCIVIL) VALUES ('U', 'União estável')"
      << "INSERT INTO FormasPagto (CODFORMA, FORMAPAGTO) VALUES ('1', 'Dinheiro')"
      << "INSERT INTO FormasPagto (CODFORMA, FORMAPAGTO) VALUES ('2', 'Cheque')"
      << "INSERT INTO FormasPagto (CODFORMA, FORMAPAGTO) VALUES ('3', 'Cartão de crédito')"
      << "INSERT INTO FormasPagto (CODFORMA, FORMAPAGTO) VALUES ('4', 'Cartão de débito')"
      << "INSERT INTO FormasPagto (CODFORMA, FORMAPAGTO) VALUES ('5', 'PIX')"
      << "INSERT INTO FormasPagto (CODFORMA, FORMAPAGTO) VALUES ('6', 'Vale / crediário')"
      << "INSERT INTO Config (PONTOS, PEDIRSENHA, MESESINATIVOS, TM1, TM2, TM3, TM4, TM5, TM6,"
         " EMPRESA, FILIPETA, TIPOIMPRESSORA, LINHASAPOS, MSGPUB)"
         " VALUES (1.0, 'F', 6, 50, 50, 150, 150, 500, 500, 'MINHA LOJA', 'N', 'J', 0,"
         " 'OBRIGADO PELA PREFERENCIA!')";
    return s;
}

QStringList pendingDdl() {
    // One row per purchase, in the order taken (SEQ); RECUSA holds why the server refused
    // it (a card it does not know), and such a purchase waits for a user's decision.
    return {"CREATE TABLE Pendentes ("
            " ID VARCHAR(36) NOT NULL, SEQ BIGINT NOT NULL, CODCLIENTE INTEGER NOT NULL,"
            " VALOR DOUBLE PRECISION NOT NULL, PONTOS DOUBLE PRECISION NOT NULL,"
            " CODFUNC VARCHAR(5), DATAVENDA DATE NOT NULL, HORAVENDA TIME NOT NULL,"
            " CODLOJA VARCHAR(10), CODUSER VARCHAR(4), RECUSA VARCHAR(255),"
            " CONSTRAINT PK_PENDENTES PRIMARY KEY (ID))",
            "CREATE UNIQUE INDEX IX_PENDENTES_SEQ ON Pendentes (SEQ)",
            "CREATE GENERATOR AI_PENDENTES"};
}

QStringList cepDdl() {
    return {
        "CREATE TABLE Logradouros ("
        " CODIGO INTEGER NOT NULL, CODBAIRRO INTEGER, CEP VARCHAR(8), COMPLEMENTO VARCHAR(72),"
        " LOGRADOUROCOMPLETO VARCHAR(72), CONSTRAINT PK_LOGRADOUROS PRIMARY KEY (CODIGO))",
        "CREATE INDEX IX_LOGRADOUROS_CEP ON Logradouros (CEP)",
        "CREATE INDEX IX_LOGRADOUROS_NOME ON Logradouros (LOGRADOUROCOMPLETO)",
        "CREATE TABLE Bairros ("
        " CODBAIRRO INTEGER NOT NULL, BAIRRO VARCHAR(72), LOCALIDADE VARCHAR(72), UF VARCHAR(2),"
        " CONSTRAINT PK_BAIRROS PRIMARY KEY (CODBAIRRO))",
    };
}

} // namespace Schema
