#pragma once

#include "domain/security/login.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TFormLumivar;

// The login window "Bem vindo ao sistema!".
class TFormSenha : public QDialog {
    Q_OBJECT
  public:
    TFormSenha(QSqlDatabase db, TFormLumivar *main, QWidget *parent = nullptr);
    // False when the tables could not be read (the caller ends the program).
    bool opened() const { return m_opened; }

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
    TFormLumivar *m_main;
    bool m_opened = false;
};
