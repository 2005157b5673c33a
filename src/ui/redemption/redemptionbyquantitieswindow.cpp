#include "ui/redemption/redemptionbyquantitieswindow.h"

#include "db/dataset.h"
#include "domain/redemption/historyreports.h"
#include "ui/kit/messageboxes.h"
#include "ui/redemption/promotionalquantitygiftswindow.h"
#include "ui/redemption/quantitiesredemptiondialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

using namespace RotinasGerais;

RedemptionByQuantitiesWindow::RedemptionByQuantitiesWindow(DataSet *clientes, QWidget *volta,
                                                           QWidget *parent)
    : RedemptionWindow(clientes, volta, QStringLiteral("Resgate de Brindes :: Por produto/serviço"),
                       parent) {
    setObjectName(QStringLiteral("FormResgPontos2"));
    const QSqlDatabase db = clientes->database();
    m_acumulado = new DataSet(db, QStringLiteral("Acumulado"), this);
    // Read only: the list is never written, so no work table is shared.
    m_brindes = new DataSet(db, QStringLiteral("Brindes"), this);
    m_historico = new DataSet(db, QStringLiteral("ResgateProdutos"), this);

    auto titulo = [this](const QString &t) {
        auto *l = new QLabel(t, this);
        l->setStyleSheet(QStringLiteral("font-weight: bold; color: navy;"));
        m_left->addWidget(l);
    };
    titulo(QStringLiteral("Produtos / Serviços acumulados"));
    GradeAcumulado = grade(
        "GradeAcumulado", m_acumulado,
        {{QStringLiteral("Produto"), QStringLiteral("Produto/Serviço"), {}},
         {QStringLiteral("QTDE"), QStringLiteral("Qtde"), Redemption::numero, Qt::AlignCenter}});
    m_left->addWidget(GradeAcumulado, 1);
    titulo(QStringLiteral("Brindes disponíveis para resgate"));
    GradeBrindes = grade(
        "GradeBrindes", m_brindes,
        {{QStringLiteral("BRINDE"), QStringLiteral("Brinde"), {}},
         {QStringLiteral("QTDE"), QStringLiteral("Qtde"), Redemption::numero, Qt::AlignCenter},
         {QStringLiteral("PRODUTO"), QStringLiteral("Produto/Serviço"), {}}});
    m_left->addWidget(GradeBrindes, 1);
    GradeResgates = grade(
        "GradeResgates", m_historico,
        {{QStringLiteral("DATARESGATE"), QStringLiteral("Data"), Redemption::data},
         {QStringLiteral("HORARESGATE"), QStringLiteral("Hora"), Redemption::hora},
         {QStringLiteral("Brinde"), QStringLiteral("Brinde"), {}},
         {QStringLiteral("QTDE"), QStringLiteral("Qtde"), Redemption::numero, Qt::AlignCenter}});
    finish();

    m_brindes->setFilter(filtro());
    const QVariantList n{codCliente()};
    if (!abreConfig() || !m_acumulado->open(RedemptionByQuantities::accumulatedSql(), n) ||
        !m_historico->open(RedemptionByQuantities::historySql(), n) ||
        !m_brindes->open(RedemptionByQuantities::availableSql(), n)) {
        lblNome->clear();
        memoObs->clear();
        m_brindes->close();
        ErroBox(MsgSemConexao, this);
    }
}

std::function<bool(const QSqlRecord &)> RedemptionByQuantitiesWindow::filtro() const {
    return [this](const QSqlRecord &r) {
        return !m_removidos.contains(r.value(QStringLiteral("IDBRINDE")).toInt());
    };
}

int RedemptionByQuantitiesWindow::acumuladoDe(int codProduto) const {
    for (int i = 0; i < m_acumulado->count(); ++i)
        if (m_acumulado->valueAt(i, QStringLiteral("CODPRODUTO")).toInt() == codProduto)
            return m_acumulado->valueAt(i, QStringLiteral("QTDE")).toInt();
    return -1;
}

void RedemptionByQuantitiesWindow::btResgatarClick() {
    if (m_brindes->isEmpty()) {
        MensagemErro(RedemptionByQuantities::MsgSemBrindes, this);
        return;
    }
    m_f2 = QDateTime::currentDateTime();
    QuantitiesRedemptionDialog d(
        brindes(), clientes()->database(), codCliente(),
        [this](int codProduto) { return acumuladoDe(codProduto); }, m_f2, this);
    connect(&d, &QuantitiesRedemptionDialog::resgatado, this,
            &RedemptionByQuantitiesWindow::atualiza);
    connect(&d, &QuantitiesRedemptionDialog::acumuladoEsgotado, this,
            &RedemptionByQuantitiesWindow::releAcumulado);
    runModal(&d);
}

void RedemptionByQuantitiesWindow::atualiza(int idBrinde, int custo, int restante) {
    if (restante == 0 || restante < custo) {
        m_removidos.insert(idBrinde);
        m_brindes->setFilter(filtro());
    }
    releAcumulado();
    m_historico->refresh();
    m_historico->first();
}

void RedemptionByQuantitiesWindow::releAcumulado() {
    m_acumulado->refresh();
}

void RedemptionByQuantitiesWindow::btPromocionaisClick() {
    const QSqlDatabase db = clientes()->database();
    abreJanela(kindOf<PromotionalQuantityGiftsWindow>(),
               [db, this] { return new PromotionalQuantityGiftsWindow(db, this); });
}

void RedemptionByQuantitiesWindow::btImprimirClick() {
    const Report::DataSetSource rows(*m_historico);
    mostraRelatorio(Report::layOut(QuantitiesRedemptionHistory::definicao(nomeCliente()), rows));
}
