#pragma once

class QWidget;

// Windows are laid out for a screen 800 pixels wide and scaled by screen width / 800.
namespace Scaling {
double factor();
// Scales the window's font (and so its controls) and its design size.
void apply(QWidget *window);
} // namespace Scaling
