/*
 * Finds the installation folder from LUMIVAR_HOME or the home folder on each call, and builds
 * paths of files under it.
 */
#include "foundation/installation.h"

#include <QDir>

namespace Installation {

QString folder() {
    const QString env = qEnvironmentVariable("LUMIVAR_HOME");
    if (!env.isEmpty())
        return QDir::cleanPath(env);
    return QDir::cleanPath(QDir::homePath() + QStringLiteral("/Lumivar"));
}

QString file(const QString &relative) {
    return folder() + u'/' + relative;
}

} // namespace Installation
