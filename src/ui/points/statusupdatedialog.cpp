/*
 * Updates each customer's active or inactive status from the window's progress bar and start
 * button. The constructor reads the shop settings for the inactivity months and loads the customer
 * list once. btIniciarClick turns the day from today and those months into a cutoff date with
 * PointsMaintenance::inactivityLimit. It then has PointsMaintenance::updateStatus walk the loaded
 * customers and report progress through a callback. If either read fails, the constructor shows
 * the no-connection message, leaves the months at 0 and still opens the window.
 */
#include "ui/points/statusupdatedialog.h"

#include "domain/settings/shopsettings.h"
#include "ui/kit/busycursor.h"
#include "ui/kit/forms.h"
#include "ui/kit/messageboxes.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

StatusUpdateDialog::StatusUpdateDialog(QSqlDatabase db, QWidget *parent)
    : QDialog(parent), m_db(db) {
    setObjectName(QStringLiteral("FormAtualiza"));
    setWindowTitle(QStringLiteral("Atualização do Status dos Clientes [Ativo/Inativo]"));
    // The title bar keeps only the title, with no close or system-menu buttons, so the title bar
    // offers no way to close the window and Fechar does.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *lay = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Atualização do Status dos Clientes"), this);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    title->setFont(f);
    lay->addWidget(title);
    lay->addWidget(new QLabel(
        QStringLiteral("Esta opção atualizará automaticamente o status de cada cliente (Ativo ou "
                       "Inativo),\nde acordo com a data da última compra e a quantidade de meses "
                       "que corresponde a um cliente inativo!"),
        this));
    BarraProgresso = new QProgressBar(this);
    BarraProgresso->setObjectName(QStringLiteral("BarraProgresso"));
    BarraProgresso->setAccessibleName(QStringLiteral("Progresso da atualização"));
    BarraProgresso->setValue(0);
    lay->addWidget(BarraProgresso);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btIniciar =
        Forms::button(buttons, QStringLiteral("&Iniciar"), QStringLiteral("btIniciar"), this);
    btFechar = Forms::button(buttons, QStringLiteral("Fechar"), QStringLiteral("btFechar"), this);
    lay->addLayout(buttons);
    connect(btIniciar, &QPushButton::clicked, this, &StatusUpdateDialog::btIniciarClick);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::reject);

    QString error;
    ShopSettings settings;
    // Either failure gives the same no-connection message; the error text from load is not shown.
    if (!ShopSettings::read(m_db, &settings) || !m_customers.load(m_db, &error)) {
        RotinasGerais::ErroBox(RotinasGerais::MsgSemConexao, this);
        return;
    }
    m_months = settings.inactiveMonths;
}

void StatusUpdateDialog::btIniciarClick() {
    BusyCursor busy;
    // The range is the loaded customer count, so the callback's visited count fills the bar. For
    // example, with 250 customers, visited = 125 shows half.
    BarraProgresso->setRange(0, int(m_customers.codes.size()));
    BarraProgresso->setValue(0);
    const QDate limit = PointsMaintenance::inactivityLimit(today(), m_months);
    QString error;
    const bool ok = PointsMaintenance::updateStatus(
        m_db, m_customers, limit,
        [this](int visited) {
            BarraProgresso->setValue(visited);
            // Events are processed so the bar repaints during the long run. User input is left
            // queued, so a click on Iniciar cannot start a second update inside the first.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        },
        &error);
    // The normal cursor comes back before any message box, so neither box appears under a busy
    // cursor.
    busy.release();
    if (!ok) {
        RotinasGerais::ErroGeral(error, this);
        return;
    }
    RotinasGerais::MensagemInfo(QStringLiteral("Fim da atualização!"), this);
}
