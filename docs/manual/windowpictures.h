#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

class QSqlDatabase;

// Every window the manual shows, opened on the installation's database as a user opens
// it and photographed offscreen.
namespace WindowPictures {

struct Picture {
    QString id;    // what the manual's text names it by: the menu item's objectName, or the
                   // window's own name for the windows opened from other windows
    QString title; // the window's caption
    QImage image;
};

// Photographs the windows; each one that cannot be photographed is named in failures.
QList<Picture> take(QSqlDatabase db, const QImage &logo, QStringList *failures);

} // namespace WindowPictures
