/*
 * Qt Test suite for the database installer and the data layer on top of it. It checks the tables,
 * column widths, generators and seed rows of a new database. It covers text cut to column width,
 * accented text and literal quotes, flag parsing, and editing through DataSet with detection of
 * changes made by another connection. Older schema versions are simulated by undoing later changes
 * on a new database and rewriting the VERSAO row of Lumivar, then upgraded and checked. Each test
 * builds its own TestDb and expects it to start at the current schema with seed rows. The upgrade
 * tests call schemaVersion, then upgrade, then read back.
 */
#include "db/database.h"
#include "db/dataset.h"
#include "db/installer.h"
#include "db/keptreads.h"
#include "db/schema.h"
#include "domain/customers/flags.h"
#include "foundation/rotinasgerais.h"
#include "testdb.h"

#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

// Each *_data slot supplies the rows for the slot of the same name without the suffix, which reads
// them with QFETCH.
class TstInstaller : public QObject {
    Q_OBJECT
  private slots:
    void schemaReadsBack();
    void seedRows();
    void textCutToColumnWidth();
    void accentsRoundTrip();
    void flags_data();
    void flags();
    void datasetWritesAndDetectsConcurrentChange();
    void olderDatabasesUpgraded_data();
    void olderDatabasesUpgraded();
    void newerDatabaseNamesItsProgram_data();
    void newerDatabaseNamesItsProgram();
    void upgradeWaitsForAnotherWorkstation();
};

// Each listed table must report columns, three text columns must have their declared widths, and
// the first value of each listed generator must be 1, so installing and seeding advanced none of
// them.
void TstInstaller::schemaReadsBack() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    const QStringList tables = {
        "CLIENTES",        "VENDAS",       "VENDASPROD",    "ACUMULADO",
        "DEBCRED",         "BRINDES",      "RESGATEPONTOS", "RESGATEPRODUTOS",
        "PRODUTOS",        "FUNCIONARIOS", "FORMASPAGTO",   "TIMES",
        "PROFISSOES",      "FAIXAS",       "ESTADOCIVIL",   "SEXO",
        "USERS",           "OPCOES",       "ACESSOS",       "CONFIG",
        "ANIVERSARIANTES", "TAB006A",      "TAB006B",       "TEMP001"};
    // An empty column list is counted as a missing table; the table name becomes the failure
    // message.
    for (const QString &table : tables)
        QVERIFY2(!Db::columns(t.db(), table).isEmpty(), qPrintable(table));
    // Table names are given here in mixed case while the list above is upper case; columnWidth is
    // expected to find them either way.
    QCOMPARE(Db::columnWidth(t.db(), "Clientes", "CLIENTE"), 50);
    QCOMPARE(Db::columnWidth(t.db(), "Clientes", "CARTAOADICIONAL"), 16);
    QCOMPARE(Db::columnWidth(t.db(), "Opcoes", "TAG"), 6);
    for (const char *gen : {"AI_CLIENTES", "AI_VENDAS", "AI_VENDASPROD", "AI_BRINDES",
                            "AI_PRODUTOS", "AI_TIMES", "AI_PROFISSAO", "AI_FAIXAS"})
        QCOMPARE(Db::nextValue(t.db(), QString::fromLatin1(gen)).toInt(), 1);
}

void TstInstaller::seedRows() {
    TestDb t;
    QVERIFY(t.ok());
    // One Opcoes row per entry of Schema::menuOptions, and the distinct count shows no two options
    // share a description.
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM Opcoes").toInt(), int(Schema::menuOptions().size()));
    QCOMPARE(t.scalar("SELECT COUNT(DISTINCT DESCRICAO) FROM Opcoes").toInt(),
             int(Schema::menuOptions().size()));
    // The option tagged 300600 must carry a three-character OPCAO code.
    QCOMPARE(t.scalar("SELECT OPCAO FROM Opcoes WHERE TAG = '300600'").toString().size(), 3);
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM Sexo").toInt(), 2);
    QVERIFY(t.scalar("SELECT COUNT(*) FROM EstadoCivil").toInt() > 0);
    QVERIFY(t.scalar("SELECT COUNT(*) FROM FormasPagto").toInt() > 0);
    // Config holds a single row, seeded with PONTOS 1.0 and MESESINATIVOS 6.
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM Config").toInt(), 1);
    QCOMPARE(t.scalar("SELECT PONTOS FROM Config").toDouble(), 1.0);
    QCOMPARE(t.scalar("SELECT MESESINATIVOS FROM Config").toInt(), 6);
    // The first user may use every option.
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM Acessos WHERE CODUSER = 'ADM' AND ATIVA = 'T'").toInt(),
             int(Schema::menuOptions().size()));
}

// A value longer than its column is cut to the column width on post instead of making the post
// fail: a 72-character ENDERECO is stored as its first 50 characters.
void TstInstaller::textCutToColumnWidth() {
    TestDb t;
    QVERIFY(t.ok());
    DataSet ds(t.db(), "Clientes");
    ds.setKeyColumns({"CODCLIENTE"});
    // CODCLIENTE is left unset, so post draws it from AI_CLIENTES; on a new database that gives 1,
    // which the lookup below relies on.
    ds.setGenerator("CODCLIENTE", "AI_CLIENTES", DataSet::GeneratorTiming::OnPostWhenEmpty);
    QVERIFY(ds.open("Select * from Clientes"));
    QVERIFY(ds.append());
    const QString street72 = QString(72, QChar(u'R'));
    QVERIFY(ds.setValue("ENDERECO", street72));
    // An accented name goes through the same post alongside the cut address.
    QVERIFY(ds.setValue("CLIENTE", QStringLiteral("JOSÉ")));
    QVERIFY2(ds.post(), qPrintable(ds.lastError()));
    QCOMPARE(ds.value("CODCLIENTE").toInt(), 1);
    QCOMPARE(t.scalar("SELECT ENDERECO FROM Clientes WHERE CODCLIENTE = 1").toString(),
             street72.left(50));
    // Db::cut applies the same rule on its own: UF is two wide, so "SPX" becomes "SP".
    QCOMPARE(Db::cut(t.db(), "Clientes", "UF", QStringLiteral("SPX")).toString(), QString("SP"));
}

void TstInstaller::accentsRoundTrip() {
    TestDb t;
    QVERIFY(t.ok());
    const QString name = QStringLiteral("JOÃO ÇÉÜ ÁGUA ´");
    // The name is bound as a parameter and must read back unchanged, accents and the lone acute
    // accent included.
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE) VALUES (7, ?)", {name}));
    QCOMPARE(t.scalar("SELECT CLIENTE FROM Clientes WHERE CODCLIENTE = 7").toString(), name);
    // Quotes and SQL fragments are stored literally.
    const QString evil = QStringLiteral("O'NEIL'; DROP TABLE Clientes; --%");
    // Bound as a parameter, the quotes, semicolon and comment marker reach the column as text;
    // reading the row back also shows Clientes still exists.
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE) VALUES (8, ?)", {evil}));
    QCOMPARE(t.scalar("SELECT CLIENTE FROM Clientes WHERE CODCLIENTE = 8").toString(), evil);
}

void TstInstaller::flags_data() {
    // Columns: the stored flag text, and the expected results of Flags::isTrue and
    // Flags::customerInactive for it.
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("isTrue");
    QTest::addColumn<bool>("inactive");
    // Among these rows customerInactive is true only for upper-case T and S, while isTrue also
    // accepts lower-case t, "yes" and Y; S counts as inactive but not as true.
    QTest::newRow("T") << "T" << true << true;
    QTest::newRow("S") << "S" << false << true;
    QTest::newRow("F") << "F" << false << false;
    QTest::newRow("N") << "N" << false << false;
    QTest::newRow("empty") << "" << false << false;
    QTest::newRow("t") << "t" << true << false;
    QTest::newRow("y") << "yes" << true << false;
    QTest::newRow("Y") << "Y" << true << false;
}

void TstInstaller::flags() {
    QFETCH(QString, value);
    QFETCH(bool, isTrue);
    QFETCH(bool, inactive);
    // Both functions run on the same value, so each row pins the two readings of one flag text.
    QCOMPARE(Flags::isTrue(value), isTrue);
    QCOMPARE(Flags::customerInactive(value), inactive);
}

void TstInstaller::datasetWritesAndDetectsConcurrentChange() {
    TestDb t;
    QVERIFY(t.ok());
    QVERIFY(t.exec("INSERT INTO Funcionarios (CODFUNC, FUNCIONARIO) VALUES ('B', 'BETO')"));
    QVERIFY(t.exec("INSERT INTO Funcionarios (CODFUNC, FUNCIONARIO) VALUES ('A', 'ANA')"));
    DataSet ds(t.db(), "Funcionarios");
    ds.setKeyColumns({"CODFUNC"});
    QVERIFY(ds.open("Select * from Funcionarios"));
    // Sorting by FUNCIONARIO puts ANA first even though BETO was inserted first.
    ds.sortBy("FUNCIONARIO");
    ds.first();
    QCOMPARE(ds.text("CODFUNC"), QString("A"));
    // A prefix match on "BE" finds BETO at index 1 of the sorted order and makes it the current
    // row.
    QVERIFY(ds.locate("FUNCIONARIO", "BE", DataSet::Prefix));
    QCOMPARE(ds.currentIndex(), 1);
    // Another workstation renames the row we are about to edit.
    QVERIFY(ds.edit());
    // The update goes through the test's own connection after edit began, so the stored row no
    // longer matches the values the dataset read.
    QVERIFY(t.exec("UPDATE Funcionarios SET FUNCIONARIO = 'ROBERTO' WHERE CODFUNC = 'B'"));
    QVERIFY(ds.setValue("FUNCIONARIO", "BETÃO"));
    // post notices that the row changed since it was read and refuses with a message naming
    // another workstation; the database keeps ROBERTO.
    QVERIFY(!ds.post());
    QVERIFY(ds.lastError().contains("outra estação"));
    QCOMPARE(t.scalar("SELECT FUNCIONARIO FROM Funcionarios WHERE CODFUNC = 'B'").toString(),
             QString("ROBERTO"));
    // cancel drops the pending edit and refresh rereads, so the second edit starts from ROBERTO
    // and posts.
    ds.cancel();
    QVERIFY(ds.refresh());
    QCOMPARE(ds.text("FUNCIONARIO"), QString("ROBERTO"));
    QVERIFY(ds.edit());
    QVERIFY(ds.setValue("FUNCIONARIO", "BETÃO"));
    QVERIFY(ds.post());
    QCOMPARE(t.scalar("SELECT FUNCIONARIO FROM Funcionarios WHERE CODFUNC = 'B'").toString(),
             QString("BETÃO"));
    // A duplicate key is refused by the database and the row stays being inserted.
    QVERIFY(ds.append());
    QVERIFY(ds.setValue("CODFUNC", "A"));
    QVERIFY(!ds.post());
    // The failed post leaves the row in insert mode rather than discarding it; the cancel below
    // ends it.
    QCOMPARE(ds.state(), DataSet::Insert);
    ds.cancel();
    // After removing the current row, one of the two employees is left.
    QVERIFY(ds.remove());
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM Funcionarios").toInt(), 1);
}

void TstInstaller::olderDatabasesUpgraded_data() {
    // Each row is the version a simulated older database claims; the test body strips every change
    // made after it.
    QTest::addColumn<int>("version");
    QTest::newRow("made before the version was kept") << 1;
    QTest::newRow("made before per-connection work tables") << 2;
    QTest::newRow("made with one-column search indexes") << 3;
    QTest::newRow("made before the record of processing") << 4;
    QTest::newRow("made for one shop only") << 5;
    QTest::newRow("made before the write procedures") << 6;
    QTest::newRow("made with the ranking's tables keyed by card") << 7;
    QTest::newRow("made before purchases from fiscal receipts") << 8;
    QTest::newRow("made with points that never expire") << 9;
    QTest::newRow("made before purchases kept at a workstation") << 10;
}

// Starts from the current schema, undoes each change newer than the given version, sets VERSAO,
// and upgrades. It then checks that every change is back, that old rows are kept, and that rights
// for re-added options follow each user's other rights.
void TstInstaller::olderDatabasesUpgraded() {
    QFETCH(int, version);
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    if (version < 10) {
        // Points without an expiry date: no dated points, and the write procedures without
        // them.
        QVERIFY(t.exec("DROP PROCEDURE VENCE_PONTOS"));
        // The write procedures are emptied before GANHA_PONTOS and GASTA_PONTOS are dropped, so no
        // remaining procedure body refers to them.
        for (const char *procedure :
             {"CONFIRMA_COMPRA", "CREDITA_DEBITA", "RESGATA_PONTOS", "CANCELA_NFE"})
            QVERIFY(t.exec(QStringLiteral("CREATE OR ALTER PROCEDURE %1 AS BEGIN END")
                               .arg(QLatin1String(procedure))));
        for (const char *procedure : {"GANHA_PONTOS", "GASTA_PONTOS"})
            QVERIFY(t.exec(QStringLiteral("DROP PROCEDURE %1").arg(QLatin1String(procedure))));
        QVERIFY(t.exec("DROP TABLE PontosValidade"));
        for (const char *table : {"Config", "Vendas", "DebCred"})
            QVERIFY(
                t.exec(QStringLiteral("ALTER TABLE %1 DROP VALIDADE").arg(QLatin1String(table))));
        // Access rights for option 300608 go before the option itself, so no Acessos row refers to
        // a deleted option.
        QVERIFY(t.exec("DELETE FROM Acessos WHERE OPCAO IN (SELECT OPCAO FROM Opcoes WHERE TAG = "
                       "'300608')"));
        QVERIFY(t.exec("DELETE FROM Opcoes WHERE TAG = '300608'"));
    }
    // Purchases typed only: no receipt key, no cancellations, no branch CNPJ.
    if (version < 9) {
        // CONFIRMA_COMPRA is first cut back to its one-parameter form, then CANCELA_NFE and the
        // receipt columns go.
        QVERIFY(t.exec("CREATE OR ALTER PROCEDURE CONFIRMA_COMPRA (CODCLI INTEGER) RETURNS "
                       "(SALDO DOUBLE PRECISION) AS BEGIN END"));
        QVERIFY(t.exec("DROP PROCEDURE CANCELA_NFE"));
        QVERIFY(t.exec("DROP TABLE NFeCanceladas"));
        // The unique index on CHAVENFE is dropped before its column.
        QVERIFY(t.exec("DROP INDEX UQ_VENDAS_CHAVENFE"));
        QVERIFY(t.exec("ALTER TABLE Vendas DROP CHAVENFE, DROP CANCELADA"));
        QVERIFY(t.exec("ALTER TABLE Lojas DROP CNPJ"));
        QVERIFY(t.exec("ALTER TABLE Config DROP ATENDENTENFE"));
    }
    // Version 2 had no per-connection work tables.
    if (version < 3)
        for (const char *table : {"TrabAniversariantes", "TrabRankingTM", "TrabRankingPontos"})
            QVERIFY(t.exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(table))));
    if (version < 4) {
        // Version 3 ordered the customer search with one-column indexes.
        QVERIFY(t.exec("DROP INDEX IX_CLIENTES_CPF_A"));
        QVERIFY(t.exec("DROP INDEX IX_CLIENTES_CPF_D"));
        QVERIFY(t.exec("CREATE INDEX IX_CLIENTES_CPF ON Clientes (CPF)"));
        // Sales indexes came with version 4 as well.
        QVERIFY(t.exec("DROP INDEX IX_VENDAS_RECENTES"));
    }
    // The privacy record came with version 5.
    if (version < 5)
        QVERIFY(t.exec("DROP TABLE Privacidade"));
    // The purchase procedure without the id of a purchase kept at a workstation.
    if (version < 11) {
        QVERIFY(t.exec("DROP INDEX UQ_VENDAS_IDORIGEM"));
        // Rewritten before IDORIGEM is dropped so the procedure body no longer mentions the
        // column.
        QVERIFY(t.exec("CREATE OR ALTER PROCEDURE CONFIRMA_COMPRA (CODCLI INTEGER) RETURNS "
                       "(SALDO DOUBLE PRECISION) AS BEGIN SALDO = 0; END"));
        QVERIFY(t.exec("ALTER TABLE Vendas DROP IDORIGEM"));
    }
    // Credits, debits and redemptions written statement by statement.
    if (version < 7)
        for (const char *procedure : {"CREDITA_DEBITA", "RESGATA_PONTOS", "RESGATA_PRODUTOS"})
            QVERIFY(t.exec(QStringLiteral("DROP PROCEDURE %1").arg(QLatin1String(procedure))));
    // Rows without a branch, in the tables as they were.
    if (version < 6) {
        // CODLOJA leaves five tables, and then Lojas itself is dropped.
        for (const char *table :
             {"Vendas", "VendasProd", "DebCred", "ResgatePontos", "ResgateProdutos"})
            QVERIFY(
                t.exec(QStringLiteral("ALTER TABLE %1 DROP CODLOJA").arg(QLatin1String(table))));
        QVERIFY(t.exec("DROP TABLE Lojas"));
    }
    // The ranking's work tables had a key on the card until version 8 (tables of version 2
    // are made anew).
    const QString rankingKeys("SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS WHERE"
                              " RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' AND RDB$RELATION_NAME IN"
                              " ('TRABRANKINGTM', 'TRABRANKINGPONTOS')");
    // Versions 3 to 7 have the work tables and get the old card key, named PK_ plus the
    // upper-cased table name, e.g. PK_TRABRANKINGTM; version 2 has no work tables to key.
    if (version >= 3 && version < 8)
        for (const char *table : {"TrabRankingTM", "TrabRankingPontos"})
            QVERIFY(t.exec(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT PK_%2 PRIMARY KEY "
                                          "(CODCLIENTE)")
                               .arg(QLatin1String(table), QString::fromLatin1(table).toUpper())));
    // A sale made before the upgrade, without a branch; afterwards it must be the one row with
    // CODLOJA null.
    QVERIFY(t.exec("INSERT INTO Vendas (NUMVENDA, CODCLI, VALOR) VALUES (1, 1, 10)"));
    // The rights of the privacy options go to who manages the users: a second user
    // without "Usuários" gets them switched off.
    QVERIFY(t.exec("DELETE FROM Acessos WHERE OPCAO IN (SELECT OPCAO FROM Opcoes WHERE TAG IN"
                   " ('100200', '100201', '300607'))"));
    // These options are removed so that the upgrade must add them back and grant them.
    QVERIFY(t.exec("DELETE FROM Opcoes WHERE TAG IN ('100200', '100201', '300607')"));
    // "Compras pendentes" goes to who sets the system up, which the second user does not.
    QVERIFY(t.exec("DELETE FROM Acessos WHERE OPCAO IN (SELECT OPCAO FROM Opcoes WHERE TAG = "
                   "'3009')"));
    QVERIFY(t.exec("DELETE FROM Opcoes WHERE TAG = '3009'"));
    QVERIFY(t.exec("INSERT INTO Users (CODUSER, NOMEUSER) VALUES ('CX', 'CAIXA')"));
    // CX gets every remaining option switched on except tags 1007 and 3003; the rights the upgrade
    // gives CX for the re-added options are checked against this.
    QVERIFY(t.exec("INSERT INTO Acessos (CODUSER, OPCAO, ATIVA) SELECT 'CX', OPCAO,"
                   " CASE WHEN TAG IN ('1007', '3003') THEN 'F' ELSE 'T' END FROM Opcoes"));
    // Programs of those versions did not record themselves.
    QVERIFY(t.exec("DELETE FROM Lumivar WHERE CHAVE = 'PROGRAMA'"));
    // Version 1 had no Lumivar table at all; later versions keep VERSAO in it.
    QVERIFY(version == 1 ? t.exec("DROP TABLE Lumivar")
                         : t.exec(QStringLiteral("UPDATE Lumivar SET VALOR = '%1' WHERE CHAVE = "
                                                 "'VERSAO'")
                                      .arg(version)));
    QString error;
    // schemaVersion must report the simulated version before any upgrade, including 1 with no
    // Lumivar table.
    QCOMPARE(Installer::schemaVersion(t.db(), &error), version);
    // Start-up reads in the connection's kept transaction before it upgrades; the reads
    // in that transaction after it see the upgraded tables.
    QSqlRecord row;
    bool found = false;
    QVERIFY2(Db::KeptReads::row(t.db(), "SELECT COUNT(*) FROM Vendas", {}, &row, &found, &error),
             qPrintable(error));
    // The first read above has already begun the connection's kept transaction when upgrade runs.
    QVERIFY2(Installer::upgrade(t.db(), &error), qPrintable(error));
    QCOMPARE(Installer::schemaVersion(t.db(), &error), Schema::Version);
    // Read in that same kept transaction: it must see the upgraded VERSAO row and the CODLOJA
    // column the upgrade may have just added.
    QVERIFY2(Db::KeptReads::row(t.db(),
                                "SELECT V.VALOR, (SELECT COUNT(*) FROM Vendas WHERE CODLOJA IS "
                                "NULL) FROM Lumivar V WHERE V.CHAVE = 'VERSAO'",
                                {}, &row, &found, &error),
             qPrintable(error));
    QVERIFY(found);
    QCOMPARE(row.value(0).toInt(), Schema::Version);
    // Exactly one sale lacks a branch, the one inserted before the upgrade, so existing rows keep
    // CODLOJA null.
    QCOMPARE(row.value(1).toInt(), 1);
    // The upgrade records the running program's version under ProgramKey.
    QCOMPARE(Installer::sharedValue(t.db(), Installer::ProgramKey),
             RotinasGerais::VersaoPrograma());
    const QString indexes("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME IN %1");
    // The two CPF indexes replace the single-column one.
    QCOMPARE(t.scalar(indexes.arg("('IX_CLIENTES_CPF_A', 'IX_CLIENTES_CPF_D')")).toInt(), 2);
    QCOMPARE(t.scalar(indexes.arg("('IX_CLIENTES_CPF')")).toInt(), 0);
    // Inserting proves the work table exists again for version 2 databases; the key count must
    // then be zero for every version.
    QVERIFY(t.exec("INSERT INTO TrabRankingTM (CODCLIENTE, POSICAO) VALUES (1, 40000)"));
    QCOMPARE(t.scalar(rankingKeys).toInt(), 0);
    QVERIFY(t.exec("INSERT INTO TrabAniversariantes (CODCLIENTE, DIA) VALUES (1, 5)"));
    QCOMPARE(
        t.scalar("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_VENDAS_RECENTES'")
            .toInt(),
        1);
    // Inserting into Privacidade proves the table exists after the upgrade.
    QVERIFY(t.exec("INSERT INTO Privacidade (DATA, HORA, ACAO) VALUES ('2026-01-02', "
                   "'10:00:00', 'Dados do cliente')"));
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$FIELD_NAME = 'CODLOJA' "
                      "AND RDB$RELATION_NAME IN ('VENDAS', 'VENDASPROD', 'DEBCRED', "
                      "'RESGATEPONTOS', 'RESGATEPRODUTOS')")
                 .toInt(),
             5);
    // The sale from before the upgrade has no branch, even where CODLOJA was added back.
    QVERIFY(t.scalar("SELECT CODLOJA FROM Vendas WHERE NUMVENDA = 1").isNull());
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME IN "
                      "('CONFIRMA_COMPRA', 'CREDITA_DEBITA', 'RESGATA_PONTOS', "
                      "'RESGATA_PRODUTOS')")
                 .toInt(),
             4);
    // Lojas exists again and takes a branch row.
    QVERIFY(t.exec("INSERT INTO Lojas (CODLOJA, NOME) VALUES ('2', 'Centro')"));
    // A purchase sent twice with its workstation's id is stored once.
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, PONTOS) VALUES (1, 0)"));
    QVERIFY(t.exec("SET GENERATOR AI_VENDAS TO 10"));
    // The same call with the same workstation id runs twice; one row with IDORIGEM is kept and
    // PONTOS ends at 5, not 10, so the repeat added no points.
    for (int i = 0; i < 2; ++i)
        QVERIFY(t.exec("EXECUTE PROCEDURE CONFIRMA_COMPRA(1, '2026-01-02', '10:00:00', '01', 10, "
                       "5, NULL, NULL, NULL, 'c0ffee00-0000-4000-8000-000000000001')"));
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM Vendas WHERE IDORIGEM IS NOT NULL").toInt(), 1);
    QCOMPARE(t.scalar("SELECT PONTOS FROM Clientes WHERE CODCLIENTE = 1").toDouble(), 5.0);
    // LIST joins CODUSER||ATIVA per row, ordered by user then tag: ADM gets the three privacy
    // options on, while CX, with tag 1007 off, gets them off.
    QCOMPARE(t.scalar("SELECT LIST(A.CODUSER || A.ATIVA, ',') FROM (SELECT A.CODUSER, A.ATIVA"
                      " FROM Acessos A JOIN Opcoes O ON O.OPCAO = A.OPCAO WHERE O.TAG IN"
                      " ('100200', '100201', '300607') ORDER BY A.CODUSER, O.TAG) A")
                 .toString(),
             QString("ADMT,ADMT,ADMT,CXF,CXF,CXF"));
    // The four receipt columns are back.
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE (RDB$RELATION_NAME = "
                      "'VENDAS' AND RDB$FIELD_NAME IN ('CHAVENFE', 'CANCELADA')) OR "
                      "(RDB$RELATION_NAME = 'LOJAS' AND RDB$FIELD_NAME = 'CNPJ') OR "
                      "(RDB$RELATION_NAME = 'CONFIG' AND RDB$FIELD_NAME = 'ATENDENTENFE')")
                 .toInt(),
             4);
    QVERIFY(t.exec("INSERT INTO Vendas (NUMVENDA, CODCLI, VALOR, CHAVENFE) VALUES (2, 1, 10, "
                   "'1')"));
    // A receipt's key is stored once.
    QSqlQuery again(t.db());
    // A second sale with the same CHAVENFE "1" must be refused by the unique index.
    QVERIFY(!again.exec("INSERT INTO Vendas (NUMVENDA, CODCLI, VALOR, CHAVENFE) VALUES (3, 1, 10, "
                        "'1')"));
    // RDB$PARAMETER_TYPE 0 counts input parameters: the upgraded CONFIRMA_COMPRA takes ten,
    // matching the ten arguments passed above.
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM RDB$PROCEDURE_PARAMETERS WHERE RDB$PROCEDURE_NAME = "
                      "'CONFIRMA_COMPRA' AND RDB$PARAMETER_TYPE = 0")
                 .toInt(),
             10);
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM NFeCanceladas").toInt(), 0);
    // Dated points, and "Pontos a vencer" for whoever has the reports.
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$FIELD_NAME = 'VALIDADE' "
                      "AND RDB$RELATION_NAME IN ('CONFIG', 'VENDAS', 'DEBCRED')")
                 .toInt(),
             3);
    // PontosValidade exists again and takes a dated row.
    QVERIFY(t.exec("INSERT INTO PontosValidade (CODCLIENTE, VALIDADE, RESTANTE) VALUES (1, "
                   "'2026-07-10', 5)"));
    // The three dated-points procedures are back.
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME IN "
                      "('GANHA_PONTOS', 'GASTA_PONTOS', 'VENCE_PONTOS')")
                 .toInt(),
             3);
    // Option 300608 is granted to both users.
    QCOMPARE(t.scalar("SELECT LIST(A.CODUSER || A.ATIVA, ',') FROM (SELECT A.CODUSER, A.ATIVA"
                      " FROM Acessos A JOIN Opcoes O ON O.OPCAO = A.OPCAO WHERE O.TAG = '300608'"
                      " ORDER BY A.CODUSER) A")
                 .toString(),
             QString("ADMT,CXT"));
    // Option 3009 goes to ADM only; CX has 3003 switched off and gets it off.
    QCOMPARE(t.scalar("SELECT LIST(A.CODUSER || A.ATIVA, ',') FROM (SELECT A.CODUSER, A.ATIVA"
                      " FROM Acessos A JOIN Opcoes O ON O.OPCAO = A.OPCAO WHERE O.TAG = '3009'"
                      " ORDER BY A.CODUSER) A")
                 .toString(),
             QString("ADMT,CXF"));
    // A second run finds nothing to do.
    QVERIFY2(Installer::upgrade(t.db(), &error), qPrintable(error));
    // The rows put into the tables added by the first upgrade survive, so the second pass neither
    // recreated nor cleared them.
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM PontosValidade").toInt(), 1);
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM Privacidade").toInt(), 1);
}

void TstInstaller::newerDatabaseNamesItsProgram_data() {
    // Expected messages for a database one version ahead: with a recorded program version the
    // message names it, and without one it only asks to update the program.
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("message");
    const QString newer = QString::number(Schema::Version + 1);
    const QString ours = QString::number(Schema::Version);
    QTest::newRow("upgraded by a program that recorded itself")
        << "2.1.0.03"
        << QString("O banco de dados é da versão %1, mais nova que a deste programa (%2): foi "
                   "atualizado pelo Lumivar 2.1.0.03; instale essa versão ou mais nova nesta "
                   "estação.")
               .arg(newer, ours);
    QTest::newRow("no program recorded")
        << QString()
        << QString("O banco de dados é da versão %1, mais nova que a deste programa (%2); "
                   "atualize o programa nesta estação.")
               .arg(newer, ours);
}

// Raises VERSAO one past this program, sets or removes the PROGRAMA row, and expects checkUsable
// to refuse with the matching message.
void TstInstaller::newerDatabaseNamesItsProgram() {
    QFETCH(QString, program);
    QFETCH(QString, message);
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    // A new install records this program's version, which the rows then overwrite or delete.
    QCOMPARE(Installer::sharedValue(t.db(), Installer::ProgramKey),
             RotinasGerais::VersaoPrograma());
    QVERIFY(t.exec("UPDATE Lumivar SET VALOR = ? WHERE CHAVE = 'VERSAO'",
                   {QString::number(Schema::Version + 1)}));
    QVERIFY(program.isEmpty()
                ? t.exec("DELETE FROM Lumivar WHERE CHAVE = 'PROGRAMA'")
                : t.exec("UPDATE Lumivar SET VALOR = ? WHERE CHAVE = 'PROGRAMA'", {program}));
    QString error;
    // checkUsable fails and puts the exact message in error.
    QVERIFY(!Installer::checkUsable(t.db(), &error));
    QCOMPARE(error, message);
    // Nothing was written.
    QCOMPARE(Installer::schemaVersion(t.db(), &error), Schema::Version + 1);
}

// An older database while another workstation works on it (its ranking's work tables in
// an open transaction): the upgrade changes nothing under it, names who is connected,
// and finishes at the next start once it has closed.
void TstInstaller::upgradeWaitsForAnotherWorkstation() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    // A version 7 database: the ranking's work tables keyed by card.
    const QString rankingKeys("SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS WHERE"
                              " RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' AND RDB$RELATION_NAME IN"
                              " ('TRABRANKINGTM', 'TRABRANKINGPONTOS')");
    // Simulates a version 7 database: the card keys go on the work tables and VERSAO is set to 7.
    for (const char *table : {"TrabRankingTM", "TrabRankingPontos"})
        QVERIFY(t.exec(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT PK_%2 PRIMARY KEY "
                                      "(CODCLIENTE)")
                           .arg(QLatin1String(table), QString::fromLatin1(table).toUpper())));
    QVERIFY(t.exec("UPDATE Lumivar SET VALOR = '7' WHERE CHAVE = 'VERSAO'"));

    const QString other = QStringLiteral("outra_estacao");
    QString error;
    // A second named connection stands in for the other workstation; the scope guard closes it if
    // a QVERIFY returns early.
    QVERIFY2(Db::open(other, t.settings(), &error), qPrintable(error));
    auto closeOther = qScopeGuard([&] { Db::close(other); });
    {
        QSqlDatabase holder = QSqlDatabase::database(other);
        // Its uncommitted insert keeps TrabRankingTM in use by an open transaction while the
        // upgrade is tried.
        QVERIFY(holder.transaction());
        QSqlQuery q(holder);
        QVERIFY2(q.exec("INSERT INTO TrabRankingTM (CODCLIENTE, POSICAO) VALUES (7, 1)"),
                 qPrintable(q.lastError().text()));
        QSqlQuery who(t.db());
        // MON$ATTACHMENTS lists user connections other than this one; the user read here is the
        // one the error must name.
        QVERIFY(who.exec("SELECT TRIM(MON$USER) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <>"
                         " CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0") &&
                who.next());
        const QString user = who.value(0).toString();

        // The upgrade refuses while the other connection is attached and explains what to do,
        // naming its user.
        QVERIFY(!Installer::upgrade(t.db(), &error));
        QCOMPARE(error, QString("O banco de dados precisa ser atualizado para esta versão do "
                                "Lumivar, mas está aberto em: %1. Feche o Lumivar nessas "
                                "estações e abra-o de novo nesta; a atualização será tentada de "
                                "novo na próxima vez que o programa for aberto.")
                            .arg(user));
        // The version and both card keys are unchanged, so nothing was altered under the other
        // connection.
        QCOMPARE(Installer::schemaVersion(t.db(), &error), 7);
        QCOMPARE(t.scalar(rankingKeys).toInt(), 2);
        // The other workstation went on undisturbed.
        QSqlQuery rows(holder);
        // The other connection still sees its own uncommitted row and can commit.
        QVERIFY(rows.exec("SELECT COUNT(*) FROM TrabRankingTM") && rows.next());
        QCOMPARE(rows.value(0).toInt(), 1);
        QVERIFY(holder.commit());
    }
    // The guard is dismissed so the connection is closed once, explicitly, before the retry.
    closeOther.dismiss();
    Db::close(other);
    // With no other connection left, the same upgrade reaches the current version, drops the card
    // keys and records the program.
    QVERIFY2(Installer::upgrade(t.db(), &error), qPrintable(error));
    QCOMPARE(Installer::schemaVersion(t.db(), &error), Schema::Version);
    QCOMPARE(t.scalar(rankingKeys).toInt(), 0);
    QCOMPARE(Installer::sharedValue(t.db(), Installer::ProgramKey),
             RotinasGerais::VersaoPrograma());
}

QTEST_MAIN(TstInstaller)
#include "tst_installer.moc"
