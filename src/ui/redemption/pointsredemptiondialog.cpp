#include "ui/redemption/pointsredemptiondialog.h"
#include "ui/redemption/redemptionentrydialog.h"

#include "db/dataset.h"
#include "foundation/formats.h"
#include "ui/kit/messageboxes.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

PointsRedemptionDialog::PointsRedemptionDialog(DataSet *gifts, QSqlDatabase db, int codCliente,
                                               double saldo, const QDateTime &when, QWidget *parent)
    : RedemptionEntryDialog(gifts, QStringLiteral("DESCRICAO"), parent), m_db(db),
      m_codCliente(codCliente), m_saldo(saldo), m_when(when) {
    setObjectName(QStringLiteral("FormIncResgate"));
    dbPontos = new QLineEdit(this);
    dbPontos->setObjectName(QStringLiteral("dbPontos"));
    dbPontos->setReadOnly(true);
    dbPontos->setEnabled(false);
    dbQtde->setText(QStringLiteral("0"));
    dbTotal = new QLineEdit(this);
    dbTotal->setObjectName(QStringLiteral("dbTotal"));
    dbTotal->setReadOnly(true);
    dbTotal->setEnabled(false);
    addRow(QStringLiteral("Pontos:"), dbPontos, 1);
    addRow(QStringLiteral("Total de pontos:"), dbTotal, 3);
    finish();
    setTabOrder(dbBrinde, dbQtde);
    setTabOrder(dbQtde, btResgatar);
    setTabOrder(btResgatar, btCancelar);
    connect(dbBrinde, &QComboBox::currentIndexChanged, this, [this] {
        mostraPontos();
        mostraTotal();
    });
    connect(dbQtde, &QLineEdit::editingFinished, this, &PointsRedemptionDialog::mostraTotal);
    dbBrinde->setFocus();
}

void PointsRedemptionDialog::mostraPontos() {
    if (!giftChosen()) {
        dbPontos->clear();
        return;
    }
    dbPontos->setText(Formats::plain(RedemptionByPoints::pontosPorUnidade(
        m_gifts->valueAt(dbBrinde->currentIndex(), QStringLiteral("PONTOS")).toDouble())));
}

void PointsRedemptionDialog::mostraTotal() {
    if (!giftChosen())
        return;
    const double pontos = RedemptionByPoints::pontosPorUnidade(
        m_gifts->valueAt(dbBrinde->currentIndex(), QStringLiteral("PONTOS")).toDouble());
    dbTotal->setText(Formats::plain(pontos * double(qtde())));
}

void PointsRedemptionDialog::btResgatarClick() {
    using C = RedemptionByPoints::Check;
    const int row = dbBrinde->currentIndex();
    const double pontosBrinde =
        giftChosen() ? m_gifts->valueAt(row, QStringLiteral("PONTOS")).toDouble() : 0;
    const C c = RedemptionByPoints::check(giftChosen(), qtde(), m_saldo, pontosBrinde);
    if (c != C::Ok) {
        RotinasGerais::MensagemErro(RedemptionByPoints::message(c), this);
        (c == C::NoGift || c == C::ZeroPoints ? static_cast<QWidget *>(dbBrinde) : dbQtde)
            ->setFocus();
        return;
    }
    mostraTotal();
    RedemptionByPoints::Redemption r;
    r.idBrinde = m_gifts->valueAt(row, QStringLiteral("IDBRINDE")).toInt();
    r.pontosBrinde = pontosBrinde;
    r.qtde = qtde();
    r.when = m_when;
    RedemptionByPoints rules(m_db, m_codCliente);
    double novoSaldo = 0;
    QString error;
    switch (rules.redeem(r, &novoSaldo, &error)) {
    case RedemptionByPoints::Outcome::Done:
        emit resgatado(novoSaldo);
        accept();
        return;
    case RedemptionByPoints::Outcome::BalanceGone:
        // Another workstation spent the points: show the balance as it is now.
        emit saldoEsgotado();
        RotinasGerais::MensagemErro(RedemptionByPoints::message(C::NotEnough), this);
        dbQtde->setFocus();
        return;
    case RedemptionByPoints::Outcome::Failed:
        RotinasGerais::MensagemErro(error, this);
        return;
    }
}
