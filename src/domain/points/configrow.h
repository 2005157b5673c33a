#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

class DataSet;

// The settings row (table Config) held in editing while a settings window is open:
// the first row of ShopSettings::Select, or a new row when the table is empty,
// so that the first save inserts it.
class ConfigRow {
  public:
    explicit ConfigRow(QSqlDatabase db);
    ~ConfigRow();
    bool open(QString *error);
    bool isNew() const;
    QVariant value(const QString &column) const;
    void setValue(const QString &column, const QVariant &v);
    bool post(QString *error);
    void discard();

  private:
    DataSet *m_data;
};

// The rules of the two settings windows, apart from their controls.
namespace ConfigRules {
// Empty when the inactivity months can be saved (0 to 128, or empty).
QString checkMonths(const QString &typed);
// The payment password to store: a typed one protected; with nothing typed the
// stored one kept, protected now if it was still clear text.
QVariant passwordToStore(const QString &typed, const QVariant &stored);

// "Imprime filipeta?": index 0 "Sim" for "S" or empty, 1 "Não" otherwise.
int voucherIndex(const QString &stored);
QString voucherAt(int index);
// "Tipo de impressora:": index 0 "Jato de tinta/Laser" for "J" or empty, 1 "Matricial".
int printerTypeIndex(const QString &stored);
QString searchKindOf(int index);
} // namespace ConfigRules
