/*
 * Runs the program's startup with a timer-driven script already queued for the first modal window,
 * and records what came up. When that window is a FirstRunDialog, choose acts on it. A dialog
 * still visible afterwards is left with btSair. Otherwise a second watcher waits for a
 * LoginDialog, records opened() and closes it. runLumivar's return value becomes the result's
 * code.
 */
#include "firststart.h"

#include "hands.h"
#include "ui/security/logindialog.h"
#include "ui/shell/firstrundialog.h"
#include "ui/shell/startup.h"

#include <QApplication>
#include <QPushButton>

FirstStart runFirstStart(const std::function<void(FirstRunDialog &, Hands &)> &choose) {
    FirstStart r;
    Hands::onNextModal([&](QWidget *modal) {
        auto *first = qobject_cast<FirstRunDialog *>(modal);
        if (!first)
            return;
        r.firstRunShown = true;
        Hands hands(first);
        choose(*first, hands);
        if (first->isVisible()) {
            hands.click(first->btSair);
            return;
        }
        Hands::onNextModal([&](QWidget *next) {
            auto *login = qobject_cast<LoginDialog *>(next);
            if (!login)
                return;
            r.loginOpened = login->opened();
            Hands(login).click(login->btFechar);
        });
    });
    r.code = runLumivar(*static_cast<QApplication *>(QCoreApplication::instance()));
    return r;
}
