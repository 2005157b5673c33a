/*
 * Builds the modal dialog RankingDialog opens to ask how the ranking is printed: as labels or as a
 * report, for the first N places or for all customers. The dialog holds its RankingDialog both as
 * parent and as m_ranking. On Imprimir it turns the choice into a count, with 0 meaning all, and
 * calls back printAction on that dialog.
 */
#include "ui/reports/rankingprintdialog.h"

#include "ui/kit/forms.h"
#include "ui/kit/messageboxes.h"
#include "ui/kit/numberedit.h"
#include "ui/reports/rankingdialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

RankingPrintDialog::RankingPrintDialog(RankingDialog *ranking)
    : QDialog(ranking), m_ranking(ranking) {
    setObjectName(QStringLiteral("FormDlgImpRank"));
    setWindowTitle(QStringLiteral("Impressão do Ranking"));
    // CustomizeWindowHint with only WindowTitleHint gives a title bar without the system close,
    // minimize and maximize buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *lay = new QVBoxLayout(this);
    rgTipoImp = new QGroupBox(QStringLiteral(" Imprimir "), this);
    rgTipoImp->setObjectName(QStringLiteral("rgTipoImp"));
    auto *lt = new QVBoxLayout(rgTipoImp);
    rbEtiquetas = new QRadioButton(QStringLiteral("Etiquetas"), rgTipoImp);
    rbEtiquetas->setObjectName(QStringLiteral("rbEtiquetas"));
    rbRelatorio = new QRadioButton(QStringLiteral("Relatório"), rgTipoImp);
    rbRelatorio->setObjectName(QStringLiteral("rbRelatorio"));
    rbRelatorio->setChecked(true);
    lt->addWidget(rbEtiquetas);
    lt->addWidget(rbRelatorio);
    lay->addWidget(rgTipoImp);

    auto *sel = new QGroupBox(QStringLiteral(" Seleção "), this);
    auto *ls = new QVBoxLayout(sel);
    auto *row = new QHBoxLayout;
    QtdeImp = new NumberEdit(sel);
    QtdeImp->setObjectName(QStringLiteral("QtdeImp"));
    // A whole number of places, up to 999999.
    QtdeImp->setInput(0, false);
    QtdeImp->setPattern(QStringLiteral("0"));
    QtdeImp->setMaxLength(6);
    QtdeImp->setValue(0);
    auto *after = new QLabel(QStringLiteral("primeiros colocados"), sel);
    after->setBuddy(QtdeImp);
    QtdeImp->setAccessibleName(QStringLiteral("primeiros colocados"));
    row->addWidget(QtdeImp);
    row->addWidget(after);
    row->addStretch();
    ls->addLayout(row);
    chkTodos = new QCheckBox(QStringLiteral("Todos os clientes"), sel);
    chkTodos->setObjectName(QStringLiteral("chkTodos"));
    ls->addWidget(chkTodos);
    lay->addWidget(sel);
    connect(chkTodos, &QCheckBox::toggled, QtdeImp, [this](bool on) { QtdeImp->setEnabled(!on); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btImprimir = Forms::button(buttons, QStringLiteral("&Imprimir"), QStringLiteral("btImprimir"),
                               this, true);
    btCancelar = Forms::button(buttons, QStringLiteral("&Cancelar"), QStringLiteral("btCancelar"),
                               this, true);
    lay->addLayout(buttons);
    connect(btImprimir, &QPushButton::clicked, this, &RankingPrintDialog::btImprimirClick);
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(rbEtiquetas, rbRelatorio);
    setTabOrder(rbRelatorio, QtdeImp);
    setTabOrder(QtdeImp, chkTodos);
    setTabOrder(chkTodos, btImprimir);
    setTabOrder(btImprimir, btCancelar);
    rbRelatorio->setFocus();
}

void RankingPrintDialog::btImprimirClick() {
    int n = 0;
    if (!chkTodos->isChecked()) {
        // The value is cut to int; six digits always fit.
        n = int(QtdeImp->value());
        if (n == 0) {
            RotinasGerais::MensagemErro(
                QStringLiteral("Preencha a quantidade de clientes a serem listados!"), this);
            QtdeImp->setFocus();
            return;
        }
    }
    // Nothing here closes the dialog, so several prints can follow one another until Cancelar.
    m_ranking->printAction(rbEtiquetas->isChecked(), n);
}
