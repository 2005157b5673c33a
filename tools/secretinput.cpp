/*
 * Reads a secret from an environment variable, a silent terminal prompt or standard input, in that
 * order.
 */
#include "secretinput.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

QString readSecret(const char *environmentVariable, const QString &prompt, QTextStream &err) {
    if (qEnvironmentVariableIsSet(environmentVariable))
        return qEnvironmentVariable(environmentVariable);
    std::string line;
    if (isatty(STDIN_FILENO)) {
        err << prompt << Qt::flush;
        termios old{};
        tcgetattr(STDIN_FILENO, &old);
        termios quiet = old;
        // Only echo is turned off, and the saved settings are put back right after the line is
        // read.
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
        std::getline(std::cin, line);
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
        // Stands in for the newline the user typed, which was not echoed.
        err << "\n" << Qt::flush;
    } else {
        std::getline(std::cin, line);
    }
    return QString::fromStdString(line);
}
