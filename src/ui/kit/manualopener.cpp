/*
 * Finds the manual file through ManualFile and opens it with the installed opener, or with
 * QDesktopServices when none is installed. When the file is missing, or nothing opens it, a
 * message gives its path. HelpKey is an event filter that calls open on F1.
 */
#include "ui/kit/manualopener.h"

#include "foundation/manualfile.h"
#include "ui/kit/messageboxes.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QKeyEvent>
#include <QUrl>
#include <QWidget>

namespace ManualOpener {

namespace {
// The opener starts empty, which open() reads as "use the desktop".
Opener &current() {
    static Opener opener;
    return opener;
}
} // namespace

void install(Opener opener) {
    current() = std::move(opener);
}

void open(QWidget *owner) {
    const QString path = ManualFile::toOpen();
    if (path.isEmpty()) {
        RotinasGerais::MensagemErro(
            QStringLiteral("O Manual de Operação não foi encontrado. Ele deveria estar em:\n%1")
                .arg(QDir::toNativeSeparators(ManualFile::installed())),
            owner);
        return;
    }
    const QUrl url = QUrl::fromLocalFile(path);
    // A false result from either opener counts as no PDF viewer.
    const bool opened = current() ? current()(url) : QDesktopServices::openUrl(url);
    if (!opened)
        RotinasGerais::MensagemInfo(
            QStringLiteral("Não há um leitor de PDF para abrir o Manual de Operação.\n"
                           "O arquivo está em:\n%1")
                .arg(QDir::toNativeSeparators(path)),
            owner);
}

bool HelpKey::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
        return false;
    // Auto-repeats are still swallowed but open nothing, so holding F1 opens the manual once.
    if (!key->isAutoRepeat()) {
        QWidget *w = qobject_cast<QWidget *>(watched);
        // The message is owned by the watched widget's window, or by the active window when the
        // object is not a widget.
        open(w ? w->window() : QApplication::activeWindow());
    }
    return true;
}

} // namespace ManualOpener
