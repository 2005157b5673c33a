/*
 * Declares the gift form: public widget pointers and handlers, all set up or connected by the
 * constructor, plus a reference to the gift data set. Only the reference is kept, so the data set
 * must outlive the dialog, and each save or cancel goes through it.
 */
#pragma once

#include "db/dataset.h"
#include "ui/kit/numberedit.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The gift dialog "Brindes", working on the current row of the gift list.
class GiftDetailDialog : public QDialog {
    Q_OBJECT
  public:
    GiftDetailDialog(DataSet &gifts, DataSet &produtos, QWidget *parent = nullptr);

    QLineEdit *dbDescricao = nullptr;
    QComboBox *dbTipo = nullptr;
    QPlainTextEdit *dbObs = nullptr;
    QCheckBox *chkInativo = nullptr;
    QGroupBox *PainelPontos = nullptr;
    NumberEdit *dbPontos = nullptr;
    QGroupBox *PainelProdutos = nullptr;
    QComboBox *dbProduto = nullptr;
    QLineEdit *dbQtde = nullptr;
    QGroupBox *PainelEstoque = nullptr;
    QLineEdit *dbEstoque = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

    void BitBtn1Click();
    void BitBtn2Click();
    void dbTipoChange();
    void dbTipoExit();

  protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

  private:
    void showPointsGroup(bool points);

    DataSet &m_gifts;
};
