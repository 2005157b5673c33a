/*
 * Drives the server choice of the first-start dialog against a Firebird database made for the
 * test, once with its right password and once with a wrong one. The CEP database beside it is
 * created only when it cannot be opened. After that, the dialog is filled field by field in tab
 * order. Results are read from the installation folder: the contents and permissions of Conta.ini
 * and Config.ini, or the folder's absence after a refusal.
 */
#include "db/installer.h"
#include "firststart.h"
#include "foundation/inifile.h"
#include "hands.h"
#include "scriptedpresenter.h"
#include "testdb.h"
#include "ui/shell/firstrundialog.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

// "Usar o banco de dados do servidor da loja" on the private Firebird server: the
// workstation joins with the server's account and its branch and reaches the login
// window; a wrong password says why and leaves nothing behind, the password unseen.
class TstFirstRunServer : public QObject {
    Q_OBJECT
  private slots:
    void joinServer_data();
    void joinServer();
};

void TstFirstRunServer::joinServer_data() {
    QTest::addColumn<bool>("rightPassword");
    QTest::newRow("right password") << true;
    QTest::newRow("wrong password") << false;
}

void TstFirstRunServer::joinServer() {
    QFETCH(bool, rightPassword);
    QString error;
    const Db::Settings server = newServerDatabase(QStringLiteral("primeira"), &error);
    // An empty host means the server database could not be made; the error says why.
    QVERIFY2(!server.host.isEmpty(), qPrintable(error));
    // The shop's postal-code directory, beside its database as init makes it.
    Db::Settings cep = server;
    cep.database = QFileInfo(server.database).absolutePath() + QStringLiteral("/CEP.fdb");
    // Opening with a callback that does nothing is only a probe; the CEP database is created when
    // that fails, so a later run reuses it.
    if (!Db::withConnection(cep, nullptr, [](QSqlDatabase) { return true; }))
        QVERIFY2(Installer::createCepDatabase(cep, &error), qPrintable(error));
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("Lumivar"));
    qputenv("LUMIVAR_HOME", home.toUtf8());
    // The host is given as host/port; when no port follows, the field gets 3050, Firebird's
    // default.
    const QStringList hostPort = server.host.split(u'/');
    // The wrong password is the right one with x added.
    const QString password = rightPassword ? server.password : server.password + "x";

    ScriptedPresenter boxes;
    const FirstStart run = runFirstStart([&](FirstRunDialog &first, Hands &hands) {
        hands.press(Qt::Key_Down);
        QCOMPARE(hands.focusName(), QString("rbServidor"));
        hands.tab();
        QCOMPARE(hands.focusName(), QString("edServidor"));
        hands.type(hostPort.first());
        hands.tab();
        // retype replaces the text already in the port field.
        hands.retype(first.edPorta, hostPort.value(1, QStringLiteral("3050")));
        hands.tab();
        QCOMPARE(hands.focusName(), QString("edBanco"));
        hands.type(server.database);
        hands.tab();
        // The user field is not checked by name; only its place in the tab order puts the user
        // there.
        hands.type(server.user);
        hands.tab();
        QCOMPARE(hands.focusName(), QString("edSenha"));
        QCOMPARE(first.edSenha->echoMode(), QLineEdit::Password);
        hands.type(password);
        hands.tab();
        QCOMPARE(hands.focusName(), QString("edCodigoLoja"));
        hands.type("2");
        hands.tab();
        QCOMPARE(hands.focusName(), QString("edNomeLoja"));
        hands.type("Filial Centro");
        hands.click(first.btContinuar);
    });
    QVERIFY(run.firstRunShown);
    QCOMPARE(run.code, 0);
    QCOMPARE(boxes.shown.size(), 1);
    // Checked in both rows: the one box never shows the password typed.
    QVERIFY2(!boxes.lastText().contains(password), "the password is never shown");
    if (!rightPassword) {
        QCOMPARE(boxes.shown.last().icon, MessageBoxRequest::Error);
        QVERIFY2(boxes.lastText().contains("Não foi possível usar o banco de dados"),
                 qPrintable(boxes.lastText()));
        QVERIFY(!run.loginOpened);
        QVERIFY2(!QFileInfo::exists(home), "a refused server leaves no installation folder");
        return;
    }
    QVERIFY2(run.loginOpened, qPrintable(boxes.lastText()));
    QVERIFY2(boxes.lastText().contains("0 clientes"), qPrintable(boxes.lastText()));
    QFile account(home + "/Conta.ini");
    QVERIFY(account.open(QIODevice::ReadOnly));
    // Masking with 0x00FF keeps the group and other permission bits; zero means only the owner can
    // reach Conta.ini.
    QCOMPARE(int(account.permissions() & 0x00FF), 0);
    QVERIFY(!account.readAll().isEmpty());
    const IniFile ini(home + "/Config.ini");
    QCOMPARE(ini.read("Loja", "Codigo"), QString("2"));
    QCOMPARE(ini.read("Loja", "Nome"), QString("Filial Centro"));
    QFile config(home + "/Config.ini");
    QVERIFY(config.open(QIODevice::ReadOnly));
    // Config.ini carries the branch code and name, but the password must not be in it.
    QVERIFY2(!config.readAll().contains(password.toUtf8()), "the password stays in Conta.ini");
}

QTEST_MAIN(TstFirstRunServer)
#include "tst_firstrun_server.moc"
