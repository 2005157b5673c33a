/*
 * Opens a window through a WindowHost when given one, and on its own otherwise. A child window on
 * its own is shown and deletes itself when closed. A modal dialog on its own is run and then
 * deleted. A null result from create gives nullptr or -1.
 */
#include "ui/kit/windowhost.h"

#include <QDialog>
#include <QWidget>

QWidget *WindowHost::openChildIn(WindowHost *host, const QString &kind,
                                 const std::function<QWidget *()> &create, Options options) {
    if (host)
        return host->openChild(kind, create, options);
    QWidget *w = create();
    if (!w)
        return nullptr;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    return w;
}

int WindowHost::runModalIn(WindowHost *host, const QString &kind,
                           const std::function<QDialog *()> &create, Options options) {
    if (host)
        return host->runModal(kind, create, options);
    QDialog *d = create();
    if (!d)
        return -1;
    const int r = d->exec();
    // Deleted right after exec, so create must hand over a dialog that nothing else deletes.
    delete d;
    return r;
}
