/*
 * Turns SQL results into report rows. QuerySource runs its prepared query once and keeps every row
 * in memory, while DataSetSource converts a DataSet record each time a row is asked for. Both key
 * each value by its field name in upper case.
 */
#include "report/datasource.h"

#include "db/dataset.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace Report {

namespace {
Row rowOf(const QSqlRecord &rec) {
    Row r;
    for (int i = 0; i < rec.count(); ++i)
        r.insert(rec.fieldName(i).toUpper(), rec.value(i));
    return r;
}
} // namespace

bool QuerySource::open(QString *error) {
    // The rows are cleared first, so a failed or repeated open never keeps rows from an earlier
    // run.
    m_rows.clear();
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    bool ok = q.prepare(m_sql);
    if (ok) {
        // Parameters bind by position, in list order, to the "?" placeholders.
        for (const QVariant &p : m_params)
            q.addBindValue(p);
        ok = q.exec();
    }
    if (!ok) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    while (q.next())
        m_rows.append(rowOf(q.record()));
    return true;
}

int DataSetSource::count() const {
    return m_ds.count();
}

Row DataSetSource::row(int index) const {
    return rowOf(m_ds.recordAt(index));
}

} // namespace Report
