#pragma once

#include <functional>

class FirstRunDialog;
class Hands;

// The program started (runLumivar) on a folder without an installation: choose acts on
// the "Primeira execução" window with the user's hands. A window still open after it
// (a refusal) is left with "Sair"; a login window that follows is closed with "Fechar".
struct FirstStart {
    bool firstRunShown = false;
    bool loginOpened = false; // the login window came up on a database it could read
    int code = -1;            // what runLumivar returned
};
FirstStart runFirstStart(const std::function<void(FirstRunDialog &, Hands &)> &choose);
