#pragma once

#include "report/reportlayout.h"
#include "ui/kit/datasetmodel.h"
#include "ui/kit/windowhost.h"

#include <QDateTime>
#include <QDialog>
#include <QPointer>
#include <QSqlDatabase>
#include <QWidget>
#include <functional>

class DataSet;
class FunctionKeys;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QVBoxLayout;

// Pieces both redemption windows share: the header with the customer's name, the
// history grid with its three buttons, the settings notes at the foot, and giving the
// customer record window back its maximised state on closing.
class RedemptionWindow : public QWidget {
    Q_OBJECT
  public:
    ~RedemptionWindow() override;

    QLabel *lblNome = nullptr;
    QPushButton *btFechar = nullptr;
    QTableView *GradeBrindes = nullptr;
    QTableView *GradeResgates = nullptr;
    QPushButton *btResgatar = nullptr;     // F2
    QPushButton *btPromocionais = nullptr; // F3
    QPushButton *btImprimir = nullptr;     // F5
    QPlainTextEdit *memoObs = nullptr;     // the settings row's notes

    // The search window's shared list; its current row was the customer when this
    // window opened, and the window keeps to that customer.
    DataSet *customers() const { return m_customers; }
    int codCliente() const { return m_cod; }
    QString customerNameText() const { return m_nome; }
    // True while the shared list's current row is still this window's customer.
    bool hasCurrentCustomer() const;
    // Reads the customer's row of the shared list again (wherever the list stands),
    // so that the record and the search window show what a redemption changed.
    void rereadCustomer();
    // Where the window opens the promotional list (the main window); none: on its own.
    void setHost(WindowHost *host) { m_host = host; }
    // Runs the dialog modally; tests replace it to drive the dialog.
    std::function<void(QDialog *)> runModal = [](QDialog *d) { d->exec(); };
    // Shows a prepared report; tests replace it to read the pages.
    std::function<void(Report::Layout)> showReport;

    virtual void btResgatarClick() = 0;
    virtual void btPromocionaisClick() = 0;
    virtual void btImprimirClick() = 0;

  protected:
    // volta: the window that gets back its maximised state when this one closes.
    RedemptionWindow(DataSet *customers, QWidget *volta, const QString &caption, QWidget *parent);
    // Finishes the layout once the subclass has added its parts.
    void finish();
    // Opens the settings query and shows the notes and the customer's name.
    bool openSettings();
    // A read-only grid over a data set.
    QTableView *grade(const char *name, DataSet *data, QList<DataSetModel::Column> columns);
    // Opens a window of a kind through the host (or on its own).
    QWidget *openChildWindow(const QString &kind, const std::function<QWidget *()> &create);

    QHBoxLayout *m_header = nullptr;
    QVBoxLayout *m_left = nullptr;
    QVBoxLayout *m_right = nullptr;
    QDateTime m_f2; // when F2 was pressed

  private:
    WindowHost *m_host = nullptr;
    DataSet *m_customers;
    int m_cod = 0;
    QString m_nome;
};

namespace Redemption {
// The window inside its child frame (or itself) minimised / maximised again.
void minimise(QWidget *w);
void maximise(QWidget *w);
// volta is maximised again once closing has been closed and freed.
void maximiseOnClose(QWidget *closing, QWidget *volta);
// A bold navy title over a part of a redemption window.
QLabel *titleLabel(const QString &text, QWidget *parent);
// Grid column formats.
QString data(const QVariant &v);
QString hora(const QVariant &v);
QString numero(const QVariant &v);
} // namespace Redemption
