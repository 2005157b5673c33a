#include "catalogs/tformbrindes.h"
#include "catalogs/tformprod.h"
#include "catalogs/tformreferencias.h"
#include "common/rotinasgerais.h"
#include "dm.h"
#include "security/tformusr.h"
#include "startup.h"
#include "tformcalendario.h"
#include "tformlumivar.h"
#include "tformmanual.h"
#include "tformsobre.h"

#include <QProcess>
#include <QStandardPaths>

namespace {
// Starts the first of the programs found, without waiting; nothing is shown when none is.
void startFirst(const QList<QStringList> &candidates) {
    for (const QStringList &c : candidates) {
        const QString exe = QStandardPaths::findExecutable(c.first());
        if (!exe.isEmpty() && QProcess::startDetached(exe, c.mid(1)))
            return;
    }
}
} // namespace

void registerWindows(TFormLumivar *m) {
    m->setHandler(QStringLiteral("Calendario1"), [m] {
        m->runModal(QStringLiteral("TFormCalendario"), [m] { return new TFormCalendario(m); });
    });
    m->setHandler(QStringLiteral("Calculadora1"), [] {
        startFirst({{QStringLiteral("gnome-calculator")},
                    {QStringLiteral("kcalc")},
                    {QStringLiteral("galculator")},
                    {QStringLiteral("mate-calc")},
                    {QStringLiteral("xcalc")}});
    });
    m->setHandler(QStringLiteral("ConfiguraesRegionais1"), [] {
        startFirst({{QStringLiteral("gnome-control-center"), QStringLiteral("region")},
                    {QStringLiteral("systemsettings"), QStringLiteral("kcm_regionandlang")},
                    {QStringLiteral("xfce4-settings-manager")}});
    });
    m->setHandler(QStringLiteral("ManualdeOperao1"), [m] {
        m->runModal(QStringLiteral("TFormManual"), [m] { return new TFormManual(m); });
    });
    m->setHandler(QStringLiteral("SobreoPrograma1"), [m] {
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

    auto modal = [m](const char *item, const char *kind, std::function<QDialog *()> create) {
        m->setHandler(QLatin1String(item),
                      [m, kind = QLatin1String(kind), create] { m->runModal(kind, create); });
    };
    modal("Atendentes1", "TFormFunc", [m] { return new TFormFunc(DM().Conexao(), m); });
    modal("FaixasSalariais1", "TFormFaixas", [m] { return new TFormFaixas(DM().Conexao(), m); });
    modal("Profisses1", "TFormProfissoes", [m] { return new TFormProfissoes(DM().Conexao(), m); });
    modal("imesdeFutebol1", "TFormTimes", [m] { return new TFormTimes(DM().Conexao(), m); });
    m->setHandler(QStringLiteral("Brindes1"), [m] {
        m->openChild(QStringLiteral("TFormBrindes"),
                     [] { return new TFormBrindes(DM().Conexao()); });
    });
    m->setHandler(QStringLiteral("ProdutosServios1"), [m] {
        m->openChild(QStringLiteral("TFormProd"), [] { return new TFormProd(DM().Conexao()); });
    });
    modal("Usurios1", "TFormUsr", [m] { return new TFormUsr(DM().Conexao(), m); });
}
