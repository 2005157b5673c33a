#pragma once

#include <QSqlRecord>
#include <QTabWidget>
#include <functional>
#include <optional>

class DataSet;
class DateField;
class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QPushButton;
class QTableView;

// One list of a customer's purchases with its fields and buttons, on a page of its own:
// the purchases screen shows two, by value and by product or service. The panel runs the
// list's states (at rest, adding, changing) and its buttons; what the list's own fields
// show and what "Gravar" and "Excluir" write, the screen hands it.
class PurchaseListPanel : public QTabWidget {
    Q_OBJECT
  public:
    struct Shape {
        QString tabCaption;          // the page's tab, also the grid's accessible name
        QString gridName;            // "GradeFinancas"
        QString suffix;              // the controls' names end with it: dbData1, btGravar1
        QString printCaption;        // "Imprimir Extrato Financeiro"
        bool printAtRestOnly = true; // the statement's button waits while a row is edited
    };
    PurchaseListPanel(const Shape &shape, DataSet *rows, QWidget *parent = nullptr);

    QTableView *grid = nullptr;
    DateField *dbData = nullptr;
    QComboBox *dbAtendente = nullptr;
    QPushButton *btIncluir = nullptr, *btExcluir = nullptr, *btAlterar = nullptr,
                *btGravar = nullptr, *btCancelar = nullptr, *btImprimir = nullptr;

    // One of the list's own fields, after the ones before in the form and in tab order;
    // it takes typing only while a row is edited.
    template <typename W> W *addField(W *input, const QString &caption, const QString &name) {
        addInput(input, caption, name);
        return input;
    }
    // A button after the others, pressed only at rest.
    QPushButton *addButton(const QString &caption, const QString &name);

    enum class Mode { Idle, Adding, Changing };
    Mode mode() const { return m_mode; }
    DataSet *rows() const { return m_rows; }
    // A column of the row being changed as it was read when "Alterar" started; none
    // while adding.
    QVariant before(const QString &column) const;
    // The attendant chosen, or the stored one when the list shows none (an attendant no
    // longer in the list).
    QVariant attendantCode() const;
    // To be called once the screen's fields are in: shows the rest state.
    void start();

    // Selects the entry of a list whose code is given (none for no code or one missing).
    static void selectCode(QComboBox *c, const QVariant &code);
    // What a list holds after editing: the user's choice, or the stored value when the
    // list shows none (an attendant, payment method or product no longer in its list).
    static QVariant chosenOr(const QComboBox *c, const QVariant &stored);

    // The list's own fields from the current row (fromRow) or blank for a new one.
    std::function<void(bool fromRow)> showFields;
    // "Gravar" after the date is checked: the checks and the write, each failure shown;
    // the number of the purchase written, or nullopt to stay editing.
    std::function<std::optional<int>(bool adding)> save;
    // "Excluir" once confirmed, for the current row: false with the database's message.
    std::function<bool(QString *error)> remove;

  signals:
    void saved(int numVenda);
    void removed();
    void printPressed();

  private:
    void addInput(QWidget *input, const QString &caption, const QString &name);
    void setMode(Mode m);
    void fill(bool fromRow);
    void showRow();
    void include();
    void change();
    void write();
    void cancel();
    void erase();

    DataSet *m_rows;
    QFormLayout *m_form = nullptr;
    QHBoxLayout *m_buttons = nullptr;
    QWidget *m_page = nullptr;
    QWidget *m_lastField = nullptr;
    QList<QWidget *> m_fields;
    QList<QPushButton *> m_restOnly;
    Mode m_mode = Mode::Idle;
    QSqlRecord m_before;
};
