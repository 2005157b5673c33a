#include "ui/shell/startup.h"

#include "db/connection.h"
#include "db/database.h"
#include "db/installer.h"
#include "domain/points/expiry.h"
#include "domain/points/offlinecounter.h"
#include "domain/security/contingencylogin.h"
#include "domain/setup/startupread.h"
#include "foundation/inifile.h"
#include "foundation/installation.h"
#include "foundation/log.h"
#include "foundation/workstationsettings.h"
#include "ui/kit/messageboxes.h"
#include "ui/kit/messagepresenter.h"
#include "ui/security/logindialog.h"
#include "ui/shell/firstrundialog.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/programicon.h"
#include "ui/shell/shutdownsignals.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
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

enum class Retry { Again, Quit, Contingency };

// The database could not be opened: what was tried and why, and the choice to try
// again (the server may be starting, the disk coming back), to start in contingency
// (quick entry alone, when the workstation keeps its purchases) or to leave.
Retry retryConnection(const Db::Error &error, bool contingency) {
    QTextStream(stderr) << "lumivar: " << error.text << '\n';
    const QString cause =
        error.kind == Db::Error::Kind::ConnectionLost
            ? QStringLiteral("o servidor não respondeu (desligado, fora da rede ou sem o "
                             "Firebird rodando).")
        : error.kind == Db::Error::Kind::InUse
            ? QStringLiteral("O banco de dados está aberto por outro programa nesta estação. "
                             "Feche o outro programa ou configure um servidor Firebird (Host) "
                             "para várias estações.")
            : error.text;
    MessageBoxRequest r;
    r.caption = QStringLiteral("Erro!");
    r.text = RotinasGerais::MsgSemConexao + QStringLiteral("\n\n") + tried(Db::fromInstallation()) +
             QStringLiteral("\nMotivo: ") + cause;
    r.icon = MessageBoxRequest::Error;
    r.buttons =
        contingency ? MessageBoxRequest::RetryContingencyQuit : MessageBoxRequest::RetryQuit;
    r.defaultButton = MessageBoxRequest::AnswerYes;
    const MessageBoxRequest::Answer a = MessagePresenter::current().show(r);
    return a == MessageBoxRequest::AnswerYes                 ? Retry::Again
           : contingency && a == MessageBoxRequest::AnswerOk ? Retry::Contingency
                                                             : Retry::Quit;
}

// Where a damaged Config.ini is kept while a new one is made.
QString setAsideName() {
    const QString base = Installation::file(
        QStringLiteral("Config.danificado-%1")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
    QString name = base + QStringLiteral(".ini");
    for (int i = 2; QFileInfo::exists(name); ++i)
        name = base + QStringLiteral("-%1.ini").arg(i);
    return name;
}

// The file is damaged: what the first start offers, or leaving with nothing changed.
bool offerNewInstallation(const QString &damage, const QString &setAside) {
    QTextStream(stderr) << "lumivar: " << damage << '\n';
    MessageBoxRequest r;
    r.caption = QStringLiteral("Erro!");
    r.text = damage +
             QStringLiteral("\n\nO programa não abre nenhum banco de dados com ele. Deseja "
                            "configurar esta estação de novo, como na primeira execução (um "
                            "programa novo, esta estação ligada ao servidor da loja ou uma cópia "
                            "de segurança restaurada)? O arquivo danificado fica guardado como "
                            "%1.")
                 .arg(setAside);
    r.icon = MessageBoxRequest::Error;
    r.buttons = MessageBoxRequest::YesNo;
    r.defaultButton = MessageBoxRequest::AnswerYes;
    return MessagePresenter::current().show(r) == MessageBoxRequest::AnswerYes;
}

const char *signalName(int number) {
    return number == SIGTERM ? "SIGTERM" : number == SIGINT ? "SIGINT" : "SIGHUP";
}

// After the server restarted or the network came back, the user's next key or click
// opens the program's connection again before the window acts on it.
class ReconnectOnAction : public QObject {
  public:
    // A counter that goes on without the server never waits for it at a key.
    ReconnectOnAction(const Connection &connection, bool offlineCounter)
        : m_connection(connection),
          m_waitMs(offlineCounter ? Db::Session::CounterProbeWaitMs : Db::Session::ProbeWaitMs) {}
    bool eventFilter(QObject *, QEvent *ev) override {
        if (ev->type() == QEvent::KeyPress || ev->type() == QEvent::MouseButtonPress) {
            Db::Session &session = m_connection.session();
            if (session.lost())
                session.reconnect(m_waitMs);
        }
        return false;
    }

  private:
    const Connection &m_connection;
    const int m_waitMs;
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

namespace {
// The main window shown until the program ends.
int runMain(QApplication &app, std::unique_ptr<MainWindow> &main) {
    // Without a window manager "maximised" is only a hint: fill the screen first.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        main->setGeometry(screen->availableGeometry());
    main->showMaximized();
    const int result = app.exec();
    main.reset();
    return result;
}

// Without the server: the users kept on this workstation sign in against their kept
// password hash and quick entry goes on with the kept readings, its purchases kept here.
int runContingency(QApplication &app, std::unique_ptr<MainWindow> &main,
                   const Connection &connection, const bool &stopping) {
    const ContingencyLogin::Kept kept = ContingencyLogin::read();
    if (kept.readings.valid)
        OfflineCounter::remember(kept.readings);
    main = std::make_unique<MainWindow>();
    registerWindows(main.get(), connection.database(), WorkstationSettings::read());
    {
        LoginDialog login(connection.database(), nullptr, {}, &kept.login);
        login.setContingency();
        if (login.exec() != QDialog::Accepted || stopping)
            return 0;
        main->applyUser(login.signedIn());
        main->enterContingency();
        Log::setUser(login.signedIn().code);
    }
    return runMain(app, main);
}
} // namespace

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
    ProgramIcon::install();
    // A damaged Config.ini names no database: the installation is made again, as on a
    // first start, with the damaged file set aside (and put back if the user leaves).
    QString setAside;
    if (const QString damage = ConfigIni::damage(); !damage.isEmpty()) {
        setAside = setAsideName();
        if (!offerNewInstallation(damage, setAside) || stopping)
            return 0;
        if (!QFile::rename(Installation::configIni(), setAside)) {
            RotinasGerais::MensagemErro(
                QStringLiteral("O arquivo %1 não pôde ser renomeado; nada foi alterado.")
                    .arg(Installation::configIni()));
            return 0;
        }
    }
    if (!QFileInfo::exists(Installation::configIni())) {
        FirstRunDialog first;
        if (first.exec() != QDialog::Accepted || stopping) {
            if (!setAside.isEmpty())
                QFile::rename(setAside, Installation::configIni());
            return 0;
        }
        if (!lock.isLocked())
            lock.tryLock(0);
    }

    const WorkstationSettings workstation = WorkstationSettings::read();
    Db::setWatchLinks(workstation.offlineCounter);
    Db::Error refused;
    while (!connection.open(refused, workstation.offlineCounter)) {
        const Retry answer = retryConnection(refused, workstation.offlineCounter);
        if (stopping || answer == Retry::Quit)
            return 0;
        if (answer == Retry::Contingency)
            return runContingency(app, main, connection, stopping);
    }
    QString error;
    // Everything up to the login window in one read; the checks below run only when it
    // finds something to do.
    const QString branchName = workstation.branchName;
    const StartupRead startupRead = StartupRead::read(connection.database(), branchName);
    if (!startupRead.current()) {
        // A database of a newer program is left alone; an older one is brought up to date.
        // This program's windows need its tables: an upgrade that could not finish says
        // why and who is connected, and runs again at the next start.
        if (!Installer::checkUsable(connection.database(), &error) ||
            !Installer::upgrade(connection.database(), &error)) {
            RotinasGerais::MensagemErro(error);
            return 0;
        }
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
    ReconnectOnAction reconnectOnAction(connection, workstation.offlineCounter);
    app.installEventFilter(&reconnectOnAction);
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
        // What a start without the server needs, should the next one be such a start.
        if (workstation.offlineCounter &&
            !ContingencyLogin::keep(connection.database(), login.signedIn().code, &error))
            qCWarning(lcProgram).noquote() << "contingência não guardada:" << error;
    }
    return runMain(app, main);
}
