#pragma once

#include "domain/reports/programmepanel.h"
#include "ui/reports/reportwindow.h"

#include <QSqlDatabase>

#include <atomic>
#include <functional>
#include <memory>

class BranchChoice;
class QChartView;
class DateField;
class QLabel;
class QProgressBar;
class QThread;

// "Painel do programa": the period's figures and the programme's charts. The statements
// run on a thread of their own with its own connection, so the window answers while
// they run and shows how far they are.
class ProgrammePanelWindow : public ReportWindow {
    Q_OBJECT
  public:
    explicit ProgrammePanelWindow(QSqlDatabase db, QWidget *parent = nullptr);
    ~ProgrammePanelWindow() override;

    DateField *Inicio = nullptr;
    DateField *Fim = nullptr;
    BranchChoice *cbLoja = nullptr;
    QProgressBar *Progresso = nullptr;
    QAction *btAtualizar = nullptr;
    QAction *btImprimir = nullptr;
    QAction *btSalvarImagem = nullptr;
    QAction *btFechar = nullptr;
    // The value label of each figure, by objectName (lbCompras, lbTicketMedio ...).
    QLabel *chartLabel(const QString &name) const;
    QList<QChartView *> graficos;

    const ProgrammePanel::Result &result() const { return m_result; }
    bool computing() const { return m_worker != nullptr; }

    // Writes the charts to path as PNG; a failure is shown with MensagemErro.
    bool saveImage(const QString &path);
    // Asks for the PNG file name; the default opens a save dialog (tests replace it).
    std::function<QString()> perguntaArquivoImagem;

  signals:
    // The figures of "Atualizar" are on screen (ok) or its error was shown.
    void refreshed(bool ok);

  protected:
    void showEvent(QShowEvent *e) override;

  private:
    void btAtualizarClick();
    void btImprimirClick();
    void btSalvarImagemClick();
    void finish(bool ok, const ProgrammePanel::Result &r, const QString &error);
    void display(const ProgrammePanel::Result &r);

    QSqlDatabase m_db;
    ProgrammePanel::Result m_result;
    QThread *m_worker = nullptr;
    std::shared_ptr<std::atomic_bool> m_cancel;
    bool m_shownOnce = false;
};
