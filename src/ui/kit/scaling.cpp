/*
 * Scales windows to the primary screen's width against an 800-pixel design. factor gives width /
 * 800, e.g. 1.6 on a 1280-pixel screen, or 1 when there is no usable screen. apply sets the font
 * to 8 points times that factor.
 */
#include "ui/kit/scaling.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace Scaling {

double factor() {
    const QScreen *s = QGuiApplication::primaryScreen();
    if (!s || s->geometry().width() <= 0)
        return 1.0;
    return s->geometry().width() / 800.0;
}

void apply(QWidget *window) {
    const double f = factor();
    QFont font = window->font();
    font.setPointSizeF(8.0 * f);
    window->setFont(font);
    window->setProperty("scaleFactor", f);
    // Only a window already given a size has a design size to enlarge.
    if (!window->size().isEmpty() && window->testAttribute(Qt::WA_Resized))
        window->resize(window->size() * f);
}

} // namespace Scaling
