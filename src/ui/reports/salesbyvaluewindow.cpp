#include "ui/reports/salesbyvaluewindow.h"

#include "db/dataset.h"
#include "ui/kit/datefield.h"
#include "ui/kit/keys.h"
#include "ui/kit/messageboxes.h"
#include "ui/reports/periodfields.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

using namespace RotinasGerais;

using namespace PeriodFields;

namespace {
QLineEdit *totalField(QWidget *w, const char *name) {
    auto *e = new QLineEdit(w);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(130);
    return e;
}
} // namespace

SalesByValueWindow::SalesByValueWindow(QSqlDatabase db, QWidget *parent)
    : ReportWindow(QStringLiteral("FormVendas"), QStringLiteral("Vendas :: Por valor"), parent),
      m_db(db), m_sel(std::make_unique<DataSet>(db, QStringLiteral("Vendas"))) {
    btSelecionar = addButton("btSelecionar", QStringLiteral("Selecionar"), {},
                             [this] { btSelecionarClick(); });
    btImprimir =
        addButton("btImprimir", QStringLiteral("Imprimir"), {}, [this] { btImprimirClick(); });
    btFechar = addButton("btFechar", QStringLiteral("Fechar"), QStringLiteral("Fechar Janela"),
                         [this] { close(); });
    QHBoxLayout *top = periodRow(this, Inicio, Fim);
    edQtde = totalField(this, "edQtde");
    edValor = totalField(this, "edValor");
    edTM = totalField(this, "edTM");
    addLabelled(top, QStringLiteral("Quantidade de cupons:"), edQtde);
    addLabelled(top, QStringLiteral("Valor das vendas:"), edValor);
    addLabelled(top, QStringLiteral("Ticket Médio:"), edTM);
    top->addStretch();
    panel()->addLayout(top);
    const QString money = QStringLiteral("#,###,##0.00");
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    Gradevalor = addGrid(
        "Gradevalor", m_sel.get(),
        {gridColumn(QStringLiteral("DATAVENDA"), QStringLiteral("Data"), 80, Qt::AlignCenter),
         gridColumn(QStringLiteral("HORAVENDA"), QStringLiteral("Hora"), 70, Qt::AlignCenter),
         gridColumn(QStringLiteral("CLIENTE"), QStringLiteral("Cliente"), 220),
         gridColumn(QStringLiteral("ATENDENTE"), QStringLiteral("Atendente"), 140),
         gridColumn(QStringLiteral("VALOR"), QStringLiteral("Valor da Venda"), 100, right, money),
         gridColumn(QStringLiteral("FORMA"), QStringLiteral("Forma de Pagamento"), 130),
         gridColumn(QStringLiteral("PONTOS"), QStringLiteral("Pontos"), 90, right, money)});
    Keys::enterMovesFocus(this);
    Inicio->setFocus();
}

SalesByValueWindow::~SalesByValueWindow() = default;

void SalesByValueWindow::btSelecionarClick() {
    if (!select(this, *m_sel, Inicio, Fim, SalesByPeriod::SelectValor))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const SalesByPeriod::Totais t = SalesByPeriod::totaliza(*m_sel);
    edQtde->setText(t.textoQtde());
    edValor->setText(t.textoValor());
    edTM->setText(t.textoTM());
    Gradevalor->setFocus();
    QApplication::restoreOverrideCursor();
}

void SalesByValueWindow::btImprimirClick() {
    if (!checked(Inicio, Fim))
        return;
    visualizar(
        Report::layOut(SalesByValueList::definicao(Inicio->date(), Fim->date(), edQtde->text(),
                                                   edValor->text(), edTM->text()),
                       Report::DataSetSource(*m_sel)));
}
