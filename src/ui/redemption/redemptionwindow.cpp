/*
 * Base for both redemption windows, plus shared helpers. The constructor reads the customer's code
 * and name once from the shared list's current row, then builds the header, two columns, three
 * buttons and the notes pane. Subclasses create their grids, including GradeResgates, and then
 * call finish, which places the history grid and adds the close button and function keys. The
 * Redemption helpers minimise or maximise a window through its MDI frame, restore a window after
 * another closes, and format grid values.
 */
#include "ui/redemption/redemptionwindow.h"

#include "db/dataset.h"
#include "domain/settings/shopsettings.h"
#include "foundation/formats.h"
#include "ui/kit/functionkeys.h"
#include "ui/kit/keys.h"
#include "ui/kit/messageboxes.h"
#include "ui/kit/reportpreviewdialog.h"
#include "ui/kit/scaling.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace Redemption {
void minimise(QWidget *w) {
    if (!w)
        return;
    // Inside an MDI area the frame, not the inner widget, has to be minimised.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
        sub->showMinimized();
    else
        w->showMinimized();
}

void maximiseOnClose(QWidget *closing, QWidget *volta) {
    if (!volta)
        return;
    // Once the closing window's frame has left the main window, which otherwise
    // restores the frames left behind.
    QObject::connect(closing, &QObject::destroyed, volta,
                     [volta] { QTimer::singleShot(0, volta, [volta] { maximise(volta); }); });
}

void maximise(QWidget *w) {
    if (!w)
        return;
    // A top-level widget that is not visible is left alone rather than shown by maximising it.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
        sub->showMaximized();
    else if (w->isVisible())
        w->showMaximized();
}

QString data(const QVariant &v) {
    return Formats::date(v.toDate());
}

QString hora(const QVariant &v) {
    // A null value gives empty text instead of a formatted null time.
    return v.isNull() ? QString() : Formats::time(v.toTime());
}

QLabel *titleLabel(const QString &text, QWidget *parent) {
    auto *l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("font-weight: bold; color: navy;"));
    return l;
}

QString numero(const QVariant &v) {
    return v.isNull() ? QString() : Formats::plain(v.toDouble());
}
} // namespace Redemption

// The code and name are captured here; later moves of the shared list do not change which customer
// the window serves.
RedemptionWindow::RedemptionWindow(DataSet *customers, QWidget *volta, const QString &caption,
                                   QWidget *parent)
    : QWidget(parent), m_customers(customers),
      m_cod(customers->value(QStringLiteral("CODCLIENTE")).toInt()),
      m_nome(customers->text(QStringLiteral("CLIENTE"))) {
    setWindowTitle(caption);
    Redemption::maximiseOnClose(this, volta);
    auto *lay = new QVBoxLayout(this);
    m_header = new QHBoxLayout;
    lblNome = new QLabel(this);
    lblNome->setObjectName(QStringLiteral("lblNome"));
    lblNome->setStyleSheet(QStringLiteral("font-size: 18pt; font-weight: bold; color: navy;"));
    m_header->addWidget(lblNome, 1);
    lay->addLayout(m_header);

    auto *body = new QHBoxLayout;
    m_left = new QVBoxLayout;
    m_right = new QVBoxLayout;
    body->addLayout(m_left, 1);
    body->addLayout(m_right, 1);
    lay->addLayout(body, 1);

    // This title is index 0 of the right column; finish() inserts the history grid at index 1,
    // above the buttons.
    m_right->addWidget(
        Redemption::titleLabel(QStringLiteral("Histórico de resgate de brindes"), this));
    auto *buttons = new QHBoxLayout;
    // The lambda takes the pointer by reference, so it assigns the member button fields directly.
    auto button = [&](QPushButton *&b, const char *name, const QString &caption) {
        b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        buttons->addWidget(b);
    };
    button(btResgatar, "btResgatar", QStringLiteral("F2 - Resgatar Brinde"));
    button(btPromocionais, "btPromocionais", QStringLiteral("F3 - Brindes promocionais"));
    button(btImprimir, "btImprimir", QStringLiteral("F5-Imprimir Histórico"));
    m_right->addLayout(buttons);

    memoObs = new QPlainTextEdit(this);
    memoObs->setObjectName(QStringLiteral("memoObs"));
    memoObs->setReadOnly(true);
    memoObs->setAccessibleName(QStringLiteral("Observações"));
    memoObs->setMaximumHeight(70);
    memoObs->setStyleSheet(QStringLiteral("background: #ffffe1;"));
    lay->addWidget(memoObs);

    connect(btResgatar, &QPushButton::clicked, this, [this] { btResgatarClick(); });
    connect(btPromocionais, &QPushButton::clicked, this, [this] { btPromocionaisClick(); });
    connect(btImprimir, &QPushButton::clicked, this, [this] { btImprimirClick(); });
    // Default report display; tests can replace showReport to read the pages instead.
    showReport = [this](Report::Layout l) { Report::preview(std::move(l), this); };
}

RedemptionWindow::~RedemptionWindow() = default;

// Requires GradeResgates to have been created by the subclass, since it is named and inserted
// here.
void RedemptionWindow::finish() {
    btFechar = new QPushButton(QStringLiteral("Esc-Fechar"), this);
    btFechar->setObjectName(QStringLiteral("btFechar"));
    m_header->addWidget(btFechar);
    connect(btFechar, &QPushButton::clicked, this, &QWidget::close);
    // The history grid sits above its buttons.
    GradeResgates->setAccessibleName(QStringLiteral("Histórico de resgates"));
    m_right->insertWidget(1, GradeResgates, 1);
    auto *keys = new FunctionKeys(this);
    // Esc closes like Esc-Fechar. The F keys call click(), which does nothing while a button is
    // disabled.
    keys->on(Qt::Key_Escape, [this] { close(); });
    keys->on(Qt::Key_F2, [this] { btResgatar->click(); });
    keys->on(Qt::Key_F3, [this] { btPromocionais->click(); });
    keys->on(Qt::Key_F5, [this] { btImprimir->click(); });
    keys->install();
    Keys::enterMovesFocus(this);
    Scaling::apply(this);
}

bool RedemptionWindow::hasCurrentCustomer() const {
    // Compares the list's current CODCLIENTE with the code remembered at construction.
    return m_customers->value(QStringLiteral("CODCLIENTE")).toInt() == m_cod;
}

// If the list still stands on the customer, the current row is reloaded. Otherwise the first row
// with the remembered code is reloaded, and if no row has it, nothing happens.
void RedemptionWindow::rereadCustomer() {
    if (hasCurrentCustomer()) {
        m_customers->reloadCurrent();
        return;
    }
    for (int i = 0; i < m_customers->count(); ++i)
        if (m_customers->valueAt(i, QStringLiteral("CODCLIENTE")).toInt() == m_cod) {
            m_customers->reloadRow(i);
            return;
        }
}

// Returns false only when reading fails. When no settings row is found, the notes stay empty but
// the name is still shown and true is returned.
bool RedemptionWindow::openSettings() {
    ShopSettings settings;
    if (!ShopSettings::read(m_customers->database(), &settings))
        return false;
    if (settings.found)
        memoObs->setPlainText(settings.redemptionNotes);
    lblNome->setText(m_nome);
    return true;
}

// The grid cannot be edited and selects whole rows. Its model is parented to the grid, so it is
// freed with it.
QTableView *RedemptionWindow::grade(const char *name, DataSet *data,
                                    QList<DataSetModel::Column> columns) {
    auto *g = new QTableView(this);
    g->setObjectName(QLatin1String(name));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->horizontalHeader()->setStretchLastSection(true);
    auto *model = new DataSetModel(data, std::move(columns), g);
    model->attach(g);
    return g;
}

QWidget *RedemptionWindow::openChildWindow(const QString &kind,
                                           const std::function<QWidget *()> &create) {
    // m_host may be null, in which case openChildIn decides how the window opens on its own.
    return WindowHost::openChildIn(m_host, kind, create);
}
