#include "db/connection.h"

#include "db/probe.h"

Connection::~Connection() {
    if (m_opened)
        close();
}

bool Connection::open(QString *error) {
    return open(Db::fromInstallation(), error);
}

bool Connection::open(Db::Error &error, bool askFirst) {
    m_settings = Db::fromInstallation();
    m_opened = true;
    // An opening over a link that carries nothing waits the client library's connect
    // timeout (minutes); the server is asked aside first, for a few seconds.
    if (askFirst && !m_settings.host.isEmpty() && !Db::answers(m_settings, AskMs)) {
        if (Db::declare(Db::ConexaoName, m_settings, error))
            error = Db::lostLink();
        return false;
    }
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
