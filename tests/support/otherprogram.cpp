#include "otherprogram.h"

#include <QDeadlineTimer>

OtherProgram::OtherProgram(const QString &database) {
    m_isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"),
                                             QStringLiteral("SYSDBA"), database});
    if (!m_isql.waitForStarted())
        return;
    // Its refusal of an unknown table comes at once (its output waits in a buffer): by
    // then it holds the file.
    m_isql.setReadChannel(QProcess::StandardError);
    m_isql.write("SELECT * FROM NaoExiste;\n");
    QByteArray said;
    const QDeadlineTimer deadline(10000);
    while (!said.contains("NAOEXISTE") && !deadline.hasExpired() &&
           m_isql.waitForReadyRead(int(deadline.remainingTime())))
        said += m_isql.readAllStandardError();
    m_holds = said.contains("NAOEXISTE");
}

OtherProgram::~OtherProgram() {
    m_isql.closeWriteChannel();
    if (!m_isql.waitForFinished())
        m_isql.kill();
}
