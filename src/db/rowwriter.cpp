/*
 * Builds the SQL and bind values that write one edited row back to its table. Insert, update and
 * remove each walk the table's columns from Db::columns and return a Statement: the text plus
 * values in placeholder order, or an empty one when there is nothing to write. A row is found by
 * m_keys when there are any, otherwise by the read value of every non-blob column, and match turns
 * each value into a test.
 */
#include "db/rowwriter.h"

#include "db/database.h"

void RowWriter::match(const QString &column, const QVariant &v, QStringList &where,
                      QVariantList &binds) {
    // "= ?" never matches a null, so a null becomes IS NULL and adds no bind, which keeps binds
    // aligned with the placeholders.
    if (v.isNull()) {
        where << column + QStringLiteral(" IS NULL");
    } else {
        where << column + QStringLiteral(" = ?");
        binds << v;
    }
}

RowWriter::Statement RowWriter::insert(const QSqlRecord &row, const QSet<QString> &changed) const {
    QStringList names, marks;
    Statement s;
    for (const Db::Column &c : Db::columns(m_db, m_table)) {
        // Columns come in the table's order, not the set's; when none qualify, sql stays empty.
        if (!changed.contains(c.name) || row.indexOf(c.name) < 0)
            continue;
        names << c.name;
        marks << QStringLiteral("?");
        s.binds << row.value(c.name);
    }
    if (!names.isEmpty())
        s.sql =
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(m_table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    return s;
}

// Only the columns that changed are written; the row is found by its key and by the
// values those columns had when read.
RowWriter::Statement RowWriter::update(const QSqlRecord &original, const QSqlRecord &row,
                                       const QSet<QString> &changed) const {
    const QList<Db::Column> cols = Db::columns(m_db, m_table);
    QStringList sets, where;
    QVariantList setBinds, whereBinds;
    for (const Db::Column &c : cols) {
        if (!changed.contains(c.name) || row.indexOf(c.name) < 0)
            continue;
        // The nullness test keeps a change between null and a value that == alone may count as
        // equal, such as an empty string.
        if (row.value(c.name) == original.value(c.name) &&
            row.value(c.name).isNull() == original.value(c.name).isNull())
            continue;
        sets << c.name + QStringLiteral(" = ?");
        setBinds << row.value(c.name);
        // A changed column must still hold its read value, so a row changed elsewhere in between
        // matches nothing; blobs and keys are left out of that test.
        if (!c.blob && !m_keys.contains(c.name))
            match(c.name, original.value(c.name), where, whereBinds);
    }
    if (sets.isEmpty())
        return {};
    // Without keys the row is found by every non-blob column: the changed ones were matched above,
    // the unchanged ones here.
    if (m_keys.isEmpty()) {
        for (const Db::Column &c : cols)
            if (!c.blob && original.indexOf(c.name) >= 0 && !changed.contains(c.name))
                match(c.name, original.value(c.name), where, whereBinds);
    } else {
        for (const QString &k : m_keys)
            match(k, original.value(k), where, whereBinds);
    }
    // setBinds come before whereBinds because the SET marks precede the WHERE marks.
    return {QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                .arg(m_table, sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND "))),
            setBinds + whereBinds};
}

RowWriter::Statement RowWriter::remove(const QSqlRecord &row) const {
    QStringList where;
    QVariantList binds;
    if (m_keys.isEmpty()) {
        for (const Db::Column &c : Db::columns(m_db, m_table))
            if (!c.blob && row.indexOf(c.name) >= 0)
                match(c.name, row.value(c.name), where, binds);
    } else {
        for (const QString &k : m_keys)
            match(k, row.value(k), where, binds);
    }
    // With no keys and only blob or absent columns, no condition exists, and no DELETE is built.
    if (where.isEmpty())
        return {};
    return {
        QStringLiteral("DELETE FROM %1 WHERE %2").arg(m_table, where.join(QStringLiteral(" AND "))),
        binds};
}

RowWriter::Statement RowWriter::byKey(const QSqlRecord &row) const {
    QStringList where;
    Statement s;
    for (const QString &k : m_keys)
        match(k, row.value(k), where, s.binds);
    // Only the condition, without WHERE; it is empty when there are no keys.
    s.sql = where.join(QStringLiteral(" AND "));
    return s;
}
