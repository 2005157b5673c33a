#pragma once

#include "report/listreport.h"

#include "report/reportlayout.h"

#include <QDialog>
#include <QPrinter>

#include <functional>

class QAction;
class QLabel;
class QPrintPreviewWidget;
class QToolBar;

// The report preview "Visualizador de relatórios": shows the prepared pages and prints
// or saves them only on the user's command.
class ReportPreviewDialog : public QDialog {
    Q_OBJECT
  public:
    explicit ReportPreviewDialog(Report::Layout layout, QWidget *parent = nullptr);

    QToolBar *Barra = nullptr;
    QPrintPreviewWidget *Visualizador = nullptr;
    QLabel *lbPagina = nullptr;
    QAction *btZoomPagina = nullptr;
    QAction *btTamanhoReal = nullptr;
    QAction *btLarguraPagina = nullptr;
    QAction *btPrimeira = nullptr;
    QAction *btAnterior = nullptr;
    QAction *btProxima = nullptr;
    QAction *btUltima = nullptr;
    QAction *btConfigurar = nullptr;
    QAction *btImprimir = nullptr;
    QAction *btSalvarPdf = nullptr;
    QAction *btFechar = nullptr;

    const Report::Layout &layout() const { return m_layout; }
    int currentPageNumber() const;
    QPrinter &printer() { return m_printer; }

    // Writes the pages to path; a failure is shown with MensagemErro.
    bool saveAsPdf(const QString &path);
    // Asks for the PDF file name; the default opens a save dialog (tests replace it).
    std::function<QString()> perguntaArquivoPdf;

  private:
    void btImprimirClick();
    void btConfigurarClick();
    void btSalvarPdfClick();
    void goToPage(int page);
    void refreshPage();

    Report::Layout m_layout;
    QPrinter m_printer{QPrinter::HighResolution};
};

namespace Report {
// Opens the layout in the preview, modally. A layout without pages (a label run over
// nothing) shows nothing.
void preview(Layout layout, QWidget *parent = nullptr);
// What a window does with its prepared reports by default: the preview over parent.
Visualizar previewIn(QWidget *parent);
} // namespace Report
