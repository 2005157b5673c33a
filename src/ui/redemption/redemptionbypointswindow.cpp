#include "ui/redemption/redemptionbypointswindow.h"

#include "db/dataset.h"
#include "domain/redemption/historyreports.h"
#include "foundation/formats.h"
#include "ui/kit/messageboxes.h"
#include "ui/redemption/pointsredemptiondialog.h"
#include "ui/redemption/promotionalgiftswindow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace RotinasGerais;

namespace {
const Qt::Alignment Centro = Qt::AlignCenter;
}

RedemptionByPointsWindow::RedemptionByPointsWindow(DataSet *clientes, QWidget *volta,
                                                   QWidget *parent)
    : RedemptionWindow(clientes, volta, QStringLiteral("Resgatar Brindes :: Por Pontos"), parent) {
    setObjectName(QStringLiteral("FormResgPontos"));
    const QSqlDatabase db = clientes->database();
    m_brindes = new DataSet(db, QStringLiteral("Brindes"), this);
    m_historico = new DataSet(db, QStringLiteral("ResgatePontos"), this);

    auto *caption = new QLabel(QStringLiteral("Pontos:"), this);
    caption->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold;"));
    lblPontos = new QLabel(this);
    lblPontos->setObjectName(QStringLiteral("lblPontos"));
    lblPontos->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblPontos->setMinimumWidth(140);
    lblPontos->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold; color: green;"));
    m_header->addWidget(caption);
    m_header->addWidget(lblPontos);

    auto *tituloBrindes = new QLabel(QStringLiteral("Brindes disponíveis para resgate"), this);
    tituloBrindes->setStyleSheet(QStringLiteral("font-weight: bold; color: navy;"));
    m_left->addWidget(tituloBrindes);
    GradeBrindes =
        grade("GradeBrindes", m_brindes,
              {{QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), {}},
               {QStringLiteral("PONTOS"), QStringLiteral("Pontos"), Redemption::numero, Centro},
               {QStringLiteral("ESTOQUE"), QStringLiteral("Estoque"), Redemption::numero, Centro}});
    m_left->addWidget(GradeBrindes, 1);
    memoBrinde = new QPlainTextEdit(this);
    memoBrinde->setObjectName(QStringLiteral("memoBrinde"));
    memoBrinde->setReadOnly(true);
    memoBrinde->setAccessibleName(QStringLiteral("Observações do brinde"));
    memoBrinde->setMaximumHeight(90);
    m_left->addWidget(memoBrinde);
    GradeResgates = grade(
        "GradeResgates", m_historico,
        {{QStringLiteral("DATARESGATE"), QStringLiteral("Data"), Redemption::data},
         {QStringLiteral("HORARESGATE"), QStringLiteral("Hora"), Redemption::hora},
         {QStringLiteral("Descricao"), QStringLiteral("Brinde"), {}},
         {QStringLiteral("QTDE"), QStringLiteral("Qtde"), Redemption::numero},
         {QStringLiteral("PONTOS"), QStringLiteral("Pontos"), Redemption::numero},
         {QStringLiteral("TOTALPONTOS"), QStringLiteral("Total Pontos"), Redemption::numero}});
    finish();

    connect(m_brindes, &DataSet::currentChanged, this,
            [this] { memoBrinde->setPlainText(m_brindes->text(QStringLiteral("OBS"))); });
    // The balance follows the shared customer row while it is this customer's.
    connect(clientes, &DataSet::currentChanged, this, &RedemptionByPointsWindow::mostraSaldo);
    connect(clientes, &DataSet::rowChanged, this, &RedemptionByPointsWindow::mostraSaldo);
    // The list is built from the balance as stored now, not as read by the search.
    m_saldo = clientes->value(QStringLiteral("PONTOS")).toDouble();
    releSaldo();
    if (!abreConfig() || !abreBrindes() ||
        !m_historico->open(RedemptionByPoints::historySql(), {codCliente()})) {
        lblNome->clear();
        memoObs->clear();
        ErroBox(MsgSemConexao, this);
    }
}

void RedemptionByPointsWindow::mostraSaldo() {
    if (clienteAtual())
        m_saldo = clientes()->value(QStringLiteral("PONTOS")).toDouble();
    lblPontos->setText(Formats::formatFloat(m_saldo, QStringLiteral("###,###,##0.00")));
}

void RedemptionByPointsWindow::releSaldo() {
    double stored = 0;
    if (RedemptionByPoints(clientes()->database(), codCliente()).saldoAtual(&stored, nullptr))
        m_saldo = stored;
    releCliente();
    mostraSaldo();
}

bool RedemptionByPointsWindow::abreBrindes() {
    return m_brindes->open(RedemptionByPoints::giftsSql(),
                           {RedemptionByPoints::saldoInteiro(saldo())});
}

void RedemptionByPointsWindow::btResgatarClick() {
    if (m_brindes->isEmpty()) {
        MensagemErro(RedemptionByPoints::MsgSemBrindes, this);
        return;
    }
    m_f2 = QDateTime::currentDateTime();
    PointsRedemptionDialog d(brindes(), clientes()->database(), codCliente(), saldo(), m_f2, this);
    connect(&d, &PointsRedemptionDialog::resgatado, this, &RedemptionByPointsWindow::atualiza);
    connect(&d, &PointsRedemptionDialog::saldoEsgotado, this, [this, &d] {
        releSaldo();
        d.setSaldo(saldo());
    });
    runModal(&d);
}

void RedemptionByPointsWindow::atualiza(double novoSaldo) {
    m_saldo = novoSaldo;
    releCliente();
    mostraSaldo();
    m_brindes->open(RedemptionByPoints::giftsSql(), {RedemptionByPoints::saldoInteiro(novoSaldo)});
    m_historico->refresh();
    m_brindes->first();
    m_historico->first();
}

void RedemptionByPointsWindow::btPromocionaisClick() {
    Redemption::minimiza(this);
    const QSqlDatabase db = clientes()->database();
    abreJanela(kindOf<PromotionalGiftsWindow>(),
               [db, this] { return new PromotionalGiftsWindow(db, this); });
}

void RedemptionByPointsWindow::btImprimirClick() {
    Report::ListSource rows;
    QString error;
    if (!PointsRedemptionHistory::linhas(clientes()->database(), codCliente(), rows, &error)) {
        ErroGeral(error, this);
        return;
    }
    const Report::Definition d = PointsRedemptionHistory::definicao(nomeCliente(), rows);
    mostraRelatorio(Report::layOut(d, rows));
}
