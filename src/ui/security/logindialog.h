#pragma once

#include "domain/security/login.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The login window "Bem vindo ao sistema!".
class LoginDialog : public QDialog {
    Q_OBJECT
  public:
    // read: the users and rights start-up already read (Login::rowsSql), or null to read
    // them here.
    explicit LoginDialog(QSqlDatabase db, QWidget *parent = nullptr, Login::Clock clock = {},
                         const Login::Data *read = nullptr);
    // False when the tables could not be read (the caller ends the program).
    bool opened() const { return m_opened; }
    // Started without the server: the users given are those kept on this workstation,
    // checked against their kept password hash alone.
    void setContingency() { m_contingency = true; }
    // Once accepted: the user and their rights, for the start-up to apply.
    Login::SignedIn signedIn() const { return m_signedIn; }

    QComboBox *edNome = nullptr;
    QLineEdit *EdSenha = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btFechar = nullptr;
    QLabel *versao = nullptr;
    // Shown when the password typed is still the installation's initial one: the user
    // chooses a new one before going on.
    QGroupBox *GrupoNovaSenha = nullptr;
    QLineEdit *NovaSenha = nullptr;
    QLineEdit *ConfSenha = nullptr;

    void btOkClick();
    void btFecharClick();

  protected:
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;

  private:
    void contingencyCheck();
    void askNewPassword();
    void changePassword();
    Login m_login;
    QString m_typed; // the initial password just typed, while the new one is asked
    Login::SignedIn m_signedIn;
    bool m_opened = false;
    bool m_contingency = false;
};
