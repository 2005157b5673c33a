/*
 * Helpers shared by the period report dialogs and the sales windows: building the date fields and
 * buttons, checking the dates, binding them as the two query parameters, and opening or printing
 * selections. printList, select and selectPages show any failure to the user themselves, so
 * callers only act on the result. selectPages stores the period and branch it used in a
 * SalesSelection. readAll then reopens the same query from that stored selection rather than from
 * the current fields, reading every row for a report.
 */
#include "ui/reports/periodfields.h"

#include "db/dataset.h"
#include "domain/reports/movements.h"
#include "domain/reports/sales.h"
#include "report/datasource.h"
#include "report/reportlayout.h"
#include "ui/kit/busycursor.h"
#include "ui/kit/datefield.h"
#include "ui/kit/forms.h"
#include "ui/kit/messageboxes.h"
#include "ui/kit/pagedgridmodel.h"
#include "ui/reports/branchchoice.h"
#include "ui/reports/reportwindow.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace PeriodFields {

QGroupBox *periodGroup(QWidget *w, const QString &caption, DateField *&inicio, DateField *&fim) {
    auto *g = new QGroupBox(caption, w);
    auto *f = new QFormLayout(g);
    inicio = new DateField(g);
    inicio->setObjectName(QStringLiteral("Inicio"));
    fim = new DateField(g);
    fim->setObjectName(QStringLiteral("Fim"));
    for (auto [edit, text] :
         {std::pair{inicio, QStringLiteral("Início:")}, std::pair{fim, QStringLiteral("Fim:")}}) {
        auto *l = new QLabel(text, g);
        l->setBuddy(edit);
        edit->setAccessibleName(text);
        f->addRow(l, edit);
    }
    return g;
}

QHBoxLayout *buttonRow(QWidget *w, QPushButton *&first, const char *firstName,
                       const QString &firstText, QPushButton *&second, const char *secondName,
                       const QString &secondText) {
    auto *row = new QHBoxLayout;
    row->addStretch();
    // Forms::button adds each button to row itself, after the stretch, so both sit at the right.
    first = Forms::button(row, firstText, QLatin1String(firstName), w, true);
    second = Forms::button(row, secondText, QLatin1String(secondName), w, true);
    return row;
}

void printList(QWidget *w, Report::QuerySource &rows,
               const std::function<Report::Definition()> &definition,
               const Report::Visualizar &show, const std::function<bool()> &before) {
    QString error;
    // The wait cursor is up only while the rows are read.
    const bool ok = BusyCursor::during([&] { return rows.open(&error); });
    if (!ok) {
        RotinasGerais::ErroGeral(error, w);
        return;
    }
    if (rows.count() == 0) {
        RotinasGerais::MensagemInfo(QStringLiteral("Não há nada a listar!"), w);
        return;
    }
    // before runs only once rows exist; when it returns false nothing is shown.
    if (before && !before())
        return;
    // definition is called only at this point, and the layout runs under the wait cursor.
    show(BusyCursor::during([&] { return Report::layOut(definition(), rows); }));
}

QList<QVariant> period(DateField *inicio, DateField *fim) {
    return {Report::periodDate(inicio->date()), Report::periodDate(fim->date())};
}

QHBoxLayout *periodRow(QWidget *w, QSqlDatabase db, DateField *&inicio, DateField *&fim,
                       BranchChoice *&loja) {
    auto *top = new QHBoxLayout;
    inicio = new DateField(w);
    inicio->setObjectName(QStringLiteral("Inicio"));
    fim = new DateField(w);
    fim->setObjectName(QStringLiteral("Fim"));
    addLabelled(top, QStringLiteral("Início:"), inicio);
    addLabelled(top, QStringLiteral("Fim:"), fim);
    loja = new BranchChoice(db, w);
    addLabelled(top, QStringLiteral("Loja:"), loja);
    // Tab goes from Inicio to Fim, then to the branch choice.
    QWidget::setTabOrder(inicio, fim);
    QWidget::setTabOrder(fim, loja);
    return top;
}

bool checked(DateField *inicio, DateField *fim) {
    // && stops at the first bad field, so Fim is checked only when Inicio passes, and at most one
    // message is shown.
    return inicio->check() && fim->check();
}

bool select(QWidget *w, DataSet &sel, DateField *inicio, DateField *fim, const QString &sql) {
    if (!checked(inicio, fim))
        return false;
    if (sel.open(sql, period(inicio, fim)))
        return true;
    RotinasGerais::ErroGeral(sel.lastError(), w);
    return false;
}

bool selectPages(QWidget *w, PagedGridModel &grid, QSqlDatabase db, DateField *inicio,
                 DateField *fim, const BranchChoice *loja, const QString &sql,
                 SalesSelection &selection) {
    if (!checked(inicio, fim))
        return false;
    // The wait cursor lasts for the whole scope; on failure it is released first, so the error box
    // appears without it.
    BusyCursor busy;
    // selection is written before the open, so it holds this period and branch even when the open
    // fails.
    selection = {period(inicio, fim), loja->code()};
    QString error;
    if (grid.open(SalesByPeriod::salesPages(db, sql, selection.periodo, selection.branch), &error))
        return true;
    busy.release();
    RotinasGerais::ErroGeral(error, w);
    return false;
}

bool readAll(QWidget *w, DataSet &rows, const PagedGridModel &grid, const QString &sql,
             const SalesSelection &selection) {
    // A grid never opened means no selection yet: true, with rows left as it was.
    if (!grid.isOpen())
        return true;
    // The page query is rebuilt from the stored period and branch, the ones the grid was opened
    // with.
    const auto pages =
        SalesByPeriod::salesPages(rows.database(), sql, selection.periodo, selection.branch);
    // orderedSelect with its params reads every row in one go, in the grid's order.
    if (rows.open(pages->orderedSelect(), pages->params()))
        return true;
    RotinasGerais::ErroGeral(rows.lastError(), w);
    return false;
}

} // namespace PeriodFields
