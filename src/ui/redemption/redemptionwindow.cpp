#include "ui/redemption/redemptionwindow.h"

#include "db/dataset.h"
#include "db/shopsettings.h"
#include "foundation/formats.h"
#include "ui/kit/functionkeys.h"
#include "ui/kit/keys.h"
#include "ui/kit/messageboxes.h"
#include "ui/kit/scaling.h"
#include "ui/reports/reportpreviewdialog.h"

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
void minimiza(QWidget *w) {
    if (!w)
        return;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
        sub->showMinimized();
    else
        w->showMinimized();
}

void maximizaAoFechar(QWidget *closing, QWidget *volta) {
    if (!volta)
        return;
    // Once the closing window's frame has left the main window, which otherwise
    // restores the frames left behind.
    QObject::connect(closing, &QObject::destroyed, volta,
                     [volta] { QTimer::singleShot(0, volta, [volta] { maximiza(volta); }); });
}

void maximiza(QWidget *w) {
    if (!w)
        return;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
        sub->showMaximized();
    else if (w->isVisible())
        w->showMaximized();
}

QString data(const QVariant &v) {
    return Formats::data(v.toDate());
}

QString hora(const QVariant &v) {
    return v.isNull() ? QString() : Formats::hora(v.toTime());
}

QString numero(const QVariant &v) {
    return v.isNull() ? QString() : Formats::plain(v.toDouble());
}
} // namespace Redemption

namespace {
QLabel *titulo(const QString &text, QWidget *parent) {
    auto *l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("font-weight: bold; color: navy;"));
    return l;
}
} // namespace

RedemptionWindow::RedemptionWindow(DataSet *clientes, QWidget *volta, const QString &caption,
                                   QWidget *parent)
    : QWidget(parent), m_clientes(clientes),
      m_cod(clientes->value(QStringLiteral("CODCLIENTE")).toInt()),
      m_nome(clientes->text(QStringLiteral("CLIENTE"))) {
    setWindowTitle(caption);
    Redemption::maximizaAoFechar(this, volta);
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

    m_right->addWidget(titulo(QStringLiteral("Histórico de resgate de brindes"), this));
    auto *buttons = new QHBoxLayout;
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
    mostraRelatorio = [this](Report::Layout l) { Report::preview(std::move(l), this); };
}

RedemptionWindow::~RedemptionWindow() = default;

void RedemptionWindow::finish() {
    btFechar = new QPushButton(QStringLiteral("Esc-Fechar"), this);
    btFechar->setObjectName(QStringLiteral("btFechar"));
    m_header->addWidget(btFechar);
    connect(btFechar, &QPushButton::clicked, this, &QWidget::close);
    // The history grid sits above its buttons.
    m_right->insertWidget(1, GradeResgates, 1);
    auto *keys = new FunctionKeys(this);
    keys->on(Qt::Key_Escape, [this] { close(); });
    keys->on(Qt::Key_F2, [this] { btResgatar->click(); });
    keys->on(Qt::Key_F3, [this] { btPromocionais->click(); });
    keys->on(Qt::Key_F5, [this] { btImprimir->click(); });
    keys->install();
    Keys::enterMovesFocus(this);
    Scaling::apply(this);
}

bool RedemptionWindow::clienteAtual() const {
    return m_clientes->value(QStringLiteral("CODCLIENTE")).toInt() == m_cod;
}

void RedemptionWindow::releCliente() {
    if (clienteAtual()) {
        m_clientes->reloadCurrent();
        return;
    }
    for (int i = 0; i < m_clientes->count(); ++i)
        if (m_clientes->valueAt(i, QStringLiteral("CODCLIENTE")).toInt() == m_cod) {
            m_clientes->reloadRow(i);
            return;
        }
}

bool RedemptionWindow::abreConfig() {
    ShopSettings settings;
    if (!ShopSettings::read(m_clientes->database(), &settings))
        return false;
    if (settings.found)
        memoObs->setPlainText(settings.obs);
    lblNome->setText(m_nome);
    return true;
}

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

QWidget *RedemptionWindow::abreJanela(const QString &kind,
                                      const std::function<QWidget *()> &create) {
    return WindowHost::openChildIn(m_host, kind, create);
}

// ---- IncResgateDialog ---------------------------------------------------------------

IncResgateDialog::IncResgateDialog(DataSet *gifts, const QString &descField, QWidget *parent)
    : QDialog(parent), m_gifts(gifts) {
    setWindowTitle(QStringLiteral("Resgatar Brindes!"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    auto *lay = new QVBoxLayout(this);
    m_grid = new QGridLayout;
    lay->addLayout(m_grid);
    dbBrinde = new QComboBox(this);
    dbBrinde->setObjectName(QStringLiteral("dbBrinde"));
    for (int i = 0; i < gifts->count(); ++i)
        dbBrinde->addItem(gifts->valueAt(i, descField).toString(),
                          gifts->valueAt(i, QStringLiteral("IDBRINDE")));
    dbBrinde->setCurrentIndex(-1);
    addRow(QStringLiteral("Brinde:"), dbBrinde, 0);
    dbQtde = new QLineEdit(this);
    dbQtde->setObjectName(QStringLiteral("dbQtde"));
    dbQtde->setValidator(new QIntValidator(-999999, 999999, dbQtde));
    addRow(QStringLiteral("Qtde:"), dbQtde, 2);
    // Choosing a gift makes it the current row of the window's gift grid.
    connect(dbBrinde, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            m_gifts->moveTo(i);
    });
}

void IncResgateDialog::addRow(const QString &label, QWidget *w, int row) {
    auto *l = new QLabel(label, this);
    l->setBuddy(w);
    w->setAccessibleName(label);
    m_grid->addWidget(l, row, 0);
    m_grid->addWidget(w, row, 1);
}

void IncResgateDialog::finish() {
    auto *buttons = new QHBoxLayout;
    btResgatar = new QPushButton(QStringLiteral("&Resgatar"), this);
    btResgatar->setObjectName(QStringLiteral("btResgatar"));
    btCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btCancelar->setObjectName(QStringLiteral("btCancelar"));
    btResgatar->setAutoDefault(false);
    btCancelar->setAutoDefault(false);
    buttons->addWidget(btResgatar);
    buttons->addWidget(btCancelar);
    static_cast<QVBoxLayout *>(layout())->addLayout(buttons);
    connect(btResgatar, &QPushButton::clicked, this, [this] { btResgatarClick(); });
    // Esc rejects the dialog as Cancelar does; the pending row is simply dropped.
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
    Keys::enterMovesFocus(this);
    Scaling::apply(this);
}

bool IncResgateDialog::giftChosen() const {
    return dbBrinde->currentIndex() >= 0;
}

qint64 IncResgateDialog::qtde() const {
    return dbQtde->text().trimmed().toLongLong();
}

// ---- PromoWindow --------------------------------------------------------------------

PromoWindow::PromoWindow(QSqlDatabase db, const QString &caption, const QString &sql,
                         QList<DataSetModel::Column> columns, QWidget *volta, QWidget *parent)
    : QWidget(parent) {
    setWindowTitle(caption);
    Redemption::maximizaAoFechar(this, volta);
    m_brindes = new DataSet(db, QStringLiteral("Brindes"), this);
    auto *lay = new QVBoxLayout(this);
    auto *header = new QHBoxLayout;
    header->addWidget(titulo(QStringLiteral("Brindes promocionais"), this), 1);
    btFechar = new QPushButton(QStringLiteral("Esc-Fechar"), this);
    btFechar->setObjectName(QStringLiteral("btFechar"));
    header->addWidget(btFechar);
    lay->addLayout(header);
    Grade = new QTableView(this);
    Grade->setObjectName(QStringLiteral("Grade"));
    Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grade->horizontalHeader()->setStretchLastSection(true);
    Grade->setStyleSheet(QStringLiteral("QTableView { background: #ffffe1; }"));
    auto *model = new DataSetModel(m_brindes, std::move(columns), Grade);
    model->attach(Grade);
    lay->addWidget(Grade, 1);
    memoObs = new QPlainTextEdit(this);
    memoObs->setObjectName(QStringLiteral("memoObs"));
    memoObs->setReadOnly(true);
    memoObs->setAccessibleName(QStringLiteral("Observações"));
    memoObs->setStyleSheet(QStringLiteral("background: black; color: white;"));
    memoObs->setMaximumHeight(120);
    lay->addWidget(memoObs);
    connect(m_brindes, &DataSet::currentChanged, this,
            [this] { memoObs->setPlainText(m_brindes->text(QStringLiteral("OBS"))); });
    connect(btFechar, &QPushButton::clicked, this, &QWidget::close);
    auto *keys = new FunctionKeys(this);
    keys->on(Qt::Key_Escape, [this] { close(); });
    keys->install();
    if (!m_brindes->open(sql))
        RotinasGerais::ErroBox(RotinasGerais::MsgSemConexao, this);
    Scaling::apply(this);
}

PromoWindow::~PromoWindow() = default;
