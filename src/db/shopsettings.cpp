#include "db/shopsettings.h"

#include "db/database.h"

#include <QSqlQuery>

bool ShopSettings::read(QSqlDatabase db, ShopSettings *s, QString *error) {
    QSqlQuery q(db);
    if (!q.exec(Select)) {
        if (error)
            *error = Db::message(q.lastError());
        return false;
    }
    *s = ShopSettings();
    if (!q.next())
        return true;
    const auto text = [&q](const char *column) {
        return q.value(QLatin1String(column)).toString();
    };
    const auto number = [&q](const char *column) {
        return q.value(QLatin1String(column)).toDouble();
    };
    s->found = true;
    s->pontos = number("PONTOS");
    s->obs = text("OBS");
    s->pedirSenha = text("PEDIRSENHA");
    s->paymentPassword = text("SENHAPAGTO");
    s->ddd = text("DDD");
    s->cidade = text("CIDADE");
    s->uf = text("UF");
    s->inactiveMonths = q.value(QStringLiteral("MESESINATIVOS")).toInt();
    const char *tm[6] = {"TM1", "TM2", "TM3", "TM4", "TM5", "TM6"};
    for (int i = 0; i < 6; ++i)
        s->tm[i] = number(tm[i]);
    s->empresa = text("EMPRESA");
    s->endereco = text("ENDERECO");
    s->bairro = text("BAIRRO");
    s->cidadeEmpresa = text("CIDADEEMPRESA");
    s->ufEmpresa = text("UFEMPRESA");
    s->telEmpresa = text("TELEMPRESA");
    s->outrosEmpresa = text("OUTROSEMPRESA");
    s->path = text("PATH");
    s->filipeta = text("FILIPETA");
    s->tipoImpressora = text("TIPOIMPRESSORA");
    s->linhasApos = q.value(QStringLiteral("LINHASAPOS")).toInt();
    s->msgPub = text("MSGPUB");
    s->cnpj = text("CNPJ");
    return true;
}
