#include "db/connection.h"

#include "db/keptreads.h"

Connection::~Connection() {
    if (m_opened)
        close();
}

bool Connection::open(QString *error) {
    return open(Db::fromInstallation(), error);
}

bool Connection::open(const Db::Settings &s, QString *error) {
    m_settings = s;
    m_opened = true;
    return Db::open(Db::ConexaoName, s, error);
}

void Connection::close() {
    m_opened = false;
    if (!QSqlDatabase::contains(Db::ConexaoName))
        return;
    Db::KeptReads::release(Db::ConexaoName);
    {
        QSqlDatabase db = QSqlDatabase::database(Db::ConexaoName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(Db::ConexaoName);
}

QSqlDatabase Connection::database() const {
    return QSqlDatabase::database(Db::ConexaoName, false);
}
