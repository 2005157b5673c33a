/*
 * Builds the report preview window: a toolbar over a QPrintPreviewWidget that draws every page of
 * the layout with Report::paintPage on the dialog's own printer. The zoom and page actions drive
 * the preview widget, and refreshPage keeps the page label and the navigation actions in step
 * after each preview change or jump. Page setup changes that shared printer and redraws. Printing
 * and PDF saving hand the layout to Report::print and Report::savePdf, and any failure is shown
 * with MensagemErro. Report::preview runs the dialog modally and skips layouts that have no pages.
 */
#include "ui/kit/reportpreviewdialog.h"

#include "report/reportpainter.h"
#include "ui/kit/keys.h"
#include "ui/kit/messageboxes.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QToolBar>
#include <QVBoxLayout>

ReportPreviewDialog::ReportPreviewDialog(Report::Layout layout, QWidget *parent)
    : QDialog(parent), m_layout(std::move(layout)) {
    setObjectName(QStringLiteral("TFormVisualizador"));
    setWindowTitle(QStringLiteral("Visualizador de relatórios"));
    setWindowState(Qt::WindowMaximized);
    // The printer takes the layout's page setup before the preview widget is built over it;
    // preview, page setup and printing all share this one printer.
    Report::setUpPrinter(m_printer, m_layout);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    Barra = new QToolBar(this);
    Barra->setObjectName(QStringLiteral("Barra"));
    v->addWidget(Barra);
    Visualizador = new QPrintPreviewWidget(&m_printer, this);
    Visualizador->setObjectName(QStringLiteral("Visualizador"));
    v->addWidget(Visualizador, 1);

    // Adds one toolbar action. With a key, the action gets that shortcut and a tooltip naming it,
    // e.g. "Primeira página (Home)"; without a key, Keys::mnemonicKey is applied instead.
    const auto action = [this](QAction *&a, const char *name, const QString &text, QKeySequence key,
                               auto fn) {
        a = Barra->addAction(text);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setToolTip(QStringLiteral("%1 (%2)").arg(a->iconText(),
                                                        key.toString(QKeySequence::NativeText)));
        } else {
            Keys::mnemonicKey(a, this);
        }
        connect(a, &QAction::triggered, this, fn);
    };
    action(btZoomPagina, "btZoomPagina", QStringLiteral("&Página inteira"), {},
           [this] { Visualizador->fitInView(); });
    action(btTamanhoReal, "btTamanhoReal", QStringLiteral("&Tamanho real"), {}, [this] {
        // Switching to custom zoom first lets the 1.0 factor hold instead of a fit mode deciding
        // the size.
        Visualizador->setZoomMode(QPrintPreviewWidget::CustomZoom);
        Visualizador->setZoomFactor(1.0);
    });
    action(btLarguraPagina, "btLarguraPagina", QStringLiteral("&Largura da página"), {},
           [this] { Visualizador->fitToWidth(); });
    Barra->addSeparator();
    action(btPrimeira, "btPrimeira", QStringLiteral("Primeira página"), QKeySequence(Qt::Key_Home),
           [this] { goToPage(1); });
    action(btAnterior, "btAnterior", QStringLiteral("Página anterior"),
           QKeySequence(Qt::Key_PageUp), [this] { goToPage(currentPageNumber() - 1); });
    action(btProxima, "btProxima", QStringLiteral("Próxima página"), QKeySequence(Qt::Key_PageDown),
           [this] { goToPage(currentPageNumber() + 1); });
    action(btUltima, "btUltima", QStringLiteral("Última página"), QKeySequence(Qt::Key_End),
           [this] { goToPage(m_layout.pageCount()); });
    lbPagina = new QLabel(this);
    lbPagina->setObjectName(QStringLiteral("lbPagina"));
    lbPagina->setContentsMargins(8, 0, 8, 0);
    Barra->addWidget(lbPagina);
    Barra->addSeparator();
    action(btConfigurar, "btConfigurar", QStringLiteral("&Configurar impressora"), {},
           [this] { btConfigurarClick(); });
    action(btImprimir, "btImprimir", QStringLiteral("Imprimir"), QKeySequence::Print,
           [this] { btImprimirClick(); });
    action(btSalvarPdf, "btSalvarPdf", QStringLiteral("&Salvar como PDF"), {},
           [this] { btSalvarPdfClick(); });
    Barra->addSeparator();
    action(btFechar, "btFechar", QStringLiteral("&Fechar"), {}, [this] { reject(); });

    perguntaArquivoPdf = [this] {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Salvar como PDF"),
                                            QDir::homePath(),
                                            QStringLiteral("Arquivos PDF (*.pdf)"));
    };

    // The preview always shows every page; a page range applies to printing only.
    connect(Visualizador, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter *p) {
        QPainter painter(p);
        // Pages are scaled by pixels per millimetre, e.g. 1200 dpi gives 1200 / 25.4 ≈ 47.2.
        const double pxPerMm = p->resolution() / 25.4;
        for (int i = 0; i < m_layout.pageCount(); ++i) {
            // newPage is called only between pages, so no blank page follows the last one.
            if (i > 0)
                p->newPage();
            Report::paintPage(painter, m_layout.pages.at(i), pxPerMm);
        }
    });
    connect(Visualizador, &QPrintPreviewWidget::previewChanged, this,
            &ReportPreviewDialog::refreshPage);
    Visualizador->setZoomMode(QPrintPreviewWidget::FitToWidth);
    Visualizador->updatePreview();
    refreshPage();
    resize(900, 700);
}

int ReportPreviewDialog::currentPageNumber() const {
    return Visualizador->currentPage();
}

void ReportPreviewDialog::goToPage(int page) {
    // Clamped to 1..pageCount, never below 1: with 5 pages, 0 becomes 1 and 6 becomes 5.
    page = std::clamp(page, 1, std::max(1, m_layout.pageCount()));
    Visualizador->setCurrentPage(page);
    refreshPage();
}

void ReportPreviewDialog::refreshPage() {
    const int n = m_layout.pageCount();
    const int cur = currentPageNumber();
    lbPagina->setText(QStringLiteral("Página %1 de %2").arg(cur).arg(n));
    // Page 1 of 3 enables only Próxima and Última; a one-page report disables all four.
    btPrimeira->setEnabled(cur > 1);
    btAnterior->setEnabled(cur > 1);
    btProxima->setEnabled(cur < n);
    btUltima->setEnabled(cur < n);
}

void ReportPreviewDialog::btConfigurarClick() {
    QPageSetupDialog dlg(&m_printer, this);
    // Only an accepted setup redraws, since only then may the page settings have changed.
    if (dlg.exec() == QDialog::Accepted)
        Visualizador->updatePreview();
}

void ReportPreviewDialog::btImprimirClick() {
    QPrintDialog dlg(&m_printer, this);
    // The selectable range is the report's pages, at least 1, so the range stays valid.
    dlg.setMinMax(1, std::max(1, m_layout.pageCount()));
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dlg.exec() != QDialog::Accepted)
        return;
    QString error;
    if (!Report::print(m_layout, m_printer, &error))
        RotinasGerais::MensagemErro(error, this);
    // The range picked for this print is put back to all pages so it does not carry into the next
    // print.
    m_printer.setPrintRange(QPrinter::AllPages);
}

void ReportPreviewDialog::btSalvarPdfClick() {
    // With no asker set the path is empty and nothing is saved.
    QString path = perguntaArquivoPdf ? perguntaArquivoPdf() : QString();
    if (path.isEmpty())
        return;
    // "relatorio" becomes "relatorio.pdf"; "X.PDF" is kept as typed.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    saveAsPdf(path);
}

bool ReportPreviewDialog::saveAsPdf(const QString &path) {
    QString error;
    if (Report::savePdf(m_layout, path, &error))
        return true;
    RotinasGerais::MensagemErro(error, this);
    return false;
}

namespace Report {
void preview(Layout layout, QWidget *parent) {
    // A layout without pages opens no dialog.
    if (layout.pageCount() == 0)
        return;
    ReportPreviewDialog f(std::move(layout), parent);
    f.exec();
}

Visualizar previewIn(QWidget *parent) {
    // The callback captures parent as a plain pointer, so it must only be called while that widget
    // exists.
    return [parent](Layout l) { preview(std::move(l), parent); };
}
} // namespace Report
