#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

// "Primeira execução": the program started on a workstation without an installation
// makes one here, as lumivar-admin init, join or restore would (the same code), and then
// goes on to the login.
class FirstRunDialog : public QDialog {
    Q_OBJECT
  public:
    explicit FirstRunDialog(QWidget *parent = nullptr);

    QRadioButton *rbNovo = nullptr;
    QRadioButton *rbServidor = nullptr;
    QRadioButton *rbRestaurar = nullptr;
    QCheckBox *cbExemplo = nullptr;
    QCheckBox *cbBackupDiario = nullptr;
    QLineEdit *edServidor = nullptr;
    QLineEdit *edPorta = nullptr;
    QLineEdit *edBanco = nullptr;
    QLineEdit *edUsuario = nullptr;
    QLineEdit *edSenha = nullptr;
    QLineEdit *edCodigoLoja = nullptr;
    QLineEdit *edNomeLoja = nullptr;
    QLineEdit *edArquivo = nullptr;
    QPushButton *btProcurar = nullptr;
    QPushButton *btContinuar = nullptr;
    QPushButton *btSair = nullptr;

    void btContinuarClick();
    void btProcurarClick();

  private:
    bool createProgramme();
    bool joinServer();
    bool restoreBackup();
    QStackedWidget *m_pages = nullptr;
};
