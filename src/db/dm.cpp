/*
 * Holds the program's one data module, made on first use, which opens, closes and hands out the
 * connection named Db::ConexaoName and keeps the settings it was last opened with.
 */
#include "db/dm.h"

TDM &DM() {
    static TDM dm;
    return dm;
}

bool TDM::conecta(QString *error) {
    return conecta(Db::fromInstallation(), error);
}

bool TDM::conecta(const Db::Settings &s, QString *error) {
    m_settings = s;
    return Db::open(Db::ConexaoName, s, error);
}

void TDM::desconecta() {
    if (!QSqlDatabase::contains(Db::ConexaoName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(Db::ConexaoName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(Db::ConexaoName);
}

QSqlDatabase TDM::Conexao() const {
    return QSqlDatabase::database(Db::ConexaoName, false);
}
