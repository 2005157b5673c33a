#pragma once

#include "db/database.h"

#include <QSqlDatabase>

// The data module: owner of the program's one connection, Conexao.
class TDM {
  public:
    // Opens Conexao from the workstation's Config.ini and account file.
    bool conecta(QString *error);
    // Opens Conexao with explicit settings (tests, tools).
    bool conecta(const Db::Settings &s, QString *error);
    void desconecta();
    QSqlDatabase Conexao() const;
    Db::Settings settings() const { return m_settings; }

  private:
    Db::Settings m_settings;
};

// The program's data module.
TDM &DM();
