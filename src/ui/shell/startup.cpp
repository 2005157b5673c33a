#include "ui/shell/startup.h"

#include "db/connection.h"
#include "db/database.h"
#include "db/installer.h"
#include "domain/points/expiry.h"
#include "domain/setup/startupread.h"
#include "foundation/installation.h"
#include "foundation/log.h"
#include "foundation/workstationsettings.h"
#include "ui/kit/messageboxes.h"
#include "ui/kit/messagepresenter.h"
#include "ui/security/logindialog.h"
#include "ui/shell/firstrundialog.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/shutdownsignals.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLockFile>
#include <QMdiArea>
#include <QScopeGuard>
#include <QScreen>
#include <QTextStream>
#include <QTranslator>
#include <csignal>
#include <memory>
#include <unistd.h>

QString startupLockPath() {
    // One lock per installation on this workstation, kept in the installation folder
    // where other users of the machine cannot take its name first; the operating system
    // frees it when the process dies.
    return Installation::file(QStringLiteral("Lumivar.OnlyOne.lock"));
}

namespace {
// What the program tried to open, as the user can check it: the file, or the server, its
// port and the path there.
QString tried(const Db::Settings &s) {
    if (s.host.isEmpty())
        return QStringLiteral("Arquivo do banco de dados: %1").arg(s.database);
    const qsizetype slash = s.host.indexOf(u'/');
    const QString host = slash < 0 ? s.host : s.host.left(slash);
    const QString port = slash < 0 ? QStringLiteral("3050") : s.host.mid(slash + 1);
    return QStringLiteral("Servidor: %1, porta %2\nBanco de dados no servidor: %3")
        .arg(host, port, s.database);
}

// The database could not be opened: what was tried and why, and the choice to try
// again (the server may be starting, the disk coming back) or to leave.
bool retryConnection(const QString &error) {
    QTextStream(stderr) << "lumivar: " << error << '\n';
    const bool held = error.contains(QStringLiteral("already opened"), Qt::CaseInsensitive) ||
                      error.contains(QStringLiteral("lock"), Qt::CaseInsensitive);
    const QString cause =
        error == Db::ConnectionLostMessage || Db::isConnectionLost(error)
            ? QStringLiteral("o servidor não respondeu (desligado, fora da rede ou sem o "
                             "Firebird rodando).")
        : held ? QStringLiteral("O banco de dados está aberto por outro programa nesta estação. "
                                "Feche o outro programa ou configure um servidor Firebird (Host) "
                                "para várias estações.")
               : error;
    MessageBoxRequest r;
    r.caption = QStringLiteral("Erro!");
    r.text = RotinasGerais::MsgSemConexao + QStringLiteral("\n\n") + tried(Db::fromInstallation()) +
             QStringLiteral("\nMotivo: ") + cause;
    r.icon = MessageBoxRequest::Error;
    r.buttons = MessageBoxRequest::RetryQuit;
    r.defaultButton = MessageBoxRequest::AnswerYes;
    return MessagePresenter::current().show(r) == MessageBoxRequest::AnswerYes;
}

const char *signalName(int number) {
    return number == SIGTERM ? "SIGTERM" : number == SIGINT ? "SIGINT" : "SIGHUP";
}

// After the server restarted or the network came back, the user's next key or click
// opens the connection again before the window acts on it.
class ReconnectOnAction : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject *, QEvent *ev) override {
        if ((ev->type() == QEvent::KeyPress || ev->type() == QEvent::MouseButtonPress) &&
            Db::connectionLost())
            Db::reconnectLost();
        return false;
    }
};
} // namespace

void prepareShutdownSignals() {
    blockShutdownSignals();
}

bool loadQtTranslations(QCoreApplication &app) {
    auto *qt = new QTranslator(&app);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!qt->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qt"),
                  QStringLiteral("_"), folder)) {
        qCWarning(lcProgram) << "traduções do Qt em português não encontradas em" << folder;
        delete qt;
        return false;
    }
    return app.installTranslator(qt);
}

int runLumivar(QApplication &app) {
    // Shutdown, logout or kill end the program from its first window on: whatever runs
    // its own event loop then (a box, the first start, the login) returns, and nothing
    // opens after it.
    ShutdownSignals shutdown;
    bool stopping = false;
    // The main window goes before the connection it uses.
    Connection connection;
    std::unique_ptr<MainWindow> main;
    QObject::connect(&shutdown, &ShutdownSignals::requested, &app, [&](int number) {
        qCInfo(lcProgram) << "sinal" << signalName(number) << "recebido: o programa termina";
        stopping = true;
        // Unsaved edits are discarded as "Sair" does, every window and dialog closes, and
        // the database is closed on the way out.
        if (main)
            main->area()->closeAllSubWindows();
        QCoreApplication::exit(0);
    });
    QLockFile lock(startupLockPath());
    lock.setStaleLockTime(0);
    // Without an installation folder there is nothing to lock yet.
    if (!lock.tryLock(0) && lock.error() == QLockFile::LockFailedError) {
        MessageBoxRequest r;
        r.caption = QStringLiteral("Lumivar");
        r.text = QStringLiteral("Este programa já está sendo executado!");
        MessagePresenter::current().show(r);
        return 0;
    }
    app.setApplicationName(
        QStringLiteral("Lumivar - Software para Gestão de Programa de Fidelidade"));
    if (!QFileInfo::exists(Installation::configIni())) {
        FirstRunDialog first;
        if (first.exec() != QDialog::Accepted || stopping)
            return 0;
        if (!lock.isLocked())
            lock.tryLock(0);
    }

    QString error;
    while (!connection.open(&error))
        if (!retryConnection(error) || stopping)
            return 0;
    // Everything up to the login window in one read; the checks below run only when it
    // finds something to do.
    const QString branchName = WorkstationSettings::read().branchName;
    const StartupRead startupRead = StartupRead::read(connection.database(), branchName);
    if (!startupRead.current()) {
        // A database of a newer program is left alone; an older one is brought up to date
        // (a failure there leaves it usable as it is).
        if (!Installer::checkUsable(connection.database(), &error)) {
            RotinasGerais::MensagemErro(error);
            return 0;
        }
        Installer::upgrade(connection.database(), nullptr);
    }
    // The day's expiry, when points passed their date. A failure leaves them for the next
    // start or the daily timer.
    if (startupRead.pointsToExpire) {
        Expiry::Outcome expired;
        const QDate today = QDate::currentDate();
        if (Expiry::run(connection.database(), today, false, &expired, &error, Db::WithLockLimit))
            qInfo(lcProgram).noquote() << Expiry::logLine(today, false, expired);
        else
            qWarning(lcProgram).noquote() << "Vencimento de pontos não concluído:" << error;
    }
    // A branch missing from the reports' choice is only a name less there.
    if (!startupRead.branchKnown)
        Installer::registerBranch(connection.database(), branchName, nullptr);
    // Should a library end the process with exit() (the X11 connection breaking does),
    // the database is closed first, while its engine is still whole. Registered after
    // the connection opened, so it runs before the database layer's own cleanup.
    static Connection *open = nullptr;
    open = &connection;
    onAbruptExit([] {
        if (!open)
            return;
        open->close();
        // What is left (windows, the application) belongs to a display that is gone:
        // end here rather than run their destructors.
        ::_exit(1);
    });
    const auto forget = qScopeGuard([] { open = nullptr; });
    app.installEventFilter(new ReconnectOnAction(&app));
    main = std::make_unique<MainWindow>();
    registerWindows(main.get(), connection.database(), WorkstationSettings::read());
    {
        // The users and rights read above, unless an upgrade may have changed them.
        LoginDialog login(connection.database(), nullptr, {},
                          startupRead.current() ? &startupRead.login : nullptr);
        if (!login.opened()) {
            RotinasGerais::ErroBox(RotinasGerais::MsgSemConexao);
            return 0;
        }
        if (login.exec() != QDialog::Accepted || stopping)
            return 0;
        main->applyUser(login.signedIn());
        Log::setUser(login.signedIn().code);
    }
    // Without a window manager "maximised" is only a hint: fill the screen first.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        main->setGeometry(screen->availableGeometry());
    main->showMaximized();
    const int result = app.exec();
    main.reset();
    return result;
}
