#pragma once

#include "ui/shell/mainwindow.h"

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QWidget>
#include <optional>

class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Creditar / Debitar Pontos": credits or debits points of one customer.
class TFormCredDeb : public QWidget {
    Q_OBJECT
  public:
    TFormCredDeb(QSqlDatabase db, QString codUser, QWidget *parent = nullptr);

    QLineEdit *edCartao = nullptr;
    QLineEdit *edCartaoAdicional = nullptr;
    QLineEdit *edCliente = nullptr;
    QLineEdit *edAcumulado = nullptr;
    QLineEdit *edSaldo = nullptr;
    QGroupBox *rgTipo = nullptr;
    QRadioButton *rbCreditar = nullptr;
    QRadioButton *rbDebitar = nullptr;
    QDoubleSpinBox *edPontos = nullptr;
    QPushButton *btConfirmar = nullptr;
    QPushButton *btCancelar = nullptr;

    void edCartaoExit();
    void edCartaoAdicionalExit();
    void btConfirmarClick();

  protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;

  private:
    void showCliente(const std::optional<QSqlRecord> &c);
    void reset();

    QSqlDatabase m_db;
    QString m_codUser;
    std::optional<QSqlRecord> m_cliente;
    QList<QLineEdit *> m_readOnly;
    ToolbarHider m_toolbar;
};
