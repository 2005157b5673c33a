/*
 * Runs the whole program with scripted sign-ins to check that a sign-in made with the database
 * reachable keeps the user in a contingency file. It also checks that a later start without the
 * database lets only such kept users in, with quick entry alone. The helper run answers the login
 * window, waits for the main window, hands it to a callback and ends the event loop. addToConfig
 * appends to the installation's Config.ini to switch keeping on. The second test calls
 * ContingencyLogin::keep directly and reads the file back to see it follow the database's users.
 */
#include "domain/points/pendingpurchases.h"
#include "domain/security/contingencylogin.h"
#include "domain/security/passwords.h"
#include "foundation/installation.h"
#include "hands.h"
#include "scriptedpresenter.h"
#include "testdb.h"
#include "ui/points/quickentrydialog.h"
#include "ui/security/logindialog.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/startup.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <sys/stat.h>

// Starting without the server: a user who signed in here with it goes on with quick entry.
class TstContingency : public QObject {
    Q_OBJECT
  private slots:
    void keptAtSignInAndStartWithoutServer();
    void keptOnlyAsTheServerHoldsThem();
};

namespace {
// Opens in append mode so earlier sections stay; a failing QVERIFY here returns only from this
// helper, and the calling test goes on.
void addToConfig(const QByteArray &bytes) {
    QFile ini(Installation::configIni());
    QVERIFY(ini.open(QIODevice::Append));
    ini.write(bytes);
}

// Returns the first visible MainWindow among the top-level widgets, or null while none is shown; a
// hidden one is skipped.
MainWindow *shownMain() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *m = qobject_cast<MainWindow *>(w); m && m->isVisible())
            return m;
    return nullptr;
}

// Runs the program once; the login window gets name and password, and then, should the
// main window open, main runs in it before the program leaves.
int run(const QString &name, const QString &password, std::function<void(MainWindow *)> main) {
    // Registered before the program starts, so the handler is waiting when the login window shows
    // as a modal.
    Hands::onNextModal([=](QWidget *modal) {
        if (auto *login = qobject_cast<LoginDialog *>(modal)) {
            Hands h(login);
            h.signIn(name, password);
            // Refused: the window stays, and is closed.
            if (login->isVisible())
                Hands(login).click(login->btFechar);
        }
    });
    // The timer has no parent; the QPointer turns null once the deferred delete has run, so the
    // delete at the end frees it only if it is still alive, as on a refused sign-in, and does
    // nothing on null.
    QPointer<QTimer> timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, main] {
        MainWindow *m = shownMain();
        // Polls every 20 ms until the main window is active and no modal window is up, so main
        // acts on the window a user would see, not one still behind the login.
        if (!m || !m->isActiveWindow() || QApplication::activeModalWidget())
            return;
        // Stopped before main runs, since a modal window opened by main spins a nested event loop
        // in which the next tick would otherwise enter this slot again.
        timer->stop();
        timer->deleteLater();
        main(m);
        QCoreApplication::exit(0);
    });
    timer->start();
    const int result = runLumivar(*qApp);
    delete timer.data();
    return result;
}
} // namespace

void TstContingency::keptAtSignInAndStartWithoutServer() {
    TestDb t;
    QVERIFY(t.ok());
    // ADM signs in with 1234 and the new user NOV with ABCD; NOV never signs in while the server
    // is up, so it is never kept.
    QVERIFY(t.exec("UPDATE Users SET SENHA = ? WHERE CODUSER = 'ADM'", {Passwords::hash("1234")}));
    QVERIFY(t.exec("INSERT INTO Users (CODUSER, NOMEUSER, SENHA) VALUES ('NOV', 'NOVATO', ?)",
                   {Passwords::hash("ABCD")}));
    QVERIFY(t.exec("INSERT INTO Funcionarios (CODFUNC, FUNCIONARIO) VALUES ('07', 'LÚCIA')"));
    const QString payment = Passwords::hash("9876");
    // Two reais per point and six months of validity are what the kept file must carry; the
    // payment password hash is set so the test can check it is left out.
    QVERIFY(t.exec("UPDATE Config SET PONTOS = 2, VALIDADE = 6, FILIPETA = 'N', SENHAPAGTO = ?",
                   {payment}));
    // ADM's stored hash, read before the connection closes, is the value the kept file must hold.
    const QString hash = t.scalar("SELECT SENHA FROM Users WHERE CODUSER = 'ADM'").toString();
    t.connection().close();
    ScriptedPresenter p;
    bool opened = false;

    // The switch off: a sign-in with the server keeps nothing.
    QCOMPARE(run("ADMINISTRADOR", "1234", [&](MainWindow *) { opened = true; }), 0);
    QVERIFY(opened);
    QVERIFY(!QFile::exists(ContingencyLogin::path()));

    addToConfig("[Conting\xeancia]\r\nAtiva=S\r\n");
    opened = false;
    QCOMPARE(run("ADMINISTRADOR", "1234", [&](MainWindow *) { opened = true; }), 0);
    QVERIFY(opened);
    // Owner-only, the stored hash and never the password.
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(ContingencyLogin::path()).constData(), &st), 0);
    // Only the owner's read and write bits are set; group and others get nothing.
    QCOMPARE(st.st_mode & 0777, 0600u);
    QFile f(ContingencyLogin::path());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Neither the password as a JSON string value nor the payment password hash may appear in the
    // file.
    QVERIFY(!bytes.contains("\"1234\""));
    QVERIFY(!bytes.contains(payment.toUtf8()));
    const QJsonObject kept = QJsonDocument::fromJson(bytes).object();
    const QJsonObject adm = kept["usuarios"].toObject()["ADM"].toObject();
    QCOMPARE(adm["nome"].toString(), QString("ADMINISTRADOR"));
    QCOMPARE(adm["senha"].toString(), hash);
    // ADM's rights come along; NOV, who never signed in here, is absent.
    QVERIFY(adm["direitos"].toObject().contains("1002"));
    QVERIFY(!kept["usuarios"].toObject().contains("NOV"));
    QCOMPARE(kept["reaisPorPonto"].toDouble(), 2.0);
    QCOMPARE(kept["validadeMeses"].toInt(), 6);
    QVERIFY(bytes.contains("L\xc3\x9a"
                           "CIA"));

    // The server away.
    const QString db = t.settings().database;
    // Renaming the database file makes it unreachable to the program, as with the server away; the
    // last line renames it back.
    QVERIFY(QFile::rename(db, db + ".fora"));
    // A user never kept here: a plain refusal.
    p.clear();
    p.answer(MessageBoxRequest::AnswerOk);
    opened = false;
    QCOMPARE(run("NOVATO", "ABCD", [&](MainWindow *) { opened = true; }), 0);
    QVERIFY(!opened);
    // Two boxes: the connection failure offering retry, contingency or quit, then the refusal for
    // a user with nothing kept.
    QCOMPARE(p.shown.size(), 2);
    QCOMPARE(p.shown.first().buttons, MessageBoxRequest::RetryContingencyQuit);
    QVERIFY(p.shown.first().text.startsWith("Não foi possível conectar o Banco de Dados!"));
    QCOMPARE(p.lastText(), ContingencyLogin::neverKept());

    // A kept user: quick entry alone, and a purchase by card kept at the workstation.
    p.clear();
    p.answer(MessageBoxRequest::AnswerOk);
    QString title;
    QStringList enabled;
    bool lanc = false, clientes = true;
    QCOMPARE(run("ADMINISTRADOR", "1234",
                 [&](MainWindow *m) {
                     title = m->windowTitle();
                     // Collects the object names of every leaf menu action that exists and is
                     // enabled; only Sair1 may be among them.
                     for (MenuEntry e : MainWindow::leafEntries())
                         if (m->menuItem(e) && m->menuItem(e)->isEnabled())
                             enabled << m->menuItem(e)->objectName();
                     lanc = m->btLanc->isEnabled();
                     clientes = m->btClientes->isEnabled();
                     Hands::onNextModal([&](QWidget *modal) {
                         auto *w = qobject_cast<QuickEntryDialog *>(modal);
                         if (!w)
                             return;
                         Hands h(w);
                         // Card 12, then typing L in the attendant combo picks the attendant
                         // inserted above with code 07.
                         h.click(w->edCartao);
                         h.type("12");
                         h.enter();
                         h.click(w->ComboAtend);
                         h.type("L");
                         h.enter();
                         h.click(w->dbValor);
                         // Ctrl+A selects the value field's text, so 10,00 replaces it instead of
                         // being added to it.
                         h.press(Qt::Key_A, Qt::ControlModifier);
                         h.type("10,00");
                         // The save confirmation is answered Yes before F12 asks it; Esc then
                         // closes the window.
                         p.yes();
                         h.press(Qt::Key_F12);
                         h.press(Qt::Key_Escape);
                     });
                     Hands(m).press(Qt::Key_L, Qt::ControlModifier);
                 }),
             0);
    QCOMPARE(title, QString("Lumivar - Gestão de Programa de Fidelidade! (contingência: sem "
                            "conexão com o servidor)"));
    QCOMPARE(enabled, QStringList{"Sair1"});
    QVERIFY(lanc);
    QVERIFY(!clientes);
    QString error;
    PendingPurchases store;
    // The purchase went to the workstation's pending store, since the database is away.
    QCOMPARE(store.count(&error), 1);
    // With the kept readings: 2 reais a point, the attendant kept.
    const auto kept1 = store.oldest(&error);
    QVERIFY2(kept1, qPrintable(error));
    QCOMPARE(kept1->card, 12);
    // 10,00 at the kept 2 reais a point gives 10 / 2 = 5 points.
    QCOMPARE(kept1->points, 5.0);
    QCOMPARE(kept1->attendant, QString("07"));
    QVERIFY(QFile::rename(db + ".fora", db));
}

// Each sign-in with the server brings the others kept before up to date: a user removed
// there, or whose password changed since, no longer starts in contingency here.
void TstContingency::keptOnlyAsTheServerHoldsThem() {
    TestDb t;
    QVERIFY(t.ok());
    // Three cashiers with one password; each is kept while the database holds all three.
    for (const char *code : {"CX1", "CX2", "CX3"})
        QVERIFY(t.exec("INSERT INTO Users (CODUSER, NOMEUSER, SENHA) VALUES (?, ?, ?)",
                       {QString(code), QString("CAIXA ") + code, Passwords::hash("ABCD")}));
    QString error;
    for (const char *code : {"CX1", "CX2", "CX3"})
        QVERIFY2(ContingencyLogin::keep(t.db(), code, &error), qPrintable(error));
    QCOMPARE(ContingencyLogin::read().login.users.size(), 3);
    // CX2 is removed, its Acessos rows first; CX3 gets a new password, so its kept hash no longer
    // matches the database.
    QVERIFY(t.exec("DELETE FROM Acessos WHERE CODUSER = 'CX2'"));
    QVERIFY(t.exec("DELETE FROM Users WHERE CODUSER = 'CX2'"));
    QVERIFY(t.exec("UPDATE Users SET SENHA = ? WHERE CODUSER = 'CX3'", {Passwords::hash("WXYZ")}));
    // Keeping CX1 again must rewrite the others from the database: CX2 is gone and CX3's hash
    // differs, so only CX1 may remain.
    QVERIFY2(ContingencyLogin::keep(t.db(), "CX1", &error), qPrintable(error));
    QStringList codes;
    for (const Login::User &u : ContingencyLogin::read().login.users)
        codes << u.code;
    QCOMPARE(codes, QStringList{"CX1"});
}

QTEST_MAIN(TstContingency)
#include "tst_contingency.moc"
