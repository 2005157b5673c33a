/*
 * Tests user administration: adding, renaming and deleting users in UsersDialog, the password
 * change rules in PasswordChange, the access rights window, and resetting a locked-out user. The
 * reset is exercised both through UsersAdmin::resetUser and through the separate admin tool. Each
 * test builds its own TestDb, whose ADM user has the password 1234 and a rights row for every
 * option. A ScriptedPresenter records the messages shown and answers questions as scripted. Adding
 * users and resetting need Passwords::storeInitialPassword to have been called first. Login is
 * then used to confirm that stored passwords and rights work at sign-in.
 */
#include "db/installer.h"
#include "domain/security/login.h"
#include "domain/security/passwords.h"
#include "foundation/log.h"
#include "scriptedpresenter.h"
#include "testdb.h"
#include "ui/security/accessrightsdialog.h"
#include "ui/security/usersdialog.h"

#include <QProcess>
#include <QSysInfo>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

class TstUsers : public QObject {
    Q_OBJECT
  private slots:
    void newUserGetsRightsAndInitialPassword();
    void saveWithEmptyCodeKeepsAdding();
    void deleteRemovesRights();
    void passwordMessages_data();
    void passwordMessages();
    void confirmStoresProtectedPassword();
    void rightsSavedTakeEffectAtNextLogin();
    void rightsCancelWritesNothing();
    void resetUser();
    void resetUserCommand();
    void leavingWrongPreviousShowsOneMessage();
    void longPasswordTyped();
};

namespace {
// Returns the first column of the query as an int; a NULL result becomes 0 through toInt.
int count(TestDb &t, const QString &sql, const QVariantList &b = {}) {
    return t.scalar(sql, b).toInt();
}

// Adds a user through the window as a user would.
void addUser(UsersDialog &w, const QString &code, const QString &name) {
    // Nothing is checked here: callers inspect the presenter and the tables to see whether saving
    // was accepted.
    w.btIncluir->click();
    w.dbCodigo->setText(code);
    w.dbNome->setText(name);
    w.btGravar->click();
}

// The window shown and active, ADM chosen and its password group open, the focus in
// "Anterior:".
bool openPasswordGroup(UsersDialog &w) {
    w.show();
    // Fails early if the window never becomes active or ADM cannot be located. The focus wait
    // below only succeeds in an active window, since keyboard focus goes to the active window.
    if (!QTest::qWaitForWindowActive(&w) ||
        !w.admin().users().locate(QStringLiteral("CODUSER"), QStringLiteral("ADM")))
        return false;
    w.btSenhas->click();
    return QTest::qWaitFor([&] { return w.SenhaAnterior->hasFocus(); });
}
} // namespace

void TstUsers::newUserGetsRightsAndInitialPassword() {
    TestDb t;
    QVERIFY(t.ok());
    // The initial password is given in lower case; the stored result below verifies against the
    // upper-case "AB12".
    QVERIFY(Passwords::storeInitialPassword(QStringLiteral("ab12"), nullptr));
    ScriptedPresenter p;
    UsersDialog w(t.db());
    addUser(w, QStringLiteral("JO"), QStringLiteral("joana"));
    // Saving raised no message, and the buttons are back in browsing state.
    QVERIFY2(p.shown.isEmpty(), qPrintable(p.lastText()));
    QVERIFY(w.btIncluir->isEnabled());
    QVERIFY(!w.btGravar->isEnabled());
    // The typed name is stored upper-cased.
    QCOMPARE(t.scalar("SELECT NOMEUSER FROM Users WHERE CODUSER='JO'").toString(),
             QStringLiteral("JOANA"));
    const QString stored = t.scalar("SELECT SENHA FROM Users WHERE CODUSER='JO'").toString();
    QVERIFY(Passwords::isProtected(stored));
    QVERIFY(Passwords::verify(QStringLiteral("AB12"), stored));
    // Every option in Opcoes must give the new user one active rights row.
    const int options = count(t, "SELECT COUNT(*) FROM Opcoes");
    QVERIFY(options > 0);
    QCOMPARE(count(t, "SELECT COUNT(*) FROM Acessos WHERE CODUSER='JO' AND ATIVA='T'"), options);

    // Renaming: the code cannot be changed.
    w.btAlterar->click();
    QVERIFY(!w.dbCodigo->isEnabled());
    w.dbNome->setText(QStringLiteral("joana d"));
    w.btGravar->click();
    // The code field is enabled again once the change is saved.
    QVERIFY(w.dbCodigo->isEnabled());
    QCOMPARE(t.scalar("SELECT NOMEUSER FROM Users WHERE CODUSER='JO'").toString(),
             QStringLiteral("JOANA D"));
    // Renaming leaves the stored password as it was.
    QCOMPARE(t.scalar("SELECT SENHA FROM Users WHERE CODUSER='JO'").toString(), stored);

    // A duplicate code is refused and the typed values stay.
    addUser(w, QStringLiteral("JO"), QStringLiteral("OUTRA"));
    QCOMPARE(p.lastCaption(), QStringLiteral("Impossível Gravar o Registro"));
    // The error text begins with "ERRO  :", two spaces, followed by a quote.
    QVERIFY(p.lastText().startsWith(QStringLiteral("ERRO  : \"")));
    QVERIFY(w.btGravar->isEnabled());
    QCOMPARE(w.dbNome->text(), QStringLiteral("OUTRA"));
    // The refused insert added no second set of rights rows.
    QCOMPARE(count(t, "SELECT COUNT(*) FROM Acessos WHERE CODUSER='JO'"), options);
}

void TstUsers::saveWithEmptyCodeKeepsAdding() {
    TestDb t;
    QVERIFY(t.ok());
    ScriptedPresenter p;
    UsersDialog w(t.db());
    const int users = count(t, "SELECT COUNT(*) FROM Users");
    // Without an initial password in the installation no user is added without one.
    addUser(w, QStringLiteral("NV"), QStringLiteral("NOVO"));
    // The message names the missing initial password and no user was written.
    QCOMPARE(p.lastCaption(), QStringLiteral("Impossível Gravar o Registro"));
    QVERIFY(p.lastText().contains(QStringLiteral("senha inicial")));
    QCOMPARE(count(t, "SELECT COUNT(*) FROM Users"), users);
    // Cancelling leaves the refused insert before the initial password is stored and a new attempt
    // begins.
    w.btCancelar->click();
    QVERIFY(Passwords::storeInitialPassword(QStringLiteral("AB12"), nullptr));
    addUser(w, QString(), QStringLiteral("SEM CODIGO"));
    // An empty code is refused even with an initial password. The form stays in insert mode with
    // the typed name kept, and no rights row with an empty or NULL code is written.
    QCOMPARE(p.lastCaption(), QStringLiteral("Impossível Gravar o Registro"));
    QVERIFY(w.btGravar->isEnabled());
    QCOMPARE(w.dbNome->text(), QStringLiteral("SEM CODIGO"));
    QCOMPARE(count(t, "SELECT COUNT(*) FROM Users"), users);
    QCOMPARE(count(t, "SELECT COUNT(*) FROM Acessos WHERE CODUSER IS NULL OR CODUSER=''"), 0);
}

void TstUsers::deleteRemovesRights() {
    TestDb t;
    QVERIFY(t.ok());
    QVERIFY(Passwords::storeInitialPassword(QStringLiteral("AB12"), nullptr));
    ScriptedPresenter p;
    UsersDialog w(t.db());
    addUser(w, QStringLiteral("ZE"), QStringLiteral("ZE"));
    // A movement row recorded by ZE, to see what deleting the user does to it.
    QVERIFY(t.exec("INSERT INTO DebCred (CODCLIENTE, DATACD, HORACD, TIPO, PONTOS, CODUSER) "
                   "VALUES (1, CURRENT_DATE, CURRENT_TIME, 'C', 5, 'ZE')"));
    QVERIFY(w.admin().users().locate(QStringLiteral("CODUSER"), QStringLiteral("ZE")));
    // The next question is answered No, so the first delete only asks and keeps ZE.
    p.no();
    w.btExcluir->click();
    QCOMPARE(p.lastText(), QStringLiteral("Deseja excluir esse registro ?"));
    QCOMPARE(count(t, "SELECT COUNT(*) FROM Users WHERE CODUSER='ZE'"), 1);
    // Answered Yes: ZE and its rights rows go, ZE's DebCred row stays, and ADM's rights are
    // untouched.
    p.yes();
    w.btExcluir->click();
    QCOMPARE(count(t, "SELECT COUNT(*) FROM Users WHERE CODUSER='ZE'"), 0);
    QCOMPARE(count(t, "SELECT COUNT(*) FROM Acessos WHERE CODUSER='ZE'"), 0);
    QCOMPARE(count(t, "SELECT COUNT(*) FROM DebCred WHERE CODUSER='ZE'"), 1);
    QVERIFY(count(t, "SELECT COUNT(*) FROM Acessos WHERE CODUSER='ADM'") > 0);
}

void TstUsers::passwordMessages_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("anterior");
    QTest::addColumn<QString>("nova");
    QTest::addColumn<QString>("conf");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("focus");
    // Focus values name the field a problem sends the user back to; -1 means no problem was
    // returned.
    const int A = PasswordChange::Anterior, N = PasswordChange::Nova;
    QTest::newRow("leaving wrong previous") << "leavePrev"
                                            << "9999"
                                            << ""
                                            << ""
                                            << "Senha inválida!" << A;
    // Leaving the previous field empty raises nothing; an empty or wrong previous password is only
    // refused on entering "Nova:".
    QTest::newRow("leaving empty previous") << "leavePrev"
                                            << ""
                                            << ""
                                            << ""
                                            << "" << -1;
    QTest::newRow("leaving right previous") << "leavePrev"
                                            << "1234"
                                            << ""
                                            << ""
                                            << "" << -1;
    QTest::newRow("entering new, wrong previous") << "enterNew"
                                                  << "12"
                                                  << ""
                                                  << ""
                                                  << "A senha anterior não confere!" << A;
    QTest::newRow("leaving new empty") << "leaveNew"
                                       << "1234"
                                       << ""
                                       << ""
                                       << "Senha inválida!" << N;
    // Confirming checks the previous password before comparing the new ones, so "XY" against "AB"
    // is never reached. This message differs from the one raised on entering "Nova:".
    QTest::newRow("confirm wrong previous first") << "confirm"
                                                  << "1235"
                                                  << "AB"
                                                  << "XY"
                                                  << "Senha Anterior não confere!" << A;
    const QString length = QStringLiteral("A senha precisa ter de 4 a 64 caracteres.");
    // Length bounds are 4 to 64: 3 and 65 are refused, while 5 and 64 pass.
    QTest::newRow("leaving new of three") << "leaveNew"
                                          << "1234"
                                          << "ABC"
                                          << "" << length << N;
    QTest::newRow("leaving new of 64") << "leaveNew"
                                       << "1234" << QString(64, 'A') << ""
                                       << "" << -1;
    QTest::newRow("confirm three") << "confirm"
                                   << "1234"
                                   << "ABC"
                                   << "ABC" << length << N;
    QTest::newRow("confirm 65") << "confirm"
                                << "1234" << QString(65, 'A') << QString(65, 'A') << length << N;
    QTest::newRow("confirm five") << "confirm"
                                  << "1234"
                                  << "ABCDE"
                                  << "ABCDE"
                                  << "" << -1;
    QTest::newRow("confirm differs in one char") << "confirm"
                                                 << "1234"
                                                 << "ABCD"
                                                 << "ABCE"
                                                 << "As senhas não conferem !" << N;
    QTest::newRow("confirm ok") << "confirm"
                                << "1234"
                                << "ABCD"
                                << "ABCD"
                                << "" << -1;
}

void TstUsers::passwordMessages() {
    QFETCH(QString, step);
    QFETCH(QString, anterior);
    QFETCH(QString, nova);
    QFETCH(QString, conf);
    QFETCH(QString, message);
    QFETCH(int, focus);
    // Stored protected, and as clear text left by an earlier installation.
    for (const QString &stored :
         {Passwords::hash(QStringLiteral("1234")), QStringLiteral("1234")}) {
        // Every case runs against a hash of "1234" and against "1234" in clear, and both must give
        // the same answer.
        const PasswordChange c(stored);
        std::optional<PasswordChange::Problem> r;
        if (step == "leavePrev")
            r = c.leavingPrevious(anterior);
        else if (step == "enterNew")
            r = c.enteringNew(anterior);
        else if (step == "leaveNew")
            r = c.leavingNew(nova);
        else
            r = c.confirm(anterior, nova, conf);
        // No problem maps to an empty message and focus -1, matching the data rows.
        QCOMPARE(r ? r->message : QString(), message);
        QCOMPARE(r ? int(r->focus) : -1, focus);
    }
}

void TstUsers::confirmStoresProtectedPassword() {
    TestDb t;
    QVERIFY(t.ok());
    ScriptedPresenter p;
    UsersDialog w(t.db());
    QVERIFY(w.admin().users().locate(QStringLiteral("CODUSER"), QStringLiteral("ADM")));
    const QString before = t.scalar("SELECT SENHA FROM Users WHERE CODUSER='ADM'").toString();
    // Opens the password group directly rather than through the button.
    w.btSenhasClick();
    QVERIFY(!w.GrupoSenha->isHidden());
    // A wrong previous password changes nothing.
    w.SenhaAnterior->setText(QStringLiteral("4321"));
    w.NovaSenha->setText(QStringLiteral("WXYZ"));
    w.ConfSenha->setText(QStringLiteral("WXYZ"));
    w.btConfirmar->click();
    QCOMPARE(p.lastText(), QStringLiteral("Senha Anterior não confere!"));
    QCOMPARE(t.scalar("SELECT SENHA FROM Users WHERE CODUSER='ADM'").toString(), before);
    // Only the previous password is corrected; the new and confirmation fields still hold WXYZ
    // from before.
    w.SenhaAnterior->setText(QStringLiteral("1234"));
    w.btConfirmar->click();
    // A successful change hides the group. The stored value is protected and does not contain the
    // new password in clear.
    QVERIFY(w.GrupoSenha->isHidden());
    const QString after = t.scalar("SELECT SENHA FROM Users WHERE CODUSER='ADM'").toString();
    QVERIFY(Passwords::isProtected(after));
    QVERIFY(!after.contains(QStringLiteral("WXYZ")));
    Login login(t.db());
    QVERIFY(login.load());
    // Sign-in by name with the lower-case "wxyz" succeeds for the password typed as "WXYZ".
    QCOMPARE(login.check(QStringLiteral("ADMINISTRADOR"), QStringLiteral("wxyz"), nullptr),
             Login::Ok);
}

void TstUsers::rightsSavedTakeEffectAtNextLogin() {
    TestDb t;
    QVERIFY(t.ok());
    ScriptedPresenter p;
    UsersDialog w(t.db());
    QVERIFY(w.admin().users().locate(QStringLiteral("CODUSER"), QStringLiteral("ADM")));
    // The description of option 1002 is the text of its item in the rights list.
    const QString clientes = t.scalar("SELECT DESCRICAO FROM Opcoes WHERE TAG='1002'").toString();
    // Replaces how the rights window is run, so the test drives it in place and checks it before
    // saving.
    w.runRightsWindow = [&](QDialog *d) {
        auto *a = qobject_cast<AccessRightsDialog *>(d);
        QCOMPARE(a->lblUsuario->text(), QStringLiteral("ADMINISTRADOR"));
        // The first item is a heading and cannot be checked.
        QCOMPARE(a->Lista->item(0)->text(), QStringLiteral("Opções"));
        QVERIFY(!(a->Lista->item(0)->flags() & Qt::ItemIsUserCheckable));
        const auto items = a->Lista->findItems(clientes, Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first()->checkState(), Qt::Checked);
        items.first()->setCheckState(Qt::Unchecked);
        a->btGravar->click();
    };
    w.btAcessos->click();
    // Only option 1002 is switched off for ADM; every other row stays 'T'.
    QCOMPARE(t.scalar("SELECT ATIVA FROM Acessos a JOIN Opcoes o ON o.OPCAO=a.OPCAO "
                      "WHERE a.CODUSER='ADM' AND o.TAG='1002'")
                 .toString(),
             QStringLiteral("F"));
    QCOMPARE(count(t, "SELECT COUNT(*) FROM Acessos WHERE CODUSER='ADM' AND ATIVA='F'"), 1);
    Login login(t.db());
    QVERIFY(login.load());
    // The lookup answers per option tag: false for the option switched off, true for one left on.
    const Rights::Lookup rights = login.rightsOf(QStringLiteral("ADM"));
    QCOMPARE(rights(QStringLiteral("1002")), std::optional<bool>(false));
    QCOMPARE(rights(QStringLiteral("1001")), std::optional<bool>(true));
}

void TstUsers::rightsCancelWritesNothing() {
    TestDb t;
    QVERIFY(t.ok());
    ScriptedPresenter p;
    UsersDialog w(t.db());
    w.runRightsWindow = [](QDialog *d) {
        auto *a = qobject_cast<AccessRightsDialog *>(d);
        // Unchecks every item after the heading, then cancels.
        for (int i = 1; i < a->Lista->count(); ++i)
            a->Lista->item(i)->setCheckState(Qt::Unchecked);
        a->btCancelar->click();
    };
    w.btAcessos->click();
    // No row lost its 'T', so cancelling wrote nothing.
    QCOMPARE(count(t, "SELECT COUNT(*) FROM Acessos WHERE ATIVA<>'T'"), 0);
}

void TstUsers::resetUser() {
    TestDb t;
    QVERIFY(t.ok());
    QString report, error;
    // No initial password in the installation: nothing is changed.
    QVERIFY(!UsersAdmin::resetUser(t.db(), QStringLiteral("ADM"), &report, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(Passwords::storeInitialPassword(QStringLiteral("ZZ99"), nullptr));
    // An unknown code fails with an error that names the code.
    QVERIFY(!UsersAdmin::resetUser(t.db(), QStringLiteral("NAO"), &report, &error));
    QVERIFY(error.contains(QStringLiteral("NAO")));
    // Locked out: every right off, one rights row missing, waiting after wrong passwords.
    QVERIFY(t.exec("UPDATE Acessos SET ATIVA='F' WHERE CODUSER='ADM'"));
    // Records 9 failed sign-ins stamped with the current time under ADM's failures key.
    QVERIFY(Installer::setSharedValue(t.db(), Login::failuresKey("ADM"),
                                      "9 " + QDateTime::currentDateTime().toString(Qt::ISODate),
                                      nullptr));
    // Removes one of ADM's rights rows, which the reset must recreate.
    QVERIFY(t.exec("DELETE FROM Acessos WHERE CODUSER='ADM' AND OPCAO='009'"));
    QVERIFY2(UsersAdmin::resetUser(t.db(), QStringLiteral("ADM"), &report, &error),
             qPrintable(error));
    // The report names the user but never shows the initial password.
    QVERIFY(report.contains(QStringLiteral("ADM")));
    QVERIFY(!report.contains(QStringLiteral("ZZ99")));
    // After the reset ADM has exactly one rights row per option, and all of them are active.
    QCOMPARE(count(t, "SELECT COUNT(*) FROM Acessos WHERE CODUSER='ADM' AND ATIVA='T'"),
             count(t, "SELECT COUNT(*) FROM Opcoes"));
    QCOMPARE(count(t, "SELECT COUNT(*) FROM Acessos WHERE CODUSER='ADM'"),
             count(t, "SELECT COUNT(*) FROM Opcoes"));
    Login login(t.db());
    QVERIFY(login.load());
    QCOMPARE(login.check(QStringLiteral("ADMINISTRADOR"), QStringLiteral("zz99"), nullptr),
             Login::Ok);
    // Signs in with the initial password in lower case, and the user is then required to change
    // it.
    QVERIFY(login.mustChangePassword());
    // Who reset whom and when stays where an administrator sees it.
    const QStringList history = UsersAdmin::resetHistory(t.db());
    QCOMPARE(history.size(), 1);
    // The entry starts with the user code and today's date in dd/MM/yyyy format, and ends with the
    // system user and host name.
    QVERIFY2(history.first().startsWith("ADM: " + QDate::currentDate().toString("dd/MM/yyyy")),
             qPrintable(history.first()));
    QVERIFY2(history.first().endsWith(QStringLiteral(" por %1 na estação %2")
                                          .arg(Log::systemUserName(), QSysInfo::machineHostName())),
             qPrintable(history.first()));
}

void TstUsers::resetUserCommand() {
    TestDb t;
    QVERIFY(t.ok());
    QVERIFY(Passwords::storeInitialPassword(QStringLiteral("QW12"), nullptr));
    QVERIFY(t.exec("UPDATE Acessos SET ATIVA='F' WHERE CODUSER='ADM'"));
    // The embedded engine lets one process at a time use the file.
    t.connection().close();
    QProcess admin;
    // The tool is found in ../tools next to the test binary's directory.
    admin.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/lumivar-admin"),
                {QStringLiteral("reset-user"), QStringLiteral("ADM")});
    // Allows the tool up to 60 seconds to finish.
    QVERIFY(admin.waitForFinished(60000));
    const QString out = QString::fromUtf8(admin.readAllStandardOutput());
    QCOMPARE(admin.exitCode(), 0);
    QVERIFY2(out.contains(QStringLiteral("ADM")), qPrintable(out));
    // The output names the user but not the initial password.
    QVERIFY(!out.contains(QStringLiteral("QW12")));
    QString error;
    // Reopens the connection once the tool has exited, so the reset can be checked.
    QVERIFY2(t.connection().open(t.settings(), &error), qPrintable(error));
    QCOMPARE(count(t, "SELECT COUNT(*) FROM Acessos WHERE CODUSER='ADM' AND ATIVA<>'T'"), 0);
    QVERIFY(Passwords::verify(QStringLiteral("QW12"),
                              t.scalar("SELECT SENHA FROM Users WHERE CODUSER='ADM'").toString()));
    QFile log(Log::file());
    QVERIFY(log.open(QIODevice::ReadOnly));
    // The tool also writes the reset to the shared log file.
    QVERIFY(QString::fromUtf8(log.readAll()).contains(QStringLiteral("reset-user: usuário ADM")));
    // Closed again so the tool can open the database for its "check" command.
    t.connection().close();
    admin.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/lumivar-admin"),
                {QStringLiteral("check")});
    QVERIFY(admin.waitForFinished(60000));
    const QString checked = QString::fromUtf8(admin.readAllStandardOutput());
    QVERIFY2(checked.contains(QStringLiteral("Senhas reiniciadas (reset-user):\n  ADM: ")),
             qPrintable(checked));
    // Reopened so the test can continue after the tool has run.
    QVERIFY(t.connection().open(t.settings(), &error));
    // An unknown code is reported and fails.
    t.connection().close();
    admin.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/lumivar-admin"),
                {QStringLiteral("reset-user"), QStringLiteral("XYZ")});
    QVERIFY(admin.waitForFinished(60000));
    // Exit code 1 and an error on standard error naming the unknown code.
    QCOMPARE(admin.exitCode(), 1);
    QVERIFY(QString::fromUtf8(admin.readAllStandardError()).contains(QStringLiteral("XYZ")));
    QVERIFY(t.connection().open(t.settings(), &error));
}

void TstUsers::leavingWrongPreviousShowsOneMessage() {
    TestDb t;
    QVERIFY(t.ok());
    ScriptedPresenter p;
    UsersDialog w(t.db());
    QVERIFY(openPasswordGroup(w));
    // ADM's password is 1234, so "1111" is wrong.
    QTest::keyClicks(w.SenhaAnterior, QStringLiteral("1111"));
    QTest::keyClick(w.SenhaAnterior, Qt::Key_Tab);
    QTRY_VERIFY(!p.shown.isEmpty());
    // A short wait after the first message lets a second one arrive if the field were checked
    // twice; exactly one message must remain.
    QTest::qWait(50);
    QCOMPARE(p.texts(), QStringList{QStringLiteral("Senha inválida!")});
    QTRY_VERIFY(w.SenhaAnterior->hasFocus());
    // Entering "Nova:" with the previous password still wrong.
    p.clear();
    w.SenhaAnterior->clear();
    // Tabbing into "Nova:" with the previous password cleared is refused with a different message,
    // and focus returns to "Anterior:".
    QTest::keyClick(w.SenhaAnterior, Qt::Key_Tab);
    QTRY_VERIFY(!p.shown.isEmpty());
    QCOMPARE(p.texts(), QStringList{QStringLiteral("A senha anterior não confere!")});
    QTRY_VERIFY(w.SenhaAnterior->hasFocus());
    // Right previous password: "Nova:" left empty is refused.
    p.clear();
    QTest::keyClicks(w.SenhaAnterior, QStringLiteral("1234"));
    QTest::keyClick(w.SenhaAnterior, Qt::Key_Tab);
    QTRY_VERIFY(w.NovaSenha->hasFocus());
    // With the right previous password, leaving "Nova:" empty is refused and focus stays there.
    QTest::keyClick(w.NovaSenha, Qt::Key_Tab);
    QTRY_VERIFY(!p.shown.isEmpty());
    QCOMPARE(p.texts(), QStringList{QStringLiteral("Senha inválida!")});
    QTRY_VERIFY(w.NovaSenha->hasFocus());
}

// A password of 64 characters is typed whole into the password group, stored, and signs
// in; a 65th character typed is not taken.
void TstUsers::longPasswordTyped() {
    TestDb t;
    QVERIFY(t.ok());
    ScriptedPresenter p;
    UsersDialog w(t.db());
    QVERIFY(openPasswordGroup(w));
    // "LONGA123" repeated 8 times gives 64 characters, the longest length allowed.
    const QString password = QStringLiteral("LONGA123").repeated(8);
    QTest::keyClicks(w.SenhaAnterior, QStringLiteral("1234"));
    QTest::keyClick(w.SenhaAnterior, Qt::Key_Tab);
    QTRY_VERIFY(w.NovaSenha->hasFocus());
    QTest::keyClicks(w.NovaSenha, password + QStringLiteral("Z"));
    // The extra "Z" typed after the 64 characters is not taken by the field.
    QCOMPARE(w.NovaSenha->text(), password);
    QTest::keyClick(w.NovaSenha, Qt::Key_Tab);
    QTRY_VERIFY(w.ConfSenha->hasFocus());
    QTest::keyClicks(w.ConfSenha, password);
    QTest::keyClick(w.ConfSenha, Qt::Key_Tab);
    QTRY_VERIFY(w.btConfirmar->hasFocus());
    // Tabbing from the confirmation field reaches the confirm button, and Space presses it.
    QTest::keyClick(w.btConfirmar, Qt::Key_Space);
    QTRY_VERIFY(w.GrupoSenha->isHidden());
    QVERIFY2(p.shown.isEmpty(), qPrintable(p.lastText()));
    Login login(t.db());
    QVERIFY(login.load());
    // Signs in with the lower-case form of the 64-character password.
    QCOMPARE(login.check(QStringLiteral("ADMINISTRADOR"), password.toLower(), nullptr), Login::Ok);
}

// Creates the application object Qt Test needs and runs every private slot as a test.
QTEST_MAIN(TstUsers)
#include "tst_users.moc"
