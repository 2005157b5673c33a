/*
 * Declares the users window. Its widgets and click handlers are public, so a caller or test can
 * fill fields and press buttons directly, and admin() exposes the UsersAdmin that owns the users
 * and rights data.
 */
#pragma once

#include "domain/security/usersadmin.h"

#include <QDialog>

class DataSetModel;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableView;

// The users window "Usuários": add, rename and delete users, change a password and
// open the rights window.
class UsersDialog : public QDialog {
    Q_OBJECT
  public:
    UsersDialog(QSqlDatabase db, QWidget *parent = nullptr);

    // The same object the grid and the rights window work on.
    UsersAdmin &admin() { return m_admin; }

    QTableView *DBGrid1 = nullptr;
    QLineEdit *dbCodigo = nullptr;
    QLineEdit *dbNome = nullptr;
    QPushButton *btIncluir = nullptr;
    QPushButton *btExcluir = nullptr;
    QPushButton *btAlterar = nullptr;
    QPushButton *btGravar = nullptr;
    QPushButton *btCancelar = nullptr;
    QPushButton *btSenhas = nullptr;
    QPushButton *btAcessos = nullptr;
    QPushButton *btFechar = nullptr;
    QGroupBox *GrupoSenha = nullptr;
    QLineEdit *SenhaAnterior = nullptr;
    QLineEdit *NovaSenha = nullptr;
    QLineEdit *ConfSenha = nullptr;
    QPushButton *btConfirmar = nullptr;
    QPushButton *btCancelaSenha = nullptr;

    void btIncluirClick();
    void btAlterarClick();
    void btGravarClick();
    void btCancelarClick();
    void btExcluirClick();
    void btSenhasClick();
    void btConfirmarClick();
    void btCancelaSenhaClick();
    void btAcessosClick();
    void btFecharClick();

    // Opens the rights window (modal) for the current user; tests replace it.
    std::function<void(QDialog *)> runRightsWindow;

  protected:
    // Watches focus on SenhaAnterior and NovaSenha to run the deferred password checks.
    bool eventFilter(QObject *o, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

  private:
    void setEditing(bool editing);
    void showRow();
    void focusField(PasswordChange::Field f);
    void SenhaAnteriorExit();
    void NovaSenhaEnter();
    void NovaSenhaExit();

    UsersAdmin m_admin;
    DataSetModel *m_model = nullptr;
    // Set when leaving SenhaAnterior failed, so the NovaSenha entry check that follows is skipped
    // once.
    bool m_skipNewEntry = false;
    // True only while focusField's deferred setFocus runs.
    bool m_restoringFocus = false;
};
