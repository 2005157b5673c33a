/*
 * Renders layouts and the voucher to real PDF files in a temporary folder, reads them back as text
 * with the pdftotext tool, and drives the preview dialog. twoPageList builds an 80-row list that
 * fills two A4 pages and serves both twoPagePdf and previewWindow. ScriptedPresenter records
 * message boxes instead of showing them, so tests can assert that none or exactly one appeared.
 */
#include "foundation/workstationsettings.h"
#include "report/datasource.h"
#include "report/labels.h"
#include "report/reportpainter.h"
#include "scriptedpresenter.h"
#include "ui/kit/reportpreviewdialog.h"
#include "ui/points/voucherprinter.h"
#include "vouchersample.h"

#include <QAction>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Report;

namespace {
QString pdfText(const QString &path) {
    QProcess p;
    // -layout keeps the columns of a line together, and - sends the text to standard output with a
    // form feed after each page.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // A timeout, a nonzero exit or a tool that cannot start gives empty text, so the content
    // checks that follow fail instead of hanging.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

Layout twoPageList() {
    Definition d;
    d.page = PageSetup::of(PaperFormat::A4Portrait, 10);
    d.printedAt = QDateTime(QDate(2006, 7, 23), QTime(18, 26, 30));
    HeaderSpec h;
    h.productFont = productFont16();
    h.title = QStringLiteral("Pontos Creditados e Debitados");
    h.subtitle = periodLine(QDate(2006, 7, 1), QDate(2006, 7, 31));
    d.pageHeader = pageHeader(h, d.page);
    d.columnTitles.height = 5;
    d.columnTitles.ruleBelow = true;
    const Font bold{QStringLiteral("Arial"), 8, true, false};
    d.columnTitles.items << Item::fixed(QStringLiteral("Cliente"), 0, 1, 100, Align::Left, bold)
                         << Item::fixed(QStringLiteral("Pontos"), 150, 1, 40, Align::Right, bold);
    // At 4.5 per row, 80 rows need a second page, which twoPagePdf checks.
    d.detail.height = 4.5;
    d.detail.items << Item::fieldOf(QStringLiteral("CLIENTE"), 0, 0, 100)
                   << Item::fieldOf(QStringLiteral("PONTOS"), 150, 0, 40, Align::Right,
                                    QStringLiteral("#,###,##0.00"));
    d.summary.height = 6;
    d.summary.ruleAbove = true;
    Item count;
    count.kind = ItemKind::RowCount;
    count.text = QStringLiteral("Registros: ");
    count.y = 1;
    count.width = 60;
    d.summary.items << count;
    ListSource rows;
    for (int i = 1; i <= 80; ++i)
        rows.append({{QStringLiteral("CLIENTE"), QStringLiteral("CLIENTE NUMERO %1").arg(i)},
                     {QStringLiteral("PONTOS"), 1234.56 * i}});
    return layOut(d, rows);
}
} // namespace

class TstReportPdf : public QObject {
    Q_OBJECT
  private slots:
    // Runs before each test. m_dir belongs to the test object, so every test writes into the same
    // folder under its own file name.
    void init() { QVERIFY(m_dir.isValid()); }
    void twoPagePdf();
    void voucherReport_data();
    void voucherReport();
    void previewWindow();
    void longNameWrapsInsideLabel();

  private:
    QTemporaryDir m_dir;
};

void TstReportPdf::twoPagePdf() {
    const Layout l = twoPageList();
    QCOMPARE(l.pageCount(), 2);
    const QString path = m_dir.filePath(QStringLiteral("lista.pdf"));
    QString error;
    QVERIFY2(savePdf(l, path, &error), qPrintable(error));
    const QString text = pdfText(path);
    // Splitting on form feeds gives one entry per page, and empty pieces are dropped.
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    QVERIFY(pages.size() >= 2);
    for (int p = 0; p < 2; ++p) {
        QVERIFY2(pages.at(p).contains(QStringLiteral("Pontos Creditados e Debitados")),
                 qPrintable(pages.at(p)));
        QVERIFY(pages.at(p).contains(QStringLiteral("Período de 01/07/2006 a 31/07/2006")));
        QVERIFY(pages.at(p).contains(QStringLiteral("Página: %1").arg(p + 1)));
        QVERIFY(pages.at(p).contains(QStringLiteral("23/07/2006 18:26:30")));
        QVERIFY(pages.at(p).contains(QStringLiteral("Cliente")));
    }
    QVERIFY(pages.at(0).contains(QStringLiteral("1.234,56")));
    QVERIFY(pages.at(1).contains(QStringLiteral("98.764,80")));
    // The summary appears only on the last page.
    QVERIFY(!pages.at(0).contains(QStringLiteral("Registros:")));
    QVERIFY(pages.at(1).contains(QStringLiteral("Registros: 80")));
}

void TstReportPdf::voucherReport_data() {
    QTest::addColumn<bool>("plain");
    QTest::addColumn<QString>("earned");
    QTest::addColumn<QString>("balance");
    // The same points are expected as 1.234,50 and 10,00 normally, and as 1234,5 and 10 when
    // plainNumbers is set.
    QTest::newRow("purchases screen") << false << "1.234,50"
                                      << "10,00";
    QTest::newRow("quick entry") << true << "1234,5"
                                 << "10";
}

void TstReportPdf::voucherReport() {
    QFETCH(bool, plain);
    QFETCH(QString, earned);
    QFETCH(QString, balance);
    // A name longer than the line.
    VoucherData d = voucherSample();
    d.customerName = QStringLiteral("MARIA APARECIDA DOS SANTOS OLIVEIRA NETO");
    d.telEmpresa = QStringLiteral("5555-0000");
    d.outrosEmpresa = QStringLiteral("SITE WWW");
    d.plainNumbers = plain;

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = m_dir.filePath(QStringLiteral("filipeta.pdf"));
    printer.setOutputFileName(path);
    // Records any message box the print path raises; none may appear.
    ScriptedPresenter boxes;
    QVERIFY(ImprimeFilipeta(d, VoucherOutput::Report, WorkstationSettings(), nullptr, &printer));
    QVERIFY(boxes.shown.isEmpty());
    const QString t = pdfText(path);
    // pdftotext ends each page with a form feed, so one form feed means a one-page voucher.
    QCOMPARE(t.count(u'\f'), 1);
    QVERIFY2(t.contains(QStringLiteral("Comprovante de Participação")), qPrintable(t));
    // contains() on the full name means the name came out whole on one text line.
    QVERIFY(t.contains(QStringLiteral("Cliente: MARIA APARECIDA DOS SANTOS OLIVEIRA NETO")));
    QVERIFY(t.contains(QStringLiteral("N. Cartão: 123")));
    QVERIFY(t.contains(QStringLiteral("Data/Hora: 23/07/2006 18:26:30")));
    QVERIFY(t.contains(QStringLiteral("Pontos conquistados: ") + earned));
    QVERIFY(t.contains(QStringLiteral("Saldo de pontos: ") + balance));
    QVERIFY(t.contains(QStringLiteral("RUA A, 1 - CENTRO")));
    QVERIFY(t.contains(QStringLiteral("SAO PAULO - SP - Tel.:5555-0000")));
    // outrosEmpresa is set but must not be printed on this voucher.
    QVERIFY(!t.contains(QStringLiteral("SITE WWW")));
}

void TstReportPdf::previewWindow() {
    ScriptedPresenter boxes;
    // ScriptedPresenter is created before the dialog, so any box the dialog raises is recorded.
    ReportPreviewDialog f(twoPageList());
    QCOMPARE(f.windowTitle(), QStringLiteral("Visualizador de relatórios"));
    f.show();
    QCOMPARE(f.Visualizador->pageCount(), 2);
    QCOMPARE(f.currentPageNumber(), 1);
    // The previous button is disabled on the first page, and the next button on the last.
    QVERIFY(!f.btAnterior->isEnabled());
    f.btUltima->trigger();
    QCOMPARE(f.currentPageNumber(), 2);
    QVERIFY(!f.btProxima->isEnabled());
    QCOMPARE(f.lbPagina->text(), QStringLiteral("Página 2 de 2"));
    f.btPrimeira->trigger();
    QCOMPARE(f.currentPageNumber(), 1);
    f.btProxima->trigger();
    QCOMPARE(f.currentPageNumber(), 2);

    // Save as PDF: the name asked for gets the .pdf ending; a folder that does not
    // exist is reported and nothing else happens.
    const QString base = m_dir.filePath(QStringLiteral("visualizador"));
    // A lambda replaces the file question and returns a name without an extension.
    f.perguntaArquivoPdf = [base] { return base; };
    f.btSalvarPdf->trigger();
    QVERIFY(boxes.shown.isEmpty());
    QVERIFY(pdfText(base + QStringLiteral(".pdf")).contains(QStringLiteral("Página: 2")));
    // A path inside a folder that was never created makes the save fail.
    f.perguntaArquivoPdf = [this] { return m_dir.filePath(QStringLiteral("nao-existe/x.pdf")); };
    f.btSalvarPdf->trigger();
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown.first().icon, MessageBoxRequest::Error);
    // The error box names the path that failed.
    QVERIFY(boxes.lastText().contains(QStringLiteral("nao-existe/x.pdf")));
}

void TstReportPdf::longNameWrapsInsideLabel() {
    ListSource rows;
    for (int i = 1; i <= 2; ++i)
        rows.append(
            {{QStringLiteral("CODCLIENTE"), i},
             {QStringLiteral("CLIENTE"),
              QStringLiteral("CLIENTE COM UM NOME COMPRIDO DEMAIS PARA A ETIQUETA %1").arg(i)},
             {QStringLiteral("ENDERECO"), QStringLiteral("RUA A")},
             {QStringLiteral("CEP"), QStringLiteral("01000-000")}});
    const QString path = m_dir.filePath(QStringLiteral("etiquetas.pdf"));
    // Two rows give one sheet row with two labels side by side, so pdftotext places both on the
    // same text lines.
    QVERIFY(savePdf(Labels::layOut(rows), path));
    const QStringList lines = pdfText(path).split(u'\n');
    qsizetype first = -1;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines.at(i).contains(QStringLiteral("Cód: 1")))
            first = i;
    QVERIFY(first >= 0);
    // Both labels of the sheet row wrap the name onto the next line, then the street.
    QVERIFY2(lines.at(first + 1).count(QStringLiteral("CLIENTE COM UM NOME")) == 2,
             qPrintable(lines.mid(first, 4).join(u'\n')));
    // The last word of the name, ETIQUETA, moves to the second line in both labels.
    QCOMPARE(lines.at(first + 1).count(QStringLiteral("ETIQUETA")), 0);
    QCOMPARE(lines.at(first + 2).count(QStringLiteral("ETIQUETA")), 2);
    // The rows have no NUMERO or COMPLEMENTO, so the street line reads RUA A followed by two
    // separators.
    QCOMPARE(lines.at(first + 3).count(QStringLiteral("RUA A, ,")), 2);
}

QTEST_MAIN(TstReportPdf)
#include "tst_reportpdf.moc"
