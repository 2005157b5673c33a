#include "db/database.h"
#include "delayproxy.h"
#include "foundation/installation.h"
#include "hands.h"
#include "scriptedpresenter.h"
#include "testdb.h"
#include "ui/security/logindialog.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/startup.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <algorithm>

// A workstation far from the server pays a round trip for each exchange: the way from
// starting the program to the login window, and from the login to the main window, keeps
// to a fixed number of them, counted through a delaying proxy (never timed).
namespace {
// The most each step may take. Start-up: opening the connection (the password exchange
// and the wire encryption's keys) is four, and the one read that follows is three at most
// (the kept read transaction's start, the statement, its rows; nothing to commit). Login:
// the password's check is one read in that transaction, then the main window's.
constexpr int StartRequests = 8, LoginRequests = 3;
} // namespace

class TstRoundtripsStartupServer : public QObject {
    Q_OBJECT
  private slots:
    void startAndLogin();
};

namespace {
struct Counts {
    int start = -1, login = -1;
    bool mainShown = false;
};

// Starts the program on the installation and counts the requests until the login window
// shows and, after the password, until the main window does; then leaves.
Counts startOnce(DelayProxy &proxy) {
    Counts c;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *main = qobject_cast<MainWindow *>(w);
            if (main && main->isVisible() && !c.mainShown) {
                c.mainShown = true;
                c.login = proxy.requests();
                main->close();
            }
        }
    });
    Hands::onNextModal([&](QWidget *modal) {
        auto *login = qobject_cast<LoginDialog *>(modal);
        if (!login)
            return;
        c.start = proxy.requests();
        Hands h(login);
        h.type(QStringLiteral("administrador"));
        h.enter();
        h.type(QStringLiteral("1234"));
        h.enter();
        proxy.resetRequests();
        watch.start();
        h.press(Qt::Key_Space);
        // A refused login leaves the window open.
        if (login->isVisible())
            h.click(login->btFechar);
    });
    proxy.resetRequests();
    runLumivar(*qApp);
    return c;
}
} // namespace

void TstRoundtripsStartupServer::startAndLogin() {
    QString error;
    const Db::Settings s = newServerDatabase(QStringLiteral("rtstart"), &error);
    QVERIFY2(!s.host.isEmpty(), qPrintable(error));
    // A link of 100 ms: what the client sends in one go counts once, however the sockets
    // cut it and however busy the machine is.
    DelayProxy proxy(s.host.section(u'/', 1).toInt(), 100);
    QVERIFY(proxy.ok());
    QTemporaryDir home;
    qputenv("LUMIVAR_HOME", home.path().toUtf8());
    {
        QFile ini(Installation::configIni());
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(
            QStringLiteral("[BancoDedados]\r\nHost=%1\r\nDatabase=%2\r\n[Loja]\r\nCodigo=2\r\n"
                           "Nome=Centro\r\n")
                .arg(proxy.host(), s.database)
                .toUtf8());
    }
    QVERIFY2(Db::writeAccount(Installation::accountFile(), s.user, s.password, &error),
             qPrintable(error));
    ScriptedPresenter presenter;
    // The first start finds the database as the installer left it.
    const Counts first = startOnce(proxy);
    QVERIFY2(first.mainShown, qPrintable(presenter.lastText()));
    // The least of three starts: a busy machine can make the proxy see one exchange as
    // two, never the reverse, so an exchange the program adds shows in every start.
    Counts c;
    for (int i = 0; i < 3; ++i) {
        const Counts once = startOnce(proxy);
        QVERIFY2(once.mainShown, qPrintable(presenter.lastText()));
        c.start = i == 0 ? once.start : std::min(c.start, once.start);
        c.login = i == 0 ? once.login : std::min(c.login, once.login);
    }
    qInfo("start until the login window: %d requests; login until the main window: %d requests",
          c.start, c.login);
    QVERIFY2(c.start <= StartRequests, qPrintable(QString::number(c.start)));
    QVERIFY2(c.login <= LoginRequests, qPrintable(QString::number(c.login)));
}

QTEST_MAIN(TstRoundtripsStartupServer)
#include "tst_roundtrips_startup_server.moc"
