#include "ui/shell/startup.h"

#include "db/connection.h"
#include "db/installer.h"
#include "foundation/installation.h"
#include "ui/kit/messageboxes.h"
#include "ui/kit/messagepresenter.h"
#include "ui/security/logindialog.h"
#include "ui/shell/mainwindow.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>
#include <QScreen>
#include <QTextStream>
#include <memory>

QString startupLockPath() {
    // One lock per installation on this workstation; the operating system frees it
    // when the process dies.
    const QByteArray id =
        QCryptographicHash::hash(Installation::folder().toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(12);
    return QDir::tempPath() + QStringLiteral("/Lumivar.OnlyOne-") + QString::fromLatin1(id) +
           QStringLiteral(".lock");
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
} // namespace

int runLumivar(QApplication &app) {
    QLockFile lock(startupLockPath());
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0)) {
        MessageBoxRequest r;
        r.caption = QStringLiteral("Lumivar");
        r.text = QStringLiteral("Este programa já está sendo executado!");
        MessagePresenter::current().show(r);
        return 0;
    }
    app.setApplicationName(
        QStringLiteral("Lumivar - Software para Gestão de Programa de Fidelidade"));

    Connection connection;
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
    auto main = std::make_unique<MainWindow>();
    registerWindows(main.get(), connection.database());
    {
        LoginDialog login(connection.database());
        if (!login.opened()) {
            RotinasGerais::ErroBox(RotinasGerais::MsgSemConexao);
            return 0;
        }
        if (login.exec() != QDialog::Accepted)
            return 0;
        main->applyUser(login.signedIn());
    }
    // Without a window manager "maximised" is only a hint: fill the screen first.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        main->setGeometry(screen->availableGeometry());
    main->showMaximized();
    const int result = app.exec();
    main.reset();
    return result;
}
