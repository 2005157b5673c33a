#pragma once

#include <QProcess>
#include <QString>

// Another program on this machine with a database file open in its own embedded engine
// (isql-fb), until the object goes.
class OtherProgram {
  public:
    explicit OtherProgram(const QString &database);
    ~OtherProgram();
    // The file is open over there.
    bool holds() const { return m_holds; }

  private:
    QProcess m_isql;
    bool m_holds = false;
};
