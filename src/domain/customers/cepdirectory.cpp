#include "domain/customers/cepdirectory.h"

#include "db/installer.h"
#include "foundation/inifile.h"
#include "foundation/installation.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace CepDirectory {

Db::Settings settings() {
    Db::Settings s = Db::fromInstallation();
    if (const QString named = ConfigIni::cep(); !named.isEmpty()) {
        s.database = named;
        return s;
    }
    s.database = s.host.isEmpty()
                     ? Installation::cepDatabase()
                     : QFileInfo(s.database).absolutePath() + QStringLiteral("/CEP.fdb");
    return s;
}

QString formatPostcode(const QString &digits) {
    if (digits.size() != 8)
        return digits;
    return digits.left(5) + QLatin1Char('-') + digits.mid(5);
}

QString baseQuery() {
    return QStringLiteral(
        "select l.Codigo, l.CodBairro, l.CEP, l.Complemento, l.LogradouroCompleto,"
        " (select b.Bairro from Bairros b where b.CodBairro = l.CodBairro) as Bairro,"
        " (select b.Localidade from Bairros b where b.CodBairro = l.CodBairro) as Localidade,"
        " (select b.UF from Bairros b where b.CodBairro = l.CodBairro) as UF"
        " from Logradouros l");
}

namespace {
bool fail(QString *error, const QString &m) {
    if (error)
        *error = m;
    return false;
}
} // namespace

bool importDirectory(const Db::Settings &s, const QString &file, ImportResult *result,
                     QString *error) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("Não foi possível ler %1").arg(file));
    const QStringList lines = IniFile::decode(f.readAll()).split(QLatin1Char('\n'));
    struct Rua {
        int codigo, bairro;
        QString cep, complemento, nome;
    };
    struct Bairro {
        int codigo;
        QString nome, cidade, uf;
    };
    QList<Rua> ruas;
    QList<Bairro> bairros;
    enum { None, B, L } section = None;
    for (int n = 0; n < lines.size(); ++n) {
        const QString line = lines.at(n).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.compare(QStringLiteral("[Bairros]"), Qt::CaseInsensitive) == 0) {
            section = B;
            continue;
        }
        if (line.compare(QStringLiteral("[Logradouros]"), Qt::CaseInsensitive) == 0) {
            section = L;
            continue;
        }
        const QStringList p = line.split(QLatin1Char(';'));
        bool ok1 = false, ok2 = true;
        const QString where =
            QStringLiteral("%1, linha %2").arg(QFileInfo(file).fileName()).arg(n + 1);
        if (section == B && p.size() == 4) {
            bairros.append({p.at(0).trimmed().toInt(&ok1), p.at(1).trimmed(), p.at(2).trimmed(),
                            p.at(3).trimmed().toUpper()});
        } else if (section == L && p.size() == 5) {
            const QString cep = p.at(2).trimmed();
            const bool cepOk = cep.size() == 8 && std::all_of(cep.begin(), cep.end(),
                                                              [](QChar c) { return c.isDigit(); });
            if (!cepOk)
                return fail(error, QStringLiteral("%1: CEP deve ter oito dígitos").arg(where));
            ruas.append({p.at(0).trimmed().toInt(&ok1), p.at(1).trimmed().toInt(&ok2), cep,
                         p.at(3).trimmed(), p.at(4).trimmed().toUpper()});
        } else {
            return fail(error, QStringLiteral("%1: linha não reconhecida").arg(where));
        }
        if (!ok1 || !ok2)
            return fail(error, QStringLiteral("%1: código inválido").arg(where));
    }
    if (s.host.isEmpty() && !QFileInfo::exists(s.database) &&
        !Installer::createCepDatabase(s, error))
        return false;
    const QString name = QStringLiteral("cep-import");
    if (!Db::open(name, s, error))
        return false;
    bool ok;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        auto cut = [&db](const char *table, const char *col, const QString &v) {
            return Db::cut(db, QString::fromLatin1(table), QString::fromLatin1(col), v);
        };
        ok = Db::transaction(
            db,
            [&](QString &err) {
                QSqlQuery q(db);
                for (const char *sql : {"DELETE FROM Logradouros", "DELETE FROM Bairros"})
                    if (!q.exec(QString::fromLatin1(sql))) {
                        err = Db::message(q);
                        return false;
                    }
                q.prepare(QStringLiteral("INSERT INTO Bairros (CODBAIRRO, BAIRRO, LOCALIDADE, UF)"
                                         " VALUES (?, ?, ?, ?)"));
                for (const Bairro &b : bairros) {
                    q.addBindValue(b.codigo);
                    q.addBindValue(cut("Bairros", "BAIRRO", b.nome));
                    q.addBindValue(cut("Bairros", "LOCALIDADE", b.cidade));
                    q.addBindValue(cut("Bairros", "UF", b.uf));
                    if (!q.exec()) {
                        err = Db::message(q);
                        return false;
                    }
                }
                q.prepare(
                    QStringLiteral("INSERT INTO Logradouros (CODIGO, CODBAIRRO, CEP,"
                                   " COMPLEMENTO, LOGRADOUROCOMPLETO) VALUES (?, ?, ?, ?, ?)"));
                for (const Rua &r : ruas) {
                    q.addBindValue(r.codigo);
                    q.addBindValue(r.bairro);
                    q.addBindValue(r.cep);
                    q.addBindValue(cut("Logradouros", "COMPLEMENTO", r.complemento));
                    q.addBindValue(cut("Logradouros", "LOGRADOUROCOMPLETO", r.nome));
                    if (!q.exec()) {
                        err = Db::message(q);
                        return false;
                    }
                }
                return true;
            },
            error, Db::NoLockLimit);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (ok && result) {
        result->bairros = int(bairros.size());
        result->logradouros = int(ruas.size());
    }
    return ok;
}

} // namespace CepDirectory
