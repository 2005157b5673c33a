#pragma once

#include <QDialog>
#include <QHash>
#include <QSqlDatabase>
#include <memory>

class ConfigRow;
class QCheckBox;
class NumberEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Configurações do sistema": the programme's rules and the shop's data.
class SystemSettingsDialog : public QDialog {
    Q_OBJECT
  public:
    explicit SystemSettingsDialog(QSqlDatabase db, QWidget *parent = nullptr);
    ~SystemSettingsDialog() override;
    // False when the settings row could not be read (the message has been shown).
    bool isLoaded() const { return m_loaded; }

    QCheckBox *chkPedirSenha = nullptr;
    QLineEdit *edSenha = nullptr;
    QPlainTextEdit *dbObs = nullptr;
    NumberEdit *edValidade = nullptr;
    QPushButton *BitBtn1 = nullptr; // Gravar
    QPushButton *BitBtn2 = nullptr; // Fechar
    // The edit bound to a column (EMPRESA, PONTOS, TM1 ...).
    QLineEdit *inputFor(const QString &column) const { return m_fields.value(column); }

    void BitBtn1Click();

  private:
    std::unique_ptr<ConfigRow> m_row;
    QHash<QString, QLineEdit *> m_fields;
    QHash<QString, QString> m_shown; // each box's text as the window showed it
    QSqlDatabase m_db;
    QHash<QString, QLineEdit *> m_branchCnpj; // by CODLOJA
    QHash<QString, QString> m_shownBranch;
    bool m_loaded = false;
};
