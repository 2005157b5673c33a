#include "ui/shell/startup.h"

#include <QApplication>

int main(int argc, char **argv) {
    prepareShutdownSignals();
    QApplication app(argc, argv);
    return runLumivar(app);
}
