/*
 * Declares the print-settings dialog. isLoaded tells whether its configuration row opened, and
 * without that row Gravar writes nothing.
 */
#pragma once

#include <QDialog>
#include <QSqlDatabase>
#include <memory>

class ConfigRow;
class QComboBox;
class QLineEdit;
class QPushButton;

// "Configurações de impressão": how the participation voucher is printed.
class PrintSettingsDialog : public QDialog {
    Q_OBJECT
  public:
    explicit PrintSettingsDialog(QSqlDatabase db, QWidget *parent = nullptr);
    // Defaulted in the .cpp, where ConfigRow is a complete type, as unique_ptr's deleter requires.
    ~PrintSettingsDialog() override;
    bool isLoaded() const { return m_loaded; }

    QComboBox *ComboImp = nullptr;
    QLineEdit *dbMsgPub = nullptr;
    QComboBox *ComboTipo = nullptr;
    QLineEdit *dbLinhasApos = nullptr;
    QPushButton *dxButton1 = nullptr;  // &Gravar
    QPushButton *dbCancelar = nullptr; // Fechar

    void dxButton1Click();

  private:
    std::unique_ptr<ConfigRow> m_row;
    bool m_loaded = false;
};
