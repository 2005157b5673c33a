#pragma once

#include "db/dataset.h"
#include "domain/catalogs/catalogreports.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>

// The four small reference lists (attendants, professions, salary ranges, football
// teams) share one maintenance pattern; a Member says where they differ.
namespace ReferenceCatalog {

struct Field {
    enum Kind { Text, Upper, Money };
    QString objectName; // e.g. "dbCodigo"
    QString column;
    QString label; // with its colon, e.g. "Código:"
    Kind kind = Upper;
    int maxLength = 0; // 0: the column's width
};

// A column of the member's list, in the order the window's grid shows them; the grid
// itself (widths, header) is the window kit's.
struct Column {
    QString column;
    QString title;
    std::function<QString(const QVariant &)> format; // empty: the value as text
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

struct Member {
    QString windowName; // objectName of the window, e.g. "FormFunc"
    QString caption;
    QString table;
    QString select;
    QString keyColumn;
    QString generator; // empty: the key is typed
    QList<Field> fields;
    QList<Column> columns;
    bool focusFirstAfterSaveOrCancel = true;
    bool staysOnTop = false;
    // The customer record's list re-read when the window closes; empty: none.
    QString customerList;
    bool closeQueryOnClose = false;
    CatalogReports::ListReport report;
};

Member atendentes();
Member profissoes();
Member faixas();
Member times();

// The rules of the pattern over one member's list, without widgets.
class Editor {
  public:
    Editor(QSqlDatabase db, Member member);

    const Member &member() const { return m_member; }
    DataSet &data() { return m_data; }

    bool open();
    // As the DataSet names them; each returns false with lastError() when the database
    // refuses.
    bool append();
    bool edit();
    // values: one text per field of the member, in order.
    bool post(const QStringList &values);
    void cancel();
    bool remove();
    // The periodic re-read: skipped while a row is being inserted or edited.
    bool refreshTick();
    QString lastError() const { return m_error.isEmpty() ? m_data.lastError() : m_error; }

    // The text a field shows for the current row (or the row being edited).
    QString fieldText(const Field &f) const;

  private:
    Member m_member;
    DataSet m_data;
    QString m_error;
};

} // namespace ReferenceCatalog
