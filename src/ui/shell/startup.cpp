#include "ui/shell/startup.h"

#include "db/connection.h"
#include "db/database.h"
#include "db/installer.h"
#include "foundation/installation.h"
#include "foundation/log.h"
#include "foundation/workstationsettings.h"
#include "ui/kit/messageboxes.h"
#include "ui/kit/messagepresenter.h"
#include "ui/security/logindialog.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/shutdownsignals.h"

#include <QApplication>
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
void explainHeldDatabase(const QString &error) {
    QTextStream(stderr) << "lumivar: " << error << '\n';
    if (error.contains(QStringLiteral("already opened"), Qt::CaseInsensitive) ||
        error.contains(QStringLiteral("lock"), Qt::CaseInsensitive))
        RotinasGerais::MensagemErro(
            QStringLiteral("O banco de dados está aberto por outro programa nesta estação.\n"
                           "Feche o outro programa ou configure um servidor Firebird (Host) "
                           "para várias estações."));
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
    QLockFile lock(startupLockPath());
    lock.setStaleLockTime(0);
    // Without an installation folder there is nothing to lock; the connection below says
    // what is missing.
    if (!lock.tryLock(0) && lock.error() == QLockFile::LockFailedError) {
        MessageBoxRequest r;
        r.caption = QStringLiteral("Lumivar");
        r.text = QStringLiteral("Este programa já está sendo executado!");
        MessagePresenter::current().show(r);
        return 0;
    }
    app.setApplicationName(
        QStringLiteral("Lumivar - Software para Gestão de Programa de Fidelidade"));

    Connection connection;
    std::unique_ptr<MainWindow> main;
    QString error;
    if (!connection.open(&error)) {
        RotinasGerais::ErroBox(RotinasGerais::MsgSemConexao);
        explainHeldDatabase(error);
        return 0;
    }
    // A database of a newer program is left alone; an older one is brought up to date
    // (a failure there leaves it usable as it is).
    if (!Installer::checkUsable(connection.database(), &error)) {
        RotinasGerais::MensagemErro(error);
        return 0;
    }
    Installer::upgrade(connection.database(), nullptr);
    // A branch missing from the reports' choice is only a name less there.
    Installer::registerBranch(connection.database(), WorkstationSettings::read().branchName,
                              nullptr);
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
    // Shutdown, logout or kill: unsaved edits are discarded as "Sair" does, every
    // window and dialog closes, and the database is closed on the way out.
    ShutdownSignals shutdown;
    QObject::connect(&shutdown, &ShutdownSignals::requested, &app, [&main](int number) {
        qCInfo(lcProgram) << "sinal"
                          << (number == SIGTERM  ? "SIGTERM"
                              : number == SIGINT ? "SIGINT"
                                                 : "SIGHUP")
                          << "recebido: o programa termina";
        if (main)
            main->area()->closeAllSubWindows();
        QCoreApplication::exit(0);
    });
    main = std::make_unique<MainWindow>();
    registerWindows(main.get(), connection.database(), WorkstationSettings::read());
    {
        LoginDialog login(connection.database());
        if (!login.opened()) {
            RotinasGerais::ErroBox(RotinasGerais::MsgSemConexao);
            return 0;
        }
        if (login.exec() != QDialog::Accepted)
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
