#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class NumberEdit;
class RankingDialog;

// "Impressão do Ranking": prints the ranking as a list or as labels, for the first N
// positions or for every customer. Stays open for further prints.
class RankingPrintDialog : public QDialog {
    Q_OBJECT
  public:
    explicit RankingPrintDialog(RankingDialog *ranking);

    QGroupBox *rgTipoImp = nullptr;
    QRadioButton *rbEtiquetas = nullptr;
    QRadioButton *rbRelatorio = nullptr;
    NumberEdit *QtdeImp = nullptr;
    QCheckBox *chkTodos = nullptr;
    QPushButton *btImprimir = nullptr;
    QPushButton *btCancelar = nullptr;

    void btImprimirClick();

  private:
    RankingDialog *m_ranking;
};
