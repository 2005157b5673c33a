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
}
