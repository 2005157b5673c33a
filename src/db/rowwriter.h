#pragma once

#include <QSet>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantList>

// The statements that write one row of a table back: parameterised, and an update or
// delete finds its row by the key and by the values read before, so that a row another
// workstation changed in the meantime is reported instead of overwritten.
class RowWriter {
  public:
    struct Statement {
        QString sql; // empty: nothing to write
        QVariantList binds;
    };

    // keys: the columns that identify a row (none: every column read identifies it).
    RowWriter(QSqlDatabase db, QString table, QStringList keys)
        : m_db(std::move(db)), m_table(std::move(table)), m_keys(std::move(keys)) {}

    // The columns of row that changed, as a new row.
    Statement insert(const QSqlRecord &row, const QSet<QString> &changed) const;
    // The columns that changed and differ from the original.
    Statement update(const QSqlRecord &original, const QSqlRecord &row,
                     const QSet<QString> &changed) const;
    Statement remove(const QSqlRecord &row) const;
    // The condition that finds row by its key.
    Statement byKey(const QSqlRecord &row) const;
    // Appends "column = ?" or "column IS NULL" to where and binds.
    static void match(const QString &column, const QVariant &v, QStringList &where,
                      QVariantList &binds);

  private:
    QSqlDatabase m_db;
    QString m_table;
    QStringList m_keys;
};
