/*
 * Wires each menu item and toolbar button of the main window, and the hooks of the customer
 * record, to what they open. There are four ways to open something: child windows go through
 * openChild, which keeps one per kind; dialogs go through runModal, which refuses while one of
 * that kind is open; the four reference tables go through runReferenceWindow; and outside programs
 * go through startFirst. Windows that work on one customer also pass ownerText as their owner, so
 * an open window of that kind is not reused for a different customer. Every handler captures the
 * main window pointer m and calls back into it.
 */
#include "catalogs/tformbrindes.h"
#include "catalogs/tformprod.h"
#include "catalogs/tformreferencias.h"
#include "common/rotinasgerais.h"
#include "customers/tformclientes.h"
#include "customers/tformprocurar.h"
#include "dm.h"
#include "points/tformatualiza.h"
#include "points/tformcancpontos.h"
#include "points/tformconfig.h"
#include "points/tformconfigimp.h"
#include "points/tformcreddeb.h"
#include "points/tformlancpontos.h"
#include "points/tformpagto.h"
#include "redemption/tformresgpontos.h"
#include "redemption/tformresgpontos2.h"
#include "reports/catalogprint.h"
#include "reports/programmepanelwindow.h"
#include "reports/tformaniv.h"
#include "reports/tformclientesnovos.h"
#include "reports/tformcliinativos.h"
#include "reports/tformexpcli.h"
#include "reports/tformexportaremail.h"
#include "reports/tformranking.h"
#include "reports/tformrelcli.h"
#include "reports/tformrelpontoscd.h"
#include "reports/tformvendas.h"
#include "security/tformusr.h"
#include "startup.h"
#include "tformcalendario.h"
#include "tformlumivar.h"
#include "tformmanual.h"
#include "tformsobre.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

namespace {
// How a window that works on one customer names that customer.
QString ownerText(const DataSet *clientes) {
    // Example: CLIENTE "ANA" with CODCLIENTE 42 gives "ANA (cartão 42)". This text is the owner
    // that openChild and childFreeFor use to tell customers apart.
    return QStringLiteral("%1 (cartão %2)")
        .arg(clientes->value(QStringLiteral("CLIENTE")).toString(),
             clientes->value(QStringLiteral("CODCLIENTE")).toString());
}

// Starts the first of the programs found, without waiting; nothing is shown when none is.
void startFirst(const QList<QStringList> &candidates) {
    // Candidates are tried in list order. The first string of each candidate is the program and
    // the rest are its arguments.
    for (const QStringList &c : candidates) {
        // findExecutable searches the PATH. An empty result means the program is not there, and
        // the next candidate is tried.
        const QString exe = QStandardPaths::findExecutable(c.first());
        // A found program that fails to start also moves on to the next candidate. When every
        // candidate fails, the loop ends silently.
        if (!exe.isEmpty() && QProcess::startDetached(exe, c.mid(1)))
            return;
    }
}
} // namespace

void registerWindows(TFormLumivar *m) {
    CatalogPrint::install();
    // The small buttons beside profession, salary range and team open their lists; the
    // record reads its lists again afterwards.
    // F11 of the record: the purchases of the customer it shows.
    TFormClientes::hooks().compras = [m](TFormClientes *c) {
        // With no data set, or an empty one, no customer is shown and nothing opens.
        DataSet *clientes = c->clientes();
        if (!clientes || clientes->isEmpty())
            return;
        // The code is read at the moment of the key press. The purchases window therefore stays on
        // this customer even if the record later moves to another row.
        const int cod = clientes->value(QStringLiteral("CODCLIENTE")).toInt();
        // The record may close before the purchases window does. The QPointer turns null then, so
        // the destroyed handler does not touch a deleted widget.
        QPointer<TFormClientes> record(c);
        m->openChild(
            QStringLiteral("TFormPagto"),
            [cod, clientes, record]() -> QWidget * {
                // This factory runs only when no TFormPagto is open; otherwise openChild brings
                // the open one forward.
                auto *w = new TFormPagto(DM().Conexao(), cod);
                // When the purchases window changes the customer, the record's current row is read
                // again so it shows the new values.
                QObject::connect(w, &TFormPagto::clienteAlterado, clientes,
                                 [clientes] { clientes->reloadCurrent(); });
                // When the purchases window goes away, the record's sub-window is maximised again.
                // This happens only if the record still exists and sits in a QMdiSubWindow.
                QObject::connect(w, &QObject::destroyed, [record] {
                    if (record)
                        if (auto *sub = qobject_cast<QMdiSubWindow *>(record->parentWidget()))
                            sub->showMaximized();
                });
                // The window is registered with the search window, when one exists, the same way
                // as the redemption windows below.
                if (TFormProcurar *p = FormProcurar())
                    p->addDependent(w);
                return w;
            },
            ownerText(clientes));
    };
    // "Imprimir" of the record: the customer list by name, restricted in the dialog;
    // afterwards the list is whole again, by card number, on the same customer.
    TFormClientes::hooks().imprimir = [](TFormClientes *c) {
        DataSet *clientes = c->clientes();
        if (!clientes)
            return;
        // The bookmark is taken before the sort and the filter change. That way the same customer
        // can be made current again at the end.
        const DataSet::Bookmark back = clientes->bookmark();
        clientes->sortBy(QStringLiteral("CLIENTE"));
        {
            // The dialog lives in its own scope so it is destroyed before the list is restored.
            TFormRelCli dialog(clientes, c);
            dialog.exec();
        }
        // Clearing the filter undoes any restriction the dialog set. The list is then sorted back
        // by card number and returned to the saved row.
        clientes->setFilter({});
        clientes->sortBy(QStringLiteral("CODCLIENTE"));
        clientes->gotoBookmark(back);
    };
    // Each of the three small buttons opens its reference table with the record as parent. The
    // record's list is re-read when that window closes, through done in the reference windows.
    TFormClientes::hooks().profissoes = [](TFormClientes *c) {
        runReferenceWindow(QStringLiteral("TFormProfissoes"), DM().Conexao(), c);
    };
    TFormClientes::hooks().faixas = [](TFormClientes *c) {
        runReferenceWindow(QStringLiteral("TFormFaixas"), DM().Conexao(), c);
    };
    TFormClientes::hooks().times = [](TFormClientes *c) {
        runReferenceWindow(QStringLiteral("TFormTimes"), DM().Conexao(), c);
    };
    // runModal refuses while a calendar is already open. In that case this click does nothing
    // more.
    m->setHandler(QStringLiteral("Calendario1"), [m] {
        m->runModal(QStringLiteral("TFormCalendario"), [m] { return new TFormCalendario(m); });
    });
    // The first calculator found on the PATH is started, without waiting for it.
    m->setHandler(QStringLiteral("Calculadora1"), [] {
        startFirst({{QStringLiteral("gnome-calculator")},
                    {QStringLiteral("kcalc")},
                    {QStringLiteral("galculator")},
                    {QStringLiteral("mate-calc")},
                    {QStringLiteral("xcalc")}});
    });
    // Each candidate carries the arguments that open its regional settings page. The last
    // candidate has none.
    m->setHandler(QStringLiteral("ConfiguraesRegionais1"), [] {
        startFirst({{QStringLiteral("gnome-control-center"), QStringLiteral("region")},
                    {QStringLiteral("systemsettings"), QStringLiteral("kcm_regionandlang")},
                    {QStringLiteral("xfce4-settings-manager")}});
    });
    m->setHandler(QStringLiteral("ManualdeOperao1"), [m] {
        m->runModal(QStringLiteral("TFormManual"), [m] { return new TFormManual(m); });
    });
    m->setHandler(QStringLiteral("SobreoPrograma1"), [m] {
        // The factory may return nullptr instead of a dialog. When load fails, the dialog is
        // deleted first and the error is shown with the main window as parent.
        m->runModal(QStringLiteral("TFormSobre"), [m]() -> QDialog * {
            auto *d = new TFormSobre(m);
            QString error;
            if (!d->load(DM().Conexao(), &error)) {
                delete d;
                RotinasGerais::ErroGeral(error, m);
                return nullptr;
            }
            return d;
        });
    });
    m->setHandler(QStringLiteral("CreditarDebitarPontos1"), [m] {
        // The current user's code is read from the main window when the window is created, not
        // when the handler is registered.
        m->openChild(QStringLiteral("TFormCredDeb"),
                     [m] { return new TFormCredDeb(DM().Conexao(), m->CodUserAtual); });
    });
    m->setHandler(QStringLiteral("CancelarPontos1"), [m] {
        m->openChild(QStringLiteral("TFormCancPontos"),
                     [] { return new TFormCancPontos(DM().Conexao()); });
    });
    m->setHandler(QStringLiteral("AtualizaStatusdosClientes1"), [m] {
        m->runModal(QStringLiteral("TFormAtualiza"),
                    [m] { return new TFormAtualiza(DM().Conexao(), m); });
    });
    // btLanc is a toolbar button name, not a menu item. setHandler accepts both kinds of name.
    m->setHandler(QStringLiteral("btLanc"), [m] {
        m->runModal(QStringLiteral("TFormLancPontos"),
                    [m] { return new TFormLancPontos(DM().Conexao(), m); });
    });
    // The search window is what FormProcurar() returns. The redemption and purchases hooks need it
    // to exist before they open anything.
    m->setHandler(QStringLiteral("Clientes1"), [m] {
        m->openChild(QStringLiteral("TFormProcurar"), [] { return new TFormProcurar; });
    });
    // F6 and F7 of the customer record: the record is minimised while the redemption
    // window is open, and the search window closes the redemption window with it.
    auto redemption = [m](const QString &kind, auto make) {
        return [m, kind, make](TFormClientes *rec) {
            TFormProcurar *procurar = FormProcurar();
            // Nothing opens without a search window and a current customer row.
            if (!procurar || !ClientesAtual() || ClientesAtual()->isEmpty())
                return;
            const QString owner = ownerText(ClientesAtual());
            // When this kind is open for another customer, childFreeFor has already told the user.
            // Returning here also leaves the record unminimised.
            if (!m->childFreeFor(kind, owner))
                return;
            // The record is minimised before the redemption window opens, as the comment above the
            // factory describes.
            Redemption::minimiza(rec);
            // The factory captures by reference and reads ClientesAtual() again when it runs.
            QWidget *w = m->openChild(
                kind, [&] { return make(ClientesAtual(), rec); }, owner);
            // openChild may return nullptr. Only a real window is registered with the search
            // window.
            if (w)
                procurar->addDependent(w);
        };
    };
    TFormClientes::hooks().resgatarPontos =
        redemption(QStringLiteral("TFormResgPontos"), [](DataSet *c, QWidget *rec) -> QWidget * {
            return new TFormResgPontos(c, rec);
        });
    TFormClientes::hooks().resgatarProduto =
        redemption(QStringLiteral("TFormResgPontos2"), [](DataSet *c, QWidget *rec) -> QWidget * {
            return new TFormResgPontos2(c, rec);
        });
    m->setHandler(QStringLiteral("ConfiguraesdoSistema1"), [m] {
        m->runModal(QStringLiteral("TFormConfig"),
                    [m]() -> QDialog * { return new TFormConfig(m); });
    });
    m->setHandler(QStringLiteral("Configuraesdeimpresso1"), [m] {
        m->runModal(QStringLiteral("TFormConfigImp"),
                    [m]() -> QDialog * { return new TFormConfigImp(m); });
    });
    // Each name and kind pair becomes a handler that opens that reference table with the main
    // window as parent.
    for (const auto &[item, kind] :
         {std::pair{"Atendentes1", "TFormFunc"}, std::pair{"FaixasSalariais1", "TFormFaixas"},
          std::pair{"Profisses1", "TFormProfissoes"}, std::pair{"imesdeFutebol1", "TFormTimes"}})
        m->setHandler(QLatin1String(item), [m, kind = QLatin1String(kind)] {
            runReferenceWindow(kind, DM().Conexao(), m);
        });
    m->setHandler(QStringLiteral("Brindes1"), [m] {
        m->openChild(QStringLiteral("TFormBrindes"),
                     [] { return new TFormBrindes(DM().Conexao()); });
    });
    m->setHandler(QStringLiteral("ProdutosServios1"), [m] {
        m->openChild(QStringLiteral("TFormProd"), [] { return new TFormProd(DM().Conexao()); });
    });
    m->setHandler(QStringLiteral("Usurios1"), [m] {
        m->runModal(QStringLiteral("TFormUsr"), [m] { return new TFormUsr(DM().Conexao(), m); });
    });
    m->setHandler(QStringLiteral("RankingdeClientes1"), [m] {
        m->runModal(QStringLiteral("TFormRanking"),
                    [m] { return new TFormRanking(DM().Conexao(), m); });
    });
    m->setHandler(QStringLiteral("Aniversariantes1"), [m] {
        m->openChild(QStringLiteral("TFormAniv"), [] { return new TFormAniv(DM().Conexao()); });
    });
    m->setHandler(QStringLiteral("ClientesNovos1"), [m] {
        m->openChild(QStringLiteral("TFormClientesNovos"),
                     [] { return new TFormClientesNovos(DM().Conexao()); });
    });
    m->setHandler(QStringLiteral("ClientesInativos1"), [m] {
        m->openChild(QStringLiteral("TFormCliInativos"),
                     [] { return new TFormCliInativos(DM().Conexao()); });
    });
    // TFormVendas and TFormVendasProdServ are separate kinds, so both sales windows can be open at
    // the same time.
    m->setHandler(QStringLiteral("VendasProdutosServios1"), [m] {
        m->openChild(QStringLiteral("TFormVendas"), [] { return new TFormVendas(DM().Conexao()); });
    });
    m->setHandler(QStringLiteral("VendasProdutosServios2"), [m] {
        m->openChild(QStringLiteral("TFormVendasProdServ"),
                     [] { return new TFormVendasProdServ(DM().Conexao()); });
    });
    // The points and gift reports and the exports are modal dialogs, one of each kind at a time.
    m->setHandler(QStringLiteral("PontosCreditadosDebitados1"), [m] {
        m->runModal(QStringLiteral("TFormRelPontosCD"),
                    [m] { return new TFormRelPontosCD(DM().Conexao(), m); });
    });
    m->setHandler(QStringLiteral("BrindesResgatados1"), [m] {
        m->runModal(QStringLiteral("TFormBrindesResgatados"),
                    [m] { return new TFormBrindesResgatados(DM().Conexao(), m); });
    });
    m->setHandler(QStringLiteral("ExportarEmails1"), [m] {
        m->runModal(QStringLiteral("TFormExportarEmail"),
                    [m] { return new TFormExportarEmail(DM().Conexao(), m); });
    });
    m->setHandler(QStringLiteral("Exportardadosdeclientes1"), [m] {
        m->runModal(QStringLiteral("TFormExpCli"),
                    [m] { return new TFormExpCli(DM().Conexao(), m); });
    });
    // The programme panel is a child window over the main connection, limited to one like the
    // other children.
    m->setHandler(QStringLiteral("Paineldoprograma1"), [m] {
        m->openChild(QStringLiteral("ProgrammePanelWindow"),
                     [] { return new ProgrammePanelWindow(DM().Conexao()); });
    });
}
