#include "db/connection.h"

Connection::~Connection() {
    if (m_opened)
        close();
}

bool Connection::open(QString *error) {
    return open(Db::fromInstallation(), error);
}

bool Connection::open(Db::Error &error) {
    m_settings = Db::fromInstallation();
    m_opened = true;
    return Db::open(Db::ConexaoName, m_settings, error);
}

bool Connection::open(const Db::Settings &s, QString *error) {
    m_settings = s;
    m_opened = true;
    return Db::open(Db::ConexaoName, s, error);
}

void Connection::close() {
    m_opened = false;
    Db::close(Db::ConexaoName);
}

QSqlDatabase Connection::database() const {
    return QSqlDatabase::database(Db::ConexaoName, false);
}
