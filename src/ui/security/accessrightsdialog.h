#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class UsersAdmin;

// The rights window "Definição de acessos ao sistema !": one tick per menu option of
// one user, saved by option description.
class AccessRightsDialog : public QDialog {
    Q_OBJECT
  public:
    AccessRightsDialog(UsersAdmin &admin, const QString &codUser, const QString &userName,
                       QWidget *parent = nullptr);

    QLabel *lblUsuario = nullptr;
    QListWidget *Lista = nullptr;
    QPushButton *btGravar = nullptr;
    QPushButton *btCancelar = nullptr;

    void btGravarClick();
    void btCancelarClick();

  protected:
    void keyPressEvent(QKeyEvent *e) override;

  private:
    UsersAdmin &m_admin;
    QString m_codUser;
};
