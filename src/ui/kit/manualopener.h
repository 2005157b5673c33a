#pragma once

#include <QObject>
#include <functional>

class QUrl;
class QWidget;

// Opens the operating manual with the desktop's PDF viewer; F1 in any window does it.
namespace ManualOpener {

// The desktop's opener (QDesktopServices::openUrl) unless a test installed another.
using Opener = std::function<bool(const QUrl &)>;
// Installs opener; an empty function restores the desktop's.
void install(Opener opener);

// Opens the manual; when it is missing or no viewer takes it, says where the file is.
void open(QWidget *owner);

// F1 pressed anywhere in the application, modal windows included, opens the manual.
class HelpKey : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace ManualOpener
