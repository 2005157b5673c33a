#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// "Senha!": the payment password asked before a customer's purchases are opened.
class PurchasesPasswordDialog : public QDialog {
    Q_OBJECT
  public:
    // stored: the settings row's SENHAPAGTO as read when the record window opened.
    explicit PurchasesPasswordDialog(const QString &stored, QWidget *parent = nullptr);

    // True when typed matches stored (protected or clear text); with nothing stored,
    // only an empty entry matches.
    static bool matches(const QString &typed, const QString &stored);

    QLineEdit *edSenha = nullptr;
    QPushButton *btConfirma = nullptr;
    QPushButton *btCancelar = nullptr;

  private:
    void btConfirmaClick();

    QString m_stored;
};
