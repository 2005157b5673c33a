#include "db/shopsettings.h"

#include "db/keptreads.h"

bool ShopSettings::read(QSqlDatabase db, ShopSettings *s, QString *error) {
    // Every window reads the row when it opens: one exchange in the kept transaction.
    QSqlRecord r;
    bool found = false;
    if (!Db::KeptReads::row(db, QStringLiteral("Select first 1 * from Config"), {}, &r, &found,
                            error))
        return false;
    *s = ShopSettings();
    if (!found)
        return true;
    // A NULL or absent column reads as an empty text here, and as 0 in number below, matching the
    // defaults of a missing row.
    const auto text = [&r](const char *column) {
        return r.value(QLatin1String(column)).toString();
    };
    const auto number = [&r](const char *column) {
        return r.value(QLatin1String(column)).toDouble();
    };
    s->found = true;
    s->pontos = number("PONTOS");
    s->obs = text("OBS");
    s->pedirSenha = text("PEDIRSENHA");
    s->paymentPassword = text("SENHAPAGTO");
    s->ddd = text("DDD");
    s->cidade = text("CIDADE");
    s->uf = text("UF");
    s->inactiveMonths = r.value(QStringLiteral("MESESINATIVOS")).toInt();
    // TM1 to TM6 fill tm[0] to tm[5] in that order.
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
    s->linhasApos = r.value(QStringLiteral("LINHASAPOS")).toInt();
    s->msgPub = text("MSGPUB");
    s->cnpj = text("CNPJ");
    // A NULL VALIDADE also converts to 0, the value that means points never expire.
    s->pointsValidityMonths = r.value(QStringLiteral("VALIDADE")).toInt();
    return true;
}
