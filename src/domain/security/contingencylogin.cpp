/*
 * Keeps on the workstation what lets a user start without the server, and reads it back. keep
 * loads users and rights through Login, merges the current user with those saved earlier who still
 * match the server, adds attendants and settings, and replaces the JSON file atomically with
 * owner-only permissions. read turns that file into Login::Data and OfflineCounter::Readings
 * again, so the same rights lookup and quick entry run on the saved copy. The key/member table in
 * voucherTexts is shared by both directions, so a key written by keep is the one read by read.
 */
#include "domain/security/contingencylogin.h"

#include "domain/points/purchaselists.h"
#include "domain/security/passwords.h"
#include "foundation/installation.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace ContingencyLogin {

QString path() {
    return Installation::file(QStringLiteral("Contingencia.json"));
}

QString neverKept() {
    return QStringLiteral("Este usuário ainda não entrou nesta estação com o servidor; a "
                          "contingência não está disponível para ele.");
}

namespace {
// The settings' texts a voucher prints, kept with the readings (never the payment password).
QList<QPair<QString, QString ShopSettings::*>> voucherTexts() {
    // Each pair maps a JSON key to a ShopSettings member pointer; adding a text here makes keep
    // write it and read restore it with no other change.
    return {{QStringLiteral("empresa"), &ShopSettings::companyName},
            {QStringLiteral("endereco"), &ShopSettings::companyAddress},
            {QStringLiteral("bairro"), &ShopSettings::companyDistrict},
            {QStringLiteral("cidade"), &ShopSettings::companyCity},
            {QStringLiteral("uf"), &ShopSettings::companyState},
            {QStringLiteral("telefones"), &ShopSettings::companyPhones},
            {QStringLiteral("contato"), &ShopSettings::companyOtherContact},
            {QStringLiteral("impressora"), &ShopSettings::printerType},
            {QStringLiteral("mensagem"), &ShopSettings::advertisingMessage},
            {QStringLiteral("cnpj"), &ShopSettings::cnpj}};
}

// A missing or unreadable file gives an empty object, and so does text that does not parse as a
// JSON object.
QJsonObject readObject() {
    QFile f(path());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}
} // namespace

// Returns true without writing anything when the user is not on the server or their password is
// not a protected hash; false only when a read or the file write fails.
bool keep(QSqlDatabase db, const QString &codUser, QString *error) {
    Login login(db);
    if (!login.load(error))
        return false;
    const Login::Data &data = login.data();
    auto u = std::find_if(data.users.cbegin(), data.users.cend(),
                          [&](const Login::User &x) { return x.code == codUser; });
    // A password still in clear text is never written to the workstation.
    if (u == data.users.cend() || !Passwords::isProtected(u->password))
        return true;
    // Settings and attendants are read only after the user qualifies, so an unqualified sign-in
    // never reads them.
    ShopSettings config;
    QList<Choice> attendants;
    if (!ShopSettings::read(db, &config, error) ||
        !PurchaseLists::attendants(db, &attendants, error))
        return false;

    // Stores only the options that have an access row for the user; when a tag appears twice among
    // the options, the first one's answer is kept.
    const auto rightsOf = [&](const QString &code) {
        QJsonObject rights;
        const Rights::Lookup lookup = login.rightsOf(code);
        for (const auto &option : data.options)
            if (const auto on = lookup(option.first); on && !rights.contains(option.first))
                rights.insert(option.first, *on);
        return rights;
    };
    QJsonObject all = readObject();
    // The others kept before stay only as the server holds them now: a user removed there,
    // or whose password changed since, no longer starts in contingency here; rights as now.
    const QJsonObject before = all.value(QStringLiteral("usuarios")).toObject();
    QJsonObject users;
    // The previous file's users are rebuilt from the server's rows rather than copied, so names
    // and rights follow the server.
    for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
        auto now = std::find_if(data.users.cbegin(), data.users.cend(),
                                [&](const Login::User &x) { return x.code == it.key(); });
        // A saved user is dropped when the stored hash no longer equals the server's, for example
        // after a password change on another workstation.
        if (now != data.users.cend() && it.key() != u->code &&
            now->password == it.value().toObject().value(QStringLiteral("senha")).toString())
            users.insert(it.key(), QJsonObject{{QStringLiteral("nome"), now->name},
                                               {QStringLiteral("senha"), now->password},
                                               {QStringLiteral("direitos"), rightsOf(now->code)}});
    }
    // The current user is written from the server's row even when a different hash was saved
    // before.
    users.insert(u->code, QJsonObject{{QStringLiteral("nome"), u->name},
                                      {QStringLiteral("senha"), u->password},
                                      {QStringLiteral("direitos"), rightsOf(u->code)}});
    all.insert(QStringLiteral("usuarios"), users);
    // Attendants and settings are overwritten on each keep, so the file holds the readings of the
    // latest sign-in.
    QJsonArray list;
    for (const Choice &a : attendants)
        list.append(QJsonObject{{QStringLiteral("codigo"), a.code.toString()},
                                {QStringLiteral("nome"), a.text}});
    all.insert(QStringLiteral("atendentes"), list);
    all.insert(QStringLiteral("reaisPorPonto"), config.reaisPerPoint);
    all.insert(QStringLiteral("validadeMeses"), config.pointsValidityMonths);
    all.insert(QStringLiteral("filipeta"), config.printVoucher);
    all.insert(QStringLiteral("linhasApos"), config.linesAfterVoucher);
    for (const auto &[key, field] : voucherTexts())
        all.insert(key, config.*field);

    // QSaveFile writes to a temporary file and replaces the old one only on commit, so a failed
    // write leaves the previous file whole.
    QSaveFile f(path());
    // Owner-only before anything is written into it.
    if (!f.open(QIODevice::WriteOnly) ||
        !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        f.write(QJsonDocument(all).toJson(QJsonDocument::Compact)) < 0 || !f.commit()) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path(), f.errorString());
        return false;
    }
    return true;
}

// The file is read again on each call; nothing is cached between calls.
Kept read() {
    Kept k;
    const QJsonObject all = readObject();
    const QJsonObject users = all.value(QStringLiteral("usuarios")).toObject();
    for (auto it = users.constBegin(); it != users.constEnd(); ++it) {
        const QJsonObject u = it.value().toObject();
        k.login.users.append({it.key(), u.value(QStringLiteral("nome")).toString(),
                              u.value(QStringLiteral("senha")).toString()});
        const QJsonObject rights = u.value(QStringLiteral("direitos")).toObject();
        // Each right becomes an option whose tag and name are both the tag, plus an access row of
        // "T" or "F", so Login::rightsOf answers tag lookups on the saved copy as it does on the
        // server's tables.
        for (auto r = rights.constBegin(); r != rights.constEnd(); ++r) {
            // Each kept right is its own option, named by its tag.
            k.login.options.append({r.key(), r.key()});
            k.login.access.append({it.key(), r.key(),
                                   r.value().toBool() ? QStringLiteral("T") : QStringLiteral("F")});
        }
    }
    // With no users the readings stay invalid and the settings are not read.
    if (k.login.users.isEmpty())
        return k;
    k.readings.valid = true;
    k.readings.config.found = true;
    k.readings.config.reaisPerPoint = all.value(QStringLiteral("reaisPorPonto")).toDouble();
    k.readings.config.pointsValidityMonths = all.value(QStringLiteral("validadeMeses")).toInt();
    k.readings.config.printVoucher = all.value(QStringLiteral("filipeta")).toBool();
    k.readings.config.linesAfterVoucher = all.value(QStringLiteral("linhasApos")).toInt();
    for (const auto &[key, field] : voucherTexts())
        k.readings.config.*field = all.value(key).toString();
    // Attendant codes come back as strings, since keep wrote them with toString().
    for (const QJsonValue &v : all.value(QStringLiteral("atendentes")).toArray()) {
        const QJsonObject a = v.toObject();
        k.readings.attendants.append({a.value(QStringLiteral("nome")).toString(),
                                      a.value(QStringLiteral("codigo")).toString()});
    }
    return k;
}

} // namespace ContingencyLogin
