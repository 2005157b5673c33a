/*
 * Builds the by-quantity redemption window for one customer. Three data sets on the customer
 * list's connection hold the customer's accumulated quantities, the gifts those quantities can pay
 * for, and past redemptions, and each is shown in its own grid. F2 passes the gift list, the
 * customer code and a lookup of accumulated quantities to a modal dialog, and the dialog's signals
 * call back into updateGift and rereadAccumulated. A gift that what is left can no longer pay for
 * is hidden by a filter over a set of gift ids that lasts as long as the window.
 */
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

RedemptionByQuantitiesWindow::RedemptionByQuantitiesWindow(DataSet *customers, QWidget *volta,
                                                           QWidget *parent)
    : RedemptionWindow(customers, volta,
                       QStringLiteral("Resgate de Brindes :: Por produto/serviço"), parent) {
    setObjectName(QStringLiteral("FormResgPontos2"));
    const QSqlDatabase db = customers->database();
    // All three data sets take the customer list's database, so their queries run on the same
    // connection as the search window.
    m_acumulado = new DataSet(db, QStringLiteral("Acumulado"), this);
    // Read only: the list is never written, so no work table is shared.
    m_gifts = new DataSet(db, QStringLiteral("Brindes"), this);
    m_historico = new DataSet(db, QStringLiteral("ResgateProdutos"), this);

    auto titleLabel = [this](const QString &t) {
        auto *l = new QLabel(t, this);
        l->setStyleSheet(QStringLiteral("font-weight: bold; color: navy;"));
        m_left->addWidget(l);
        return l;
    };
    // Each title label's text is reused as the accessible name of the grid added below it.
    const QLabel *acumulados = titleLabel(QStringLiteral("Produtos / Serviços acumulados"));
    GradeAcumulado = grade(
        "GradeAcumulado", m_acumulado,
        {{QStringLiteral("Produto"), QStringLiteral("Produto/Serviço"), {}},
         {QStringLiteral("QTDE"), QStringLiteral("Qtde"), Redemption::numero, Qt::AlignCenter}});
    GradeAcumulado->setAccessibleName(acumulados->text());
    m_left->addWidget(GradeAcumulado, 1);
    const QLabel *brindes = titleLabel(QStringLiteral("Brindes disponíveis para resgate"));
    GradeBrindes = grade(
        "GradeBrindes", m_gifts,
        {{QStringLiteral("BRINDE"), QStringLiteral("Brinde"), {}},
         {QStringLiteral("QTDE"), QStringLiteral("Qtde"), Redemption::numero, Qt::AlignCenter},
         {QStringLiteral("PRODUTO"), QStringLiteral("Produto/Serviço"), {}}});
    GradeBrindes->setAccessibleName(brindes->text());
    m_left->addWidget(GradeBrindes, 1);
    // The history grid is not added to a column here; finish() inserts it into the right column,
    // between its title and the buttons.
    GradeResgates = grade(
        "GradeResgates", m_historico,
        {{QStringLiteral("DATARESGATE"), QStringLiteral("Data"), Redemption::data},
         {QStringLiteral("HORARESGATE"), QStringLiteral("Hora"), Redemption::hora},
         {QStringLiteral("Brinde"), QStringLiteral("Brinde"), {}},
         {QStringLiteral("QTDE"), QStringLiteral("Qtde"), Redemption::numero, Qt::AlignCenter}});
    // finish() must run after GradeResgates exists, because it places that grid in the layout and
    // names it.
    finish();

    // The filter is set before the gift list opens, so it applies from the first read; m_removidos
    // is still empty at this point.
    m_gifts->setFilter(filtro());
    const QVariantList n{codCliente()};
    // The opens are chained with ||, so the first failure skips the rest. Each query takes the
    // customer code as its only parameter. On failure, the name and notes that openSettings may
    // have filled are cleared and the gift list is closed.
    if (!openSettings() || !m_acumulado->open(RedemptionByQuantities::accumulatedSql(), n) ||
        !m_historico->open(RedemptionByQuantities::historySql(), n) ||
        !m_gifts->open(RedemptionByQuantities::availableSql(), n)) {
        lblNome->clear();
        memoObs->clear();
        m_gifts->close();
        ErroBox(MsgSemConexao, this);
    }
}

// The predicate captures this, so it reads m_removidos at each call. updateGift calls setFilter
// again after adding an id, so the list is filtered anew.
std::function<bool(const QSqlRecord &)> RedemptionByQuantitiesWindow::filtro() const {
    return [this](const QSqlRecord &r) {
        return !m_removidos.contains(r.value(QStringLiteral("IDBRINDE")).toInt());
    };
}

// Scans the accumulated rows in order and returns the QTDE of the first row whose CODPRODUTO
// matches. The -1 result tells "no row" apart from a stored quantity of 0.
int RedemptionByQuantitiesWindow::acumuladoDe(int codProduto) const {
    for (int i = 0; i < m_acumulado->count(); ++i)
        if (m_acumulado->valueAt(i, QStringLiteral("CODPRODUTO")).toInt() == codProduto)
            return m_acumulado->valueAt(i, QStringLiteral("QTDE")).toInt();
    return -1;
}

void RedemptionByQuantitiesWindow::btResgatarClick() {
    if (m_gifts->isEmpty()) {
        MensagemErro(RedemptionByQuantities::MsgSemBrindes, this);
        return;
    }
    // The time of the F2 press is kept in m_f2 and handed to the dialog along with the other data.
    m_f2 = QDateTime::currentDateTime();
    QuantitiesRedemptionDialog d(
        gifts(), customers()->database(), codCliente(),
        [this](int codProduto) { return acumuladoDe(codProduto); }, m_f2, this);
    // Both connections end when d is destroyed on leaving this method, so they never outlive the
    // modal run.
    connect(&d, &QuantitiesRedemptionDialog::redeemed, this,
            &RedemptionByQuantitiesWindow::updateGift);
    connect(&d, &QuantitiesRedemptionDialog::acumuladoEsgotado, this,
            &RedemptionByQuantitiesWindow::rereadAccumulated);
    runModal(&d);
}

// The gift is hidden when nothing is left or when the rest is below the cost. For example, with a
// cost of 5, a remainder of 3 hides it and a remainder of 10 keeps it. A remainder of 0 hides the
// gift even when its cost is 0.
void RedemptionByQuantitiesWindow::updateGift(int idBrinde, int custo, int restante) {
    if (restante == 0 || restante < custo) {
        m_removidos.insert(idBrinde);
        m_gifts->setFilter(filtro());
    }
    // The accumulated quantities and the history are read again in every case, and the history
    // returns to its first row.
    rereadAccumulated();
    m_historico->refresh();
    m_historico->first();
}

void RedemptionByQuantitiesWindow::rereadAccumulated() {
    m_acumulado->refresh();
}

void RedemptionByQuantitiesWindow::btPromocionaisClick() {
    // The database handle is captured by value, so the factory lambda needs nothing from
    // customers() when it runs.
    const QSqlDatabase db = customers()->database();
    openChildWindow(kindOf<PromotionalQuantityGiftsWindow>(),
                    [db, this] { return new PromotionalQuantityGiftsWindow(db, this); });
}

void RedemptionByQuantitiesWindow::btImprimirClick() {
    // The report is built from the history rows as currently loaded and titled with the customer
    // name read when the window opened.
    const Report::DataSetSource rows(*m_historico);
    showReport(
        Report::layOut(QuantitiesRedemptionHistory::reportDefinition(customerNameText()), rows));
}
