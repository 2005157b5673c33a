/*
 * Holds the one Config row in a DataSet for editing and keeps the settings windows' checks apart
 * from their controls. open selects with ShopSettings::Select and then either appends a new row
 * (table empty) or puts the first row into edit, so open must come before value, setValue, post or
 * discard. post writes the row and discard cancels it. ConfigRules turns typed text and stored
 * codes into what is saved or into combo indexes.
 */
#include "domain/points/configrow.h"

#include "db/dataset.h"
#include "domain/security/passwords.h"
#include "domain/settings/shopsettings.h"
#include "foundation/formats.h"

ConfigRow::ConfigRow(QSqlDatabase db) : m_data(new DataSet(db, QStringLiteral("Config"))) {}

ConfigRow::~ConfigRow() {
    delete m_data;
}

// On an empty table the appended row is what the first post inserts; a failure in either step
// reports the DataSet's last error.
bool ConfigRow::open(QString *error) {
    const bool ok = m_data->open(ShopSettings::Select) &&
                    (m_data->isEmpty() ? m_data->append() : m_data->edit());
    if (!ok && error)
        *error = m_data->lastError();
    return ok;
}

bool ConfigRow::isNew() const {
    return m_data->state() == DataSet::Insert;
}

QVariant ConfigRow::value(const QString &column) const {
    return m_data->value(column);
}

void ConfigRow::setValue(const QString &column, const QVariant &v) {
    const QVariant old = m_data->value(column);
    // Values are compared as text, so 5 and "5" count as the same; a column set to its current
    // value is left untouched on an edited row, while a new row takes every value given.
    const bool same = (v.isNull() && old.isNull()) ||
                      (!v.isNull() && !old.isNull() && v.toString() == old.toString());
    if (!same || isNew())
        m_data->setValue(column, v);
}

bool ConfigRow::post(QString *error) {
    if (m_data->post())
        return true;
    if (error)
        *error = m_data->lastError();
    return false;
}

void ConfigRow::discard() {
    m_data->cancel();
}

namespace ConfigRules {

QString checkMonths(const QString &typed) {
    if (typed.trimmed().isEmpty())
        return {};
    bool ok = false;
    const int m = typed.trimmed().toInt(&ok);
    if (!ok || m < 0 || m > 128)
        return QStringLiteral("Os meses para um cliente inativo devem estar entre 0 e 128!");
    return {};
}

// The typed password is upper-cased before hashing, so "abc" and "ABC" store the same hash.
QVariant passwordToStore(const QString &typed, const QVariant &stored) {
    if (!typed.isEmpty())
        return Passwords::hash(typed.toUpper());
    const QString s = stored.toString();
    if (!s.isEmpty() && !Passwords::isProtected(s))
        return Passwords::hash(s);
    return stored;
}

// Any stored code other than empty or "S" (for example "N") gives index 1.
int voucherIndex(const QString &stored) {
    return (stored.isEmpty() || stored == QStringLiteral("S")) ? 0 : 1;
}
QString voucherAt(int index) {
    return index == 0 ? QStringLiteral("S") : QStringLiteral("N");
}
int printerTypeIndex(const QString &stored) {
    return (stored.isEmpty() || stored == QStringLiteral("J")) ? 0 : 1;
}
QString searchKindOf(int index) {
    return index == 0 ? QStringLiteral("J") : QStringLiteral("M");
}

} // namespace ConfigRules
