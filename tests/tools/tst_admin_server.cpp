#include "adminrun.h"
#include "db/database.h"
#include "domain/security/passwords.h"
#include "testdb.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

// Several workstations set up as docs/admin.md tells a shop: init creates the database on
// the server from one installation folder, join sets another one up on it.
class TstAdminServer : public QObject {
    Q_OBJECT
  private slots:
    void initThenJoin();
};

void TstAdminServer::initThenJoin() {
    const Db::Settings server = testServer();
    QVERIFY2(!server.host.isEmpty(),
             "the private Firebird server is not running (scripts/test.sh)");
    const QString id = QUuid::createUuid().toString(QUuid::Id128);
    const QString database = server.database + QStringLiteral("/loja-") + id + ".fdb";
    const QString cep = server.database + QStringLiteral("/cep-") + id + ".fdb";
    QTemporaryDir dir;
    const QString first = dir.filePath("caixa1"), second = dir.filePath("caixa2");
    QProcessEnvironment env;
    env.insert("LUMIVAR_DB_PASSWORD", server.password);
    env.insert("LUMIVAR_INITIAL_PASSWORD", "AB12");
    const QStringList where{"--host",    server.host, "--database", database,
                            "--db-user", server.user, "--cep",      cep};

    AdminRun r = runAdmin(first, QStringList{"init"} + where, env);
    QVERIFY2(r.code == 0, qPrintable(r.err + r.out));
    QVERIFY2(!r.out.contains(server.password), "the password is never printed");
    r = runAdmin(first, {"demo"}, env);
    QVERIFY2(r.code == 0, qPrintable(r.err));

    r = runAdmin(second, QStringList{"join"} + where, env);
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY2(r.out.contains("clientes"), qPrintable(r.out));
    // Readable by its owner only: no rights for the group or others.
    QCOMPARE(int(QFile::permissions(second + "/Conta.ini") & 0x00FF), 0);
    // Both installations see the same customers.
    const AdminRun a = runAdmin(first, {"check"}), b = runAdmin(second, {"check"});
    QVERIFY2(a.code == 0 && b.code == 0, qPrintable(a.err + b.err));
    const auto customers = [](const QString &out) {
        for (const QString &line : out.split('\n'))
            if (line.trimmed().startsWith("Clientes:"))
                return line.trimmed();
        return QString();
    };
    QVERIFY(!customers(a.out).isEmpty() && customers(a.out) != "Clientes: 0");
    QCOMPARE(customers(b.out), customers(a.out));
    // The link to the server: encrypted (the server and the client both allow it), not
    // compressed unless the workstation's client asks for it.
    QVERIFY2(a.out.contains("Conexão criptografada: sim\nConexão comprimida: não\n"),
             qPrintable(a.out));
    QVERIFY2(a.out.contains("Loja: única"), qPrintable(a.out));
    // A user made on the second workstation gets the password the shop knows.
    Db::Settings s = server;
    s.database = database;
    QString error;
    QVERIFY2(Db::open("ws2", s, &error), qPrintable(error));
    QVERIFY(Passwords::verify(
        "AB12", Passwords::initialPasswordHash(QSqlDatabase::database("ws2", false))));
    QSqlDatabase::database("ws2", false).close();
    QSqlDatabase::removeDatabase("ws2");
    // The second workstation backs the shared database up and checks the copy.
    r = runAdmin(second, {"backup"});
    QVERIFY2(r.code == 0, qPrintable(r.err));

    // What join refuses leaves the folder as it was.
    r = runAdmin(second, QStringList{"join"} + where, env);
    QCOMPARE(r.code, 1); // already set up
    const QString third = dir.filePath("caixa3");
    QProcessEnvironment wrong;
    wrong.insert("LUMIVAR_DB_PASSWORD", "errada");
    r = runAdmin(third, QStringList{"join"} + where, wrong);
    QCOMPARE(r.code, 1);
    QVERIFY(!QFile::exists(third + "/Config.ini") && !QFile::exists(third + "/Conta.ini"));
    Db::Settings other = server;
    other.database = server.database + QStringLiteral("/outro-") + id + ".fdb";
    QVERIFY2(Db::createDatabase(other, &error), qPrintable(error));
    r = runAdmin(third,
                 {"join", "--host", server.host, "--database", other.database, "--db-user",
                  server.user, "--cep", cep},
                 env);
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("não é um banco do Lumivar"), qPrintable(r.err));
    QVERIFY(!QFile::exists(third + "/Config.ini"));

    // A branch's CNPJ given at join makes its fiscal receipts count; a wrong one is refused.
    const QStringList branch{"--shop-code", "2", "--shop-name", "CENTRO", "--shop-cnpj"};
    r = runAdmin(third, QStringList{"join"} + where + branch + QStringList{"11222333000263"}, env);
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.contains("CNPJ inválido!"), qPrintable(r.err));
    r = runAdmin(third, QStringList{"join"} + where + branch + QStringList{"11.222.333/0002-62"},
                 env);
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY(Db::open("ws3", s, &error));
    {
        QSqlQuery q(QSqlDatabase::database("ws3", false));
        QVERIFY(q.exec("SELECT NOME, CNPJ FROM Lojas WHERE CODLOJA = '2'") && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("CENTRO"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("11.222.333/0002-62"));
    }
    Db::close("ws3");
}

QTEST_MAIN(TstAdminServer)
#include "tst_admin_server.moc"
