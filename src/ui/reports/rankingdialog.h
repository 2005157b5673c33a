#pragma once

#include "domain/reports/ranking.h"
#include "report/datasource.h"
#include "report/listreport.h"

#include <QDialog>
#include <memory>

class PagedGridModel;
class DateField;
class QGroupBox;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;

// "Ranking de Clientes": ranks every customer by average ticket or by points over a
// period (or the whole base) and prints the ranking as a list or as labels.
class RankingDialog : public QDialog {
    Q_OBJECT
  public:
    explicit RankingDialog(QSqlDatabase db, QWidget *parent = nullptr);
    ~RankingDialog() override;

    DateField *Inicio = nullptr;
    DateField *Fim = nullptr;
    QGroupBox *rgTipo = nullptr;
    QRadioButton *rbTM = nullptr;
    QRadioButton *rbPontos = nullptr;
    QGroupBox *gbStatus = nullptr;
    QProgressBar *BarraProgresso = nullptr;
    QPushButton *btCalcular = nullptr;
    QPushButton *btImprimir = nullptr;
    QPushButton *btFechar = nullptr;
    QTableView *GradeTM = nullptr;
    QTableView *GradePontos = nullptr;

    Ranking::Tipo tipo() const;
    // Whether a calculation of the type has run in this window.
    bool isCalculated(Ranking::Tipo t) const;

    void btCalcularClick();
    void btImprimirClick();

    // Prints the ranking of the chosen type (first n positions, or all when n is 0) as a
    // list or as labels. Before a calculation of the type in this window nothing prints.
    void printAction(bool etiquetas, int n);
    Report::Visualizar visualizar;
    // The connection whose work tables hold the type's last calculation.
    QSqlDatabase rankingDatabase(Ranking::Tipo t) const;

  private:
    void tipoChanged();
    bool loadGrid(Ranking::Tipo t, QSqlDatabase db, QString *error);

    QSqlDatabase m_db;
    // Each type's calculated rows, in a connection of their own.
    Ranking::Workspace m_workspaceTM;
    Ranking::Workspace m_workspacePontos;
    Ranking::Workspace &workspace(Ranking::Tipo t);
    // The grids read the calculated ranking a page at a time.
    PagedGridModel *m_modelTM = nullptr;
    PagedGridModel *m_modelPontos = nullptr;
};
