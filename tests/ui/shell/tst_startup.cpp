/*
 * Tests the program's start-up path and its login window without a person at the screen.
 * runLumivar is run against a temporary LUMIVAR_HOME or a TestDb. ScriptedPresenter records each
 * message box request (caption, text, buttons, icon) and gives the scripted answer, such as no()
 * or ok(), while Hands drives real modal windows by keys and clicks. The first tests cover what
 * happens before any main window exists: the Config.ini reader, the box for an unreachable or held
 * database, the version check against other open connections, and the single-instance lock. The
 * later tests build MainWindow and LoginDialog directly to check menus, handlers, rights, login
 * messages, the forced change of the initial password, the 64-character limit and the wait after
 * wrong passwords.
 */
#include "domain/security/login.h"
#include "domain/security/passwords.h"
#include "foundation/inifile.h"
#include "foundation/installation.h"
#include "foundation/workstationsettings.h"
#include "hands.h"
#include "otherprogram.h"
#include "scriptedpresenter.h"
#include "testdb.h"
#include "ui/security/logindialog.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/rights.h"
#include "ui/shell/startup.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

class TstStartup : public QObject {
    Q_OBJECT
  private slots:
    void configIni();
    void unreachableDatabase();
    void databaseHeldByAnotherProgram();
    void retryReconnects();
    void upgradeWaitsForOtherWorkstations();
    void secondInstance();
    void menuTagsAndSair();
    void everyMenuItemHasHandler();
    void loginMessages();
    void rights();
    void clearTextPassword();
    void initialPasswordChangedAtLogin();
    void longPasswords_data();
    void longPasswords();
    void waitSaidInWindow();
    void qtTextsInPortuguese();
};

namespace {
// The user's name and password typed into the login window, then "Ok".
void writeFile(const QString &path, const QByteArray &bytes) {
    // Writes the bytes exactly as given, with no text-mode conversion, so each test controls line
    // endings and encoding. QVERIFY here returns only from writeFile: a failed open is still
    // recorded, but the calling test goes on.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

void TstStartup::configIni() {
    QTemporaryDir dir;
    // ConfigIni looks under LUMIVAR_HOME, so an empty temporary directory gives the case with no
    // file, and the default database path is built from that directory.
    qputenv("LUMIVAR_HOME", dir.path().toUtf8());
    // No file: the defaults.
    QCOMPARE(ConfigIni::host(), QString("127.0.0.1"));
    QCOMPARE(ConfigIni::database(), dir.path() + "/Database/Lumivar.fdb");
    QCOMPARE(ConfigIni::filipeta(), QString("N"));
    // Windows-1252: the section name holds "Ã" as one byte; an empty Host stays empty.
    writeFile(dir.path() + "/Config.ini",
              "[BancoDedados]\r\nHost=\r\nDatabase=/x/y.fdb\r\n[IMPRESS\xc3O]\r\nFilipeta=S\r\n");
    QCOMPARE(ConfigIni::host(), QString(""));
    QCOMPARE(ConfigIni::database(), QString("/x/y.fdb"));
    QCOMPARE(ConfigIni::filipeta(), QString("S"));
    // The same file written by a Linux editor in UTF-8; read again on every call.
    writeFile(dir.path() + "/Config.ini",
              "[bancodedados]\nhost = srv/3051\n[IMPRESSÃO]\nFilipeta=N\nPorta=/tmp/lp\n");
    // Lower-case section and key names still match, and so do spaces around '='; host comes back
    // as srv/3051.
    QCOMPARE(ConfigIni::host(), QString("srv/3051"));
    QCOMPARE(ConfigIni::filipeta(), QString("N"));
    // Porta is read from the same printing section as Filipeta.
    QCOMPARE(ConfigIni::porta(), QString("/tmp/lp"));
}

void TstStartup::unreachableDatabase() {
    QTemporaryDir dir;
    qputenv("LUMIVAR_HOME", dir.path().toUtf8());
    // An empty Host with a Database path that does not exist gives the local-file form of the
    // error.
    writeFile(dir.path() + "/Config.ini",
              "[BancoDedados]\r\nHost=\r\nDatabase=" + dir.path().toUtf8() + "/none.fdb\r\n");
    // "Sair" ends the program.
    ScriptedPresenter p;
    // The answer given to the Retry/Quit box is the quit choice, so runLumivar returns 0 after
    // exactly one box and makes no second attempt.
    p.no();
    QCOMPARE(runLumivar(*qApp), 0);
    QCOMPARE(p.shown.size(), 1);
    QCOMPARE(p.shown.first().caption, QString("Erro!"));
    QCOMPARE(p.shown.first().buttons, MessageBoxRequest::RetryQuit);
    // What was tried and why.
    const QString text = p.shown.first().text;
    QVERIFY2(text.startsWith("Não foi possível conectar o Banco de Dados!\n\n"
                             "Arquivo do banco de dados: " +
                             dir.path() + "/none.fdb\nMotivo: "),
             qPrintable(text));
    // The reason's wording is not fixed here. Only its presence is checked: more than 5 characters
    // after "Motivo: ".
    QVERIFY2(text.section("Motivo: ", 1).size() > 5, qPrintable(text));
    // A failed connection must not create the missing database file.
    QVERIFY(!QFile::exists(dir.path() + "/none.fdb"));
    // No main window was left behind.
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<MainWindow *>(w));
    // A server is named with its port.
    writeFile(dir.path() + "/Config.ini",
              "[BancoDedados]\r\nHost=127.0.0.1/1\r\nDatabase=/srv/loja.fdb\r\n");
    // Empties the recorded boxes so that lastText refers only to the second run.
    p.clear();
    QCOMPARE(runLumivar(*qApp), 0);
    QVERIFY2(p.lastText().contains("Servidor: 127.0.0.1, porta 1\nBanco de dados no servidor: "
                                   "/srv/loja.fdb\nMotivo: o servidor não respondeu"),
             qPrintable(p.lastText()));
}

// The embedded file is open in another program: the box says so, whatever the engine's
// message.
void TstStartup::databaseHeldByAnotherProgram() {
    TestDb t;
    QVERIFY(t.ok());
    // The test's own connection is closed so that OtherProgram is what holds the embedded file.
    t.connection().close();
    OtherProgram other(t.settings().database);
    // Precondition: the other process must already hold the file before start-up begins, or the
    // box would not give this reason.
    QVERIFY(other.holds());
    ScriptedPresenter p;
    p.no();
    QCOMPARE(runLumivar(*qApp), 0);
    QCOMPARE(p.shown.size(), 1);
    QVERIFY2(p.lastText().endsWith(
                 "\nMotivo: O banco de dados está aberto por outro programa nesta estação. Feche "
                 "o outro programa ou configure um servidor Firebird (Host) para várias estações."),
             qPrintable(p.lastText()));
}

// The database comes back while the box is shown: "Tentar de novo" opens it and the
// login window follows.
void TstStartup::retryReconnects() {
    TestDb t;
    QVERIFY(t.ok());
    t.connection().close();
    const QString db = t.settings().database, away = db + ".fora";
    // Moving the file away makes the first connection fail. The modal handler moves it back while
    // the box is open, so the retry can succeed.
    QVERIFY(QFile::rename(db, away));
    bool boxShown = false, loginOpened = false, back = false;
    QString text;
    QStringList captions;
    // Nothing here may stop before the box is answered: it would wait for ever.
    Hands::onNextModal([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return;
        boxShown = true;
        text = box->text();
        // Records whether the file was restored, which the QVERIFY after runLumivar checks.
        back = QFile::rename(away, db);
        QPushButton *retry = nullptr;
        const QList<QAbstractButton *> buttons = box->buttons();
        for (QAbstractButton *b : buttons) {
            captions << b->text();
            if (b->text() == "&Tentar de novo")
                retry = qobject_cast<QPushButton *>(b);
        }
        // If there is no retry button, the box is closed with Escape so runLumivar can return; the
        // caption comparison below then reports which buttons there were.
        if (!retry) {
            Hands(box).press(Qt::Key_Escape);
            return;
        }
        Hands(box).click(retry);
        // Set only after retry is clicked, so it catches the next modal. The login window is
        // expected there and is closed with its own button, which ends runLumivar with 0.
        Hands::onNextModal([&](QWidget *next) {
            auto *login = qobject_cast<LoginDialog *>(next);
            if (!login)
                return;
            loginOpened = login->opened();
            Hands(login).click(login->btFechar);
        });
    });
    QCOMPARE(runLumivar(*qApp), 0);
    QVERIFY(boxShown && back);
    // Both buttons are checked, and their order too: retry first, then quit.
    QCOMPARE(captions, QStringList({"&Tentar de novo", "Sai&r"}));
    QVERIFY2(text.contains("Arquivo do banco de dados: " + db), qPrintable(text));
    QVERIFY(loginOpened);
}

// A program newer than the database finds another workstation on it: it changes nothing,
// says who is connected, and opens no window.
void TstStartup::upgradeWaitsForOtherWorkstations() {
    TestDb t;
    QVERIFY(t.ok());
    // The stored VERSAO becomes 7, which makes an upgrade of the database due when the program
    // starts.
    QVERIFY(t.exec("UPDATE Lumivar SET VALOR = '7' WHERE CHAVE = 'VERSAO'"));
    t.connection().close();
    QString error;
    // A second named connection stands for another workstation and stays open for the whole of
    // runLumivar.
    QVERIFY2(Db::open("outra_estacao", t.settings(), &error), qPrintable(error));
    // The guard closes that connection even when a QVERIFY or QCOMPARE returns early.
    const auto closeOther = qScopeGuard([] { Db::close("outra_estacao"); });
    ScriptedPresenter p;
    QCOMPARE(runLumivar(*qApp), 0);
    QCOMPARE(p.shown.size(), 1);
    QCOMPARE(p.shown.first().caption, QString("Mensagem"));
    QVERIFY2(p.lastText().startsWith("O banco de dados precisa ser atualizado para esta versão "
                                     "do Lumivar, mas está aberto em: "),
             qPrintable(p.lastText()));
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<MainWindow *>(w));
    // VERSAO is read back through the other connection: it still reads 7, which shows that no
    // upgrade step ran.
    QSqlQuery q(QSqlDatabase::database("outra_estacao"));
    QVERIFY(q.exec("SELECT VALOR FROM Lumivar WHERE CHAVE = 'VERSAO'") && q.next());
    QCOMPARE(q.value(0).toString(), QString("7"));
}

void TstStartup::secondInstance() {
    QTemporaryDir dir;
    qputenv("LUMIVAR_HOME", dir.path().toUtf8());
    // tryLock(0) takes the start-up lock without waiting. runLumivar then finds it held and shows
    // only the "already running" text.
    QLockFile other(startupLockPath());
    QVERIFY(other.tryLock(0));
    ScriptedPresenter p;
    QCOMPARE(runLumivar(*qApp), 0);
    QCOMPARE(p.texts(), QStringList{"Este programa já está sendo executado!"});
}

void TstStartup::menuTagsAndSair() {
    MainWindow m;
    QCOMPARE(m.windowTitle(), QString("Lumivar - Gestão de Programa de Fidelidade!"));
    const QList<QAction *> top = m.menuBar()->actions();
    // Four top-level menus, and the caption of the last one reads "Sair" once it goes through
    // plainCaption.
    QCOMPARE(top.size(), 4);
    QCOMPARE(MainWindow::plainCaption(top.last()->text()), QString("Sair"));
    // Rights tags as menu items carry them: Relatrios1 has 3006, while VendasProdutosServios2 has
    // 0.
    QCOMPARE(Rights::tagOf(m.menuItem("Relatrios1")), 3006);
    QCOMPARE(Rights::tagOf(m.menuItem("VendasProdutosServios2")), 0);
    QCOMPARE(m.menuItem("Vendas1")->menu()->actions().size(), 2);
    QVERIFY(m.findChild<QToolButton *>("btLanc"));
    ScriptedPresenter p;
    p.no();
    // Exit asks for confirmation first, and the scripted no() answers it.
    m.trigger(MenuEntry::Exit);
    QCOMPARE(p.lastText(), QString("Deseja sair do sistema?"));
    // Answering "Não" leaves the program running.
    QVERIFY(QApplication::topLevelWidgets().contains(&m));
}

// Every menu item that opens something, and the toolbar's quick entry, has a handler
// once the windows are registered: none answers "not available".
void TstStartup::everyMenuItemHasHandler() {
    MainWindow m;
    // A default, unopened QSqlDatabase is enough because only handler registration is checked
    // here; no handler is run.
    registerWindows(&m, QSqlDatabase(), WorkstationSettings::read());
    const QList<MenuEntry> items = MainWindow::leafEntries();
    // The number of leaf entries is pinned, so adding or removing a menu item must change this
    // count.
    QCOMPARE(items.size(), 34);
    for (MenuEntry e : items)
        QVERIFY2(m.hasHandler(e), qPrintable(m.menuItem(e)->objectName()));
    QVERIFY(m.hasHandler(MenuEntry::QuickEntry));
}

void TstStartup::loginMessages() {
    TestDb t;
    QVERIFY(t.ok());
    MainWindow m;
    LoginDialog login(t.db());
    QVERIFY(login.opened());
    QCOMPARE(login.versao->text(), QString("versão 2.0.0.16"));
    // Before a user is applied, the customers button is disabled.
    QVERIFY(!m.btClientes->isEnabled());
    ScriptedPresenter p;
    login.show();
    QTest::keyClicks(login.edNome, "nobody");
    // The name box upper-cases what is typed.
    QCOMPARE(login.edNome->currentText(), QString("NOBODY"));
    login.btOk->click();
    QCOMPARE(p.lastText(), QString("Usuário não cadastrado !"));
    QCOMPARE(p.shown.last().icon, MessageBoxRequest::Error);
    login.edNome->setEditText("");
    QTest::keyClicks(login.edNome, "administrador");
    // The box keeps 64 characters, the longest password.
    QTest::keyClicks(login.EdSenha, QString(65, '1'));
    QCOMPARE(login.EdSenha->text(), QString(64, '1'));
    login.EdSenha->setText("9999");
    login.btOk->click();
    QCOMPARE(p.lastText(), QString("A senha não confere !"));
    // A wrong password keeps the window open for another try.
    QVERIFY(login.isVisible());
    login.EdSenha->setText("1234");
    login.btOk->click();
    QCOMPARE(login.result(), int(QDialog::Accepted));
    // The start-up applies the user the login returns.
    m.applyUser(login.signedIn());
    QCOMPARE(login.signedIn().code, QString("ADM"));
    QCOMPARE(m.CodUserAtual, QString("ADM"));
    QVERIFY(m.btClientes->isEnabled());
}

void TstStartup::rights() {
    TestDb t;
    QVERIFY(t.ok());
    // A user with "Relatórios" (3006) and "Clientes" (1002) switched off, and "Sair" too.
    auto off = [&](const char *tag) {
        QVERIFY(t.exec("UPDATE Acessos SET ATIVA = 'F' WHERE CODUSER = 'ADM' AND OPCAO = "
                       "(SELECT OPCAO FROM Opcoes WHERE TAG = ?)",
                       {QString::fromLatin1(tag)}));
    };
    off("3006");
    off("1002");
    off("40");
    // Lower-case "t" does not count as enabled.
    QVERIFY(t.exec("UPDATE Acessos SET ATIVA = 't' WHERE CODUSER = 'ADM' AND OPCAO = "
                   "(SELECT OPCAO FROM Opcoes WHERE TAG = '2000')"));
    // An option without a rights row leaves its item as it is.
    QVERIFY(t.exec("DELETE FROM Acessos WHERE CODUSER = 'ADM' AND OPCAO = "
                   "(SELECT OPCAO FROM Opcoes WHERE TAG = '300601')"));
    MainWindow m;
    // This item is disabled before login, so the check after applyUser shows whether its state was
    // left alone.
    m.menuItem("BrindesResgatados1")->setEnabled(false);
    LoginDialog login(t.db());
    login.edNome->setEditText("ADMINISTRADOR");
    login.EdSenha->setText("1234");
    ScriptedPresenter p;
    login.btOk->click();
    // A correct name and password show no box at all.
    QVERIFY(p.shown.isEmpty());
    m.applyUser(login.signedIn());
    QVERIFY(!m.menuItem("Relatrios1")->isEnabled());
    QVERIFY(m.menuItem("Aniversariantes1")->isEnabled());
    QVERIFY(!m.menuItem("Clientes1")->isEnabled());
    // The customers toolbar button follows the Clientes right, as the menu item does.
    QVERIFY(!m.btClientes->isEnabled());
    QVERIFY(m.btLanc->isEnabled());
    // Sair stays enabled even though its right was switched off above.
    QVERIFY(m.menuItem("Sair1")->isEnabled());
    QVERIFY(!m.menuItem("Calendario1")->isEnabled());
    QVERIFY(!m.menuItem("BrindesResgatados1")->isEnabled());
    QVERIFY(m.menuItem("Exportardadosdeclientes1")->isEnabled());
    // A disabled item cannot be run.
    QVERIFY(!m.trigger(MenuEntry::Customers));
}

void TstStartup::clearTextPassword() {
    TestDb t;
    QVERIFY(t.ok());
    QVERIFY(
        t.exec("INSERT INTO Users (CODUSER, NOMEUSER, SENHA) VALUES ('OLD', 'ANTIGO', 'AB12')"));
    Login l(t.db());
    QVERIFY(l.load());
    QString cod;
    // The name and password typed in lower case still match the stored AB12, and cod receives the
    // user's code.
    QCOMPARE(l.check("ANTIGO", "ab12", &cod), Login::Ok);
    QCOMPARE(cod, QString("OLD"));
    QCOMPARE(l.check("ANTIGO", "AB1", &cod), Login::WrongPassword);
    // An empty name and password give UnknownUser, not WrongPassword.
    QCOMPARE(l.check("", "", &cod), Login::UnknownUser);
    // The seeded ADM password, unlike the plain-text row, is stored in protected form.
    QVERIFY(Passwords::isProtected(
        t.scalar("SELECT SENHA FROM Users WHERE CODUSER = 'ADM'").toString()));
}

// A user whose password is still the installation's initial one chooses a new one in
// the login window before going on; the users window's rules apply.
void TstStartup::initialPasswordChangedAtLogin() {
    TestDb t;
    QVERIFY(t.ok());
    QString error;
    // Makes "1234" the initial password, which forces a change at the next login.
    QVERIFY2(Passwords::storeInitialPassword(t.db(), "1234", &error), qPrintable(error));
    ScriptedPresenter p;
    LoginDialog login(t.db());
    // isVisibleTo checks against the dialog, since the dialog itself is not yet shown.
    QVERIFY(!login.GrupoNovaSenha->isVisibleTo(&login));
    Hands h(&login);
    QVERIFY(h.ready());
    h.type("administrador");
    // Enter moves the focus to the next field, and after the password it lands on btOk, where
    // Space presses the button.
    h.enter();
    h.type("1234");
    h.enter();
    QCOMPARE(h.focusName(), QString("btOk"));
    h.press(Qt::Key_Space);
    QVERIFY2(p.shown.isEmpty(), qPrintable(p.lastText()));
    QVERIFY(login.isVisible());
    QVERIFY(login.GrupoNovaSenha->isVisible());
    // The old password box is locked while the new password is chosen.
    QVERIFY(!login.EdSenha->isEnabled());
    QCOMPARE(h.focusName(), QString("NovaSenha"));

    // Each refusal leaves the password as it was and the focus where the fault is.
    const struct {
        const char *nova, *confirmation, *message;
    } refused[] = {
        {"", "", "Senha inválida!"},
        {"ab12", "ab13", "As senhas não conferem !"},
        {"abc", "abc", "A senha precisa ter de 4 a 64 caracteres."},
        {"1234", "1234", "A senha nova precisa ser diferente da senha inicial."},
    };
    // The stored value before any refusal. Each refused row must leave it exactly the same.
    const QString initial = t.scalar("SELECT SENHA FROM Users WHERE CODUSER = 'ADM'").toString();
    for (const auto &r : refused) {
        h.retype(login.NovaSenha, r.nova);
        h.enter();
        h.retype(login.ConfSenha, r.confirmation);
        h.enter();
        QCOMPARE(h.focusName(), QString("btOk"));
        h.press(Qt::Key_Space);
        QCOMPARE(p.lastText(), QString::fromUtf8(r.message));
        QCOMPARE(h.focusName(), QString("NovaSenha"));
        QVERIFY(login.isVisible());
        QCOMPARE(t.scalar("SELECT SENHA FROM Users WHERE CODUSER = 'ADM'").toString(), initial);
    }
    h.retype(login.NovaSenha, "ab12");
    h.enter();
    // After retyping NovaSenha and pressing Enter, the focus is in ConfSenha, so plain typing
    // fills it.
    h.type("ab12");
    h.enter();
    h.press(Qt::Key_Space);
    QCOMPARE(login.result(), int(QDialog::Accepted));
    QCOMPARE(login.signedIn().code, QString("ADM"));
    // The stored password verifies as upper-case AB12, because the boxes upper-case what is typed
    // (see the ConfSenha check in longPasswords).
    QVERIFY(Passwords::verify(
        "AB12", t.scalar("SELECT SENHA FROM Users WHERE CODUSER = 'ADM'").toString()));
}

// Passwords of up to 64 characters: chosen at the forced change, typed at the next login;
// what is typed past the 64th character is not taken.
void TstStartup::longPasswords_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("beyond");
    QTest::newRow("five") << "abcde"
                          << "";
    QTest::newRow("ten") << "senha2026x"
                         << "";
    // Eight repeats of eight characters give 64, the limit. The "xyz" typed after it must be
    // dropped.
    QTest::newRow("sixty-four") << QString("a1b2c3d4").repeated(8) << "xyz";
}

void TstStartup::longPasswords() {
    QFETCH(QString, password);
    QFETCH(QString, beyond);
    TestDb t;
    QVERIFY(t.ok());
    QString error;
    QVERIFY2(Passwords::storeInitialPassword(t.db(), "1234", &error), qPrintable(error));
    ScriptedPresenter p;
    {
        LoginDialog login(t.db());
        Hands h(&login);
        QVERIFY(h.ready());
        // Signing in with the initial password leads straight to the forced change.
        h.signIn("administrador", "1234");
        QCOMPARE(h.focusName(), QString("NovaSenha"));
        h.type(password);
        h.enter();
        h.type(password);
        // The confirmation box shows the password upper-cased.
        QCOMPARE(login.ConfSenha->text(), password.toUpper());
        h.enter();
        h.press(Qt::Key_Space);
        QVERIFY2(p.shown.isEmpty(), qPrintable(p.lastText()));
        QCOMPARE(login.result(), int(QDialog::Accepted));
    }
    LoginDialog login(t.db());
    Hands h(&login);
    QVERIFY(h.ready());
    // For the 64-character row, 67 characters are typed and 64 are kept, so the login still
    // matches the stored password.
    h.signIn("administrador", password + beyond);
    QCOMPARE(login.EdSenha->text().size(), password.size());
    QVERIFY2(p.shown.isEmpty(), qPrintable(p.lastText()));
    QCOMPARE(login.result(), int(QDialog::Accepted));
    QCOMPARE(login.signedIn().code, QString("ADM"));
}

// After the fourth wrong password the window says how long the user must wait.
void TstStartup::waitSaidInWindow() {
    TestDb t;
    QVERIFY(t.ok());
    ScriptedPresenter p;
    const QDateTime now(QDate(2026, 3, 2), QTime(10, 0));
    // The third argument supplies the current time. Because it is fixed, no time passes between
    // tries, so the wait is still in force when the right password is typed.
    LoginDialog login(t.db(), nullptr, [now] { return now; });
    Hands h(&login);
    QVERIFY(h.ready());
    h.type("administrador");
    h.enter();
    // Four wrong tries. The fourth reply adds the 1-second wait to the usual wrong-password text.
    for (int i = 0; i < 4; ++i) {
        h.retype(login.EdSenha, "9999");
        h.enter();
        h.press(Qt::Key_Space);
    }
    QCOMPARE(p.lastText(), QString("A senha não confere !\nMuitas senhas erradas para este "
                                   "usuário: aguarde 1 segundo antes de tentar de novo."));
    h.retype(login.EdSenha, "1234");
    h.enter();
    h.press(Qt::Key_Space);
    // While the wait lasts, even the right password is refused, and only the wait is stated.
    QCOMPARE(p.lastText(), QString("Muitas senhas erradas para este usuário: aguarde 1 segundo "
                                   "antes de tentar de novo."));
    // The focus goes back to the password box for the next try.
    QCOMPARE(h.focusName(), QString("EdSenha"));
    QVERIFY(login.isVisible());
}

// Qt's own menus and dialogs speak the shop's language: a text box's context menu.
void TstStartup::qtTextsInPortuguese() {
    // loadQtTranslations must succeed, or Qt's texts would stay in English.
    QVERIFY(loadQtTranslations(*qApp));
    QLineEdit edit;
    // createStandardContextMenu hands the menu to the caller, and unique_ptr deletes it.
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (QAction *a : menu->actions())
        texts << a->text().section(u'\t', 0, 0); // without the shortcut
    // On failure, all the captions are printed joined by '|'.
    QVERIFY2(texts.contains("&Desfazer"), qPrintable(texts.join('|')));
    QVERIFY2(texts.contains("Selecionar tudo"), qPrintable(texts.join('|')));
}

QTEST_MAIN(TstStartup)
#include "tst_startup.moc"
