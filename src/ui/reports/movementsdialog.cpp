/*
 * Builds the two period report dialogs, one for points credited and debited and one for redeemed
 * gifts, from a shared period group and button row. Each Imprimir click binds the period's two
 * dates as query parameters, opens the rows and hands the laid-out report to the visualizar
 * callback that Report::previewIn set up in the constructor. The points dialog stops with a
 * message when the query returns no rows. The gifts dialog lays out whatever it got, choosing both
 * the query and the report definition from the checked radio button.
 */
#include "ui/reports/movementsdialog.h"
#include "ui/reports/reportpreviewdialog.h"

#include "domain/reports/movements.h"
#include "ui/kit/datefield.h"
#include "ui/kit/keys.h"
#include "ui/kit/messageboxes.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace RotinasGerais;

namespace {
// The period group both dialogs start with.
QGroupBox *periodGroup(QWidget *w, const QString &caption, DateField *&inicio, DateField *&fim) {
    // The group owns both date fields and their labels; inicio and fim are written through the
    // reference parameters so the dialog keeps direct pointers to its fields.
    auto *g = new QGroupBox(caption, w);
    auto *f = new QFormLayout(g);
    inicio = new DateField(g);
    inicio->setObjectName(QStringLiteral("Inicio"));
    fim = new DateField(g);
    fim->setObjectName(QStringLiteral("Fim"));
    // Each label becomes its field's buddy, and its text the field's accessible name, so a screen
    // reader hears the same caption the row shows.
    for (auto [edit, text] :
         {std::pair{inicio, QStringLiteral("Início:")}, std::pair{fim, QStringLiteral("Fim:")}}) {
        auto *l = new QLabel(text, g);
        l->setBuddy(edit);
        edit->setAccessibleName(text);
        f->addRow(l, edit);
    }
    return g;
}

// The leading stretch pushes both buttons to the right edge; the plain char names become object
// names through QLatin1String.
QHBoxLayout *buttonRow(QWidget *w, QPushButton *&first, const char *firstName,
                       const QString &firstText, QPushButton *&second, const char *secondName,
                       const QString &secondText) {
    auto *row = new QHBoxLayout;
    first = new QPushButton(firstText, w);
    first->setObjectName(QLatin1String(firstName));
    second = new QPushButton(secondText, w);
    second->setObjectName(QLatin1String(secondName));
    row->addStretch();
    row->addWidget(first);
    row->addWidget(second);
    return row;
}

// Both dates pass through Report::periodDate before binding, always in the order Inicio, Fim.
QList<QVariant> period(DateField *inicio, DateField *fim) {
    return {Report::periodDate(inicio->date()), Report::periodDate(fim->date())};
}
} // namespace

TFormRelPontosCD::TFormRelPontosCD(QSqlDatabase db, QWidget *parent) : QDialog(parent), m_db(db) {
    setObjectName(QStringLiteral("FormRelPontosCD"));
    setWindowTitle(QStringLiteral("Pontos Creditados / Debitados"));
    // visualizar is set here, before any click can reach btImprimirClick, which calls it
    // unchecked.
    visualizar = Report::previewIn(this);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(periodGroup(this, QStringLiteral(" Período "), Inicio, Fim));
    lay->addLayout(buttonRow(this, btImprimir, "btImprimir", QStringLiteral("&Imprimir"),
                             btCancelar, "btCancelar", QStringLiteral("&Cancelar")));
    connect(btImprimir, &QPushButton::clicked, this, &TFormRelPontosCD::btImprimirClick);
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Tab goes from the dates to Imprimir, then to Cancelar; focus starts on Inicio.
    setTabOrder(Inicio, Fim);
    setTabOrder(Fim, btImprimir);
    setTabOrder(btImprimir, btCancelar);
    Keys::enterMovesFocus(this);
    Inicio->setFocus();
}

void TFormRelPontosCD::btImprimirClick() {
    // The busy cursor covers only the query's open and is restored before any message box appears.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    Report::QuerySource rows(m_db, Movimentos::SelectPontosCD, period(Inicio, Fim));
    QString error;
    const bool ok = rows.open(&error);
    QApplication::restoreOverrideCursor();
    // On failure error holds the text open reported; nothing is laid out.
    if (!ok) {
        ErroGeral(error, this);
        return;
    }
    // An empty period gets an info message instead of a blank report.
    if (rows.count() == 0) {
        MensagemInfo(QStringLiteral("Não há nada a listar!"), this);
        return;
    }
    // The definition gets the fields' plain dates for its heading, while the query got their
    // periodDate forms.
    visualizar(Report::layOut(TFormQRPontosCD::definicao(Inicio->date(), Fim->date()), rows));
}

TFormBrindesResgatados::TFormBrindesResgatados(QSqlDatabase db, QWidget *parent)
    : QDialog(parent), m_db(db) {
    setObjectName(QStringLiteral("FormBrindesResgatados"));
    setWindowTitle(QStringLiteral("Brindes Resgatados"));
    // A tool window with only a title bar and a close button.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    visualizar = Report::previewIn(this);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(periodGroup(this, QStringLiteral(" Período de apuração "), Inicio, Fim));
    rgTipo = new QGroupBox(QStringLiteral(" Tipo de resgate "), this);
    rgTipo->setObjectName(QStringLiteral("rgTipo"));
    auto *lt = new QVBoxLayout(rgTipo);
    rbPontos = new QRadioButton(QStringLiteral("Por pontos"), rgTipo);
    rbPontos->setObjectName(QStringLiteral("rbPontos"));
    rbProdutos = new QRadioButton(QStringLiteral("Por produto/serviço"), rgTipo);
    rbProdutos->setObjectName(QStringLiteral("rbProdutos"));
    // Pontos starts checked, so a fresh dialog prints redemptions by points.
    rbPontos->setChecked(true);
    lt->addWidget(rbPontos);
    lt->addWidget(rbProdutos);
    lay->addWidget(rgTipo);
    lay->addLayout(buttonRow(this, btImprimir, "btImprimir", QStringLiteral("&Imprimir"), btFechar,
                             "btFechar", QStringLiteral("&Fechar")));
    connect(btImprimir, &QPushButton::clicked, this, &TFormBrindesResgatados::btImprimirClick);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(Inicio, Fim);
    setTabOrder(Fim, rbPontos);
    setTabOrder(rbPontos, rbProdutos);
    setTabOrder(rbProdutos, btImprimir);
    setTabOrder(btImprimir, btFechar);
    Keys::enterMovesFocus(this);
    Inicio->setFocus();
}

void TFormBrindesResgatados::btImprimirClick() {
    // The radio state is read once and used for both the query and the definition, so the two
    // always agree.
    const bool porPontos = rbPontos->isChecked();
    Report::QuerySource rows(m_db,
                             porPontos ? Movimentos::SelectResgPontos : Movimentos::SelectResgProd,
                             period(Inicio, Fim));
    QString error;
    // No busy cursor and no empty check here: an empty period goes straight to layOut.
    if (!rows.open(&error)) {
        ErroGeral(error, this);
        return;
    }
    // The same pair of dates feeds whichever definition is chosen.
    const QDate i = Inicio->date(), f = Fim->date();
    visualizar(Report::layOut(porPontos ? TFormQRBrindesResgPontos::definicao(i, f)
                                        : TFormQRBrindesResgProd::definicao(i, f),
                              rows));
}
