#pragma once

#include "domain/security/login.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The login window "Bem vindo ao sistema!".
class LoginDialog : public QDialog {
    Q_OBJECT
  public:
    explicit LoginDialog(QSqlDatabase db, QWidget *parent = nullptr);
    // False when the tables could not be read (the caller ends the program).
    bool opened() const { return m_opened; }
    // Once accepted: the user and their rights, for the start-up to apply.
    Login::SignedIn signedIn() const { return m_signedIn; }

    QComboBox *edNome = nullptr;
    QLineEdit *EdSenha = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btFechar = nullptr;
    QLabel *versao = nullptr;

    void btOkClick();
    void btFecharClick();

  protected:
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;

  private:
    Login m_login;
    Login::SignedIn m_signedIn;
    bool m_opened = false;
};
