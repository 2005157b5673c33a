/*
 * Runs the lumivar-admin customer-data and anonymise commands as separate processes against one
 * installation that lives for the whole test run. initTestCase creates the installation with init
 * and seeds customer card 10 with one sale. Each command is run through admin(), and its effects
 * are checked by querying m_db directly. Qt Test runs the private slots in the order they are
 * declared, so every exitCodes row runs while customer 10 is still intact and the Privacidade
 * table is still empty; customerDataThenAnonymise then depends on that empty table.
 */
#include "adminrun.h"

#include <QTemporaryDir>
#include <QTest>

// customer-data and anonymise of lumivar-admin, run as their own process.
class TstPrivacyAdmin : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void exitCodes_data();
    void exitCodes();
    void customerDataThenAnonymise();

  private:
    QVariant scalar(const QString &sql) const { return scalarIn(m_db, sql); }
    bool exec(const QString &sql) const { return execIn(m_db, sql); }
    // No environment is passed here, unlike the init call, which sets LUMIVAR_INITIAL_PASSWORD.
    AdminRun admin(const QStringList &args) const { return runAdmin(m_home, args); }
    // QTemporaryDir deletes its folder when it is destroyed, so the installation and its database
    // survive across all test functions and vanish together at the end.
    QTemporaryDir m_dir;
    QString m_home, m_db;
};

void TstPrivacyAdmin::initTestCase() {
    m_home = m_dir.filePath(QStringLiteral("Lumivar"));
    m_db = m_home + QStringLiteral("/Database/Lumivar.fdb");
    QProcessEnvironment env;
    env.insert(QStringLiteral("LUMIVAR_INITIAL_PASSWORD"), QStringLiteral("AB12"));
    const AdminRun r = runAdmin(m_home, {QStringLiteral("init")}, env);
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // Every field that customer-data later prints and that anonymise later blanks or keeps gets a
    // known value, including 15 points and an e-mail opt-in of 'T'.
    QVERIFY(exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, CPF, EMAIL, RECEBEREMAIL, PONTOS,"
                 " BLOQUEADO) VALUES (10, 'MARIA DAS DORES', '529.982.247-25', 'maria@x.com', 'T',"
                 " 15, 'F')"));
    QVERIFY(exec("INSERT INTO Vendas (NUMVENDA, CODCLI, DATAVENDA, HORAVENDA, VALOR, PONTOS)"
                 " VALUES (1, 10, '2026-03-10', '09:15:00', 15, 15)"));
}

void TstPrivacyAdmin::exitCodes_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("said"); // on standard error
    // Argument errors are only checked for mentioning --help, not for their full usage text.
    const QString usage = QStringLiteral("--help");
    QTest::newRow("data: no card") << QStringList{"customer-data"} << 2 << usage;
    QTest::newRow("data: not a number") << QStringList{"customer-data", "dez"} << 2 << usage;
    QTest::newRow("data: unknown card") << QStringList{"customer-data", "11"} << 1
                                        << "O cliente de Nº Cartão 11 não está cadastrado.";
    // Exit code 2 marks a command the tool refuses to start. An unknown card gives 1 instead.
    QTest::newRow("anonymise: no user") << QStringList{"anonymise", "10", "--yes"} << 2 << usage;
    // A card number and --inactive-years are mutually exclusive.
    QTest::newRow("anonymise: card and years")
        << QStringList{"anonymise", "10", "--inactive-years", "2", "--user", "ADM", "--yes"} << 2
        << usage;
    QTest::newRow("anonymise: unknown option")
        << QStringList{"anonymise", "10", "--user", "ADM", "--force"} << 2 << usage;
    QTest::newRow("anonymise: unknown user")
        << QStringList{"anonymise", "10", "--user", "ZZZ", "--yes"} << 2
        << "O usuário \"ZZZ\" não está cadastrado.";
    // If --yes is missing, the tool exits without anonymising and asks for the command to be
    // repeated.
    QTest::newRow("anonymise: nobody to confirm")
        << QStringList{"anonymise", "10", "--user", "ADM"} << 2 << "repita com --yes";
    QTest::newRow("anonymise: unknown card")
        << QStringList{"anonymise", "11", "--user", "ADM", "--yes"} << 1
        << "O cliente de Nº Cartão 11 não está cadastrado.";
}

// A wrong command changes nothing and writes no record.
void TstPrivacyAdmin::exitCodes() {
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, said);
    const AdminRun r = admin(args);
    QCOMPARE(r.code, code);
    QVERIFY2(r.err.contains(said), qPrintable(r.err));
    // These two checks prove that a refused command left the customer and the audit table
    // untouched.
    QCOMPARE(scalar("SELECT CLIENTE FROM Clientes WHERE CODCLIENTE = 10").toString(),
             QString("MARIA DAS DORES"));
    QCOMPARE(scalar("SELECT COUNT(*) FROM Privacidade").toInt(), 0);
}

void TstPrivacyAdmin::customerDataThenAnonymise() {
    AdminRun r = admin({"customer-data", "10"});
    QCOMPARE(r.code, 0);
    for (const char *line :
         {"  Nome: MARIA DAS DORES", "  CPF: 529.982.247-25", "  Aceita receber e-mails: Sim",
          "  Pontos disponíveis: 15,00", "  10/03/2026 09:15:00: venda 1; valor R$ 15,00"})
        QVERIFY2(r.out.contains(QString::fromUtf8(line)), qPrintable(r.out));
    // Nobody signed in: the record names the command and the account that ran it.
    QCOMPARE(scalar("SELECT ACAO || ' ' || CODCLIENTE || ' ' || DETALHE FROM Privacidade")
                 .toString()
                 .section(u',', 0, 0),
             QString("Dados do cliente 10 lumivar-admin"));
    r = admin({"anonymise", "10", "--user", "ADM", "--yes"});
    QCOMPARE(r.code, 0);
    // Expected trace: the name becomes 'CLIENTE ANONIMIZADO', the CPF and e-mail become NULL
    // (giving '-' '-'), the opt-in becomes 'F' and the 15 points are kept, giving "CLIENTE
    // ANONIMIZADO--F15".
    QCOMPARE(scalar("SELECT CLIENTE || COALESCE(CPF, '-') || COALESCE(EMAIL, '-') || RECEBEREMAIL"
                    " || CAST(PONTOS AS INTEGER) FROM Clientes WHERE CODCLIENTE = 10")
                 .toString(),
             QString("CLIENTE ANONIMIZADO--F15"));
    // The scalar query expects exactly one anonymisation row, and that row carries the --user
    // code.
    QCOMPARE(scalar("SELECT CODUSER FROM Privacidade WHERE ACAO = 'Anonimização'").toString(),
             QString("ADM"));
    // Every customer is bought from recently or anonymised: nothing left to do.
    r = admin({"anonymise", "--inactive-years", "1", "--user", "ADM", "--yes"});
    QCOMPARE(r.code, 0);
    QVERIFY2(r.out.contains("Nenhum cliente"), qPrintable(r.out));
}

QTEST_MAIN(TstPrivacyAdmin)
#include "tst_privacyadmin.moc"
