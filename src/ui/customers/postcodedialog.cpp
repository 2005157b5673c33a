/*
 * Looks postal codes and streets up in a directory database reached through its own named
 * connection, which the constructor opens and the destructor closes and removes. Enter in the CEP
 * box runs an exact lookup and Enter in the street box a substring lookup. Both fill Resultado,
 * which GridCEP shows through a DataSetModel, and move the focus to the grid when rows came back.
 * Enter on the grid then emits the current row's street and formatted code and accepts, but only
 * when the dialog was opened for a customer being added or changed.
 */
#include "ui/customers/postcodedialog.h"

#include "db/dataset.h"
#include "domain/customers/cepdirectory.h"
#include "ui/kit/datasetmodel.h"
#include "ui/kit/functionkeys.h"
#include "ui/kit/keys.h"
#include "ui/kit/messageboxes.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

PostcodeDialog::PostcodeDialog(bool customerEditing, QWidget *parent)
    : QDialog(parent), m_customerEditing(customerEditing) {
    setObjectName(QStringLiteral("FormCEP"));
    setWindowTitle(QStringLiteral("CEP"));
    // Kept on top and maximised; the title bar keeps its close button, which rejects the dialog as
    // Esc does.
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowState(Qt::WindowMaximized);

    auto *lay = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    // Builds one titled group box holding a single line edit, stores the edit through the
    // reference and adds the box to the top row; the trimmed title is also the edit's accessible
    // name.
    auto group = [this, top](QLineEdit *&e, const char *name, const QString &title) {
        auto *g = new QGroupBox(title, this);
        auto *gl = new QHBoxLayout(g);
        e = new QLineEdit(g);
        e->setObjectName(QString::fromLatin1(name));
        e->setAccessibleName(title.trimmed());
        gl->addWidget(e);
        top->addWidget(g);
    };
    group(edCEP, "edCEP", QStringLiteral(" CEP "));
    group(edLogradouro, "edLogradouro", QStringLiteral(" Logradouro "));
    // Nine characters fit a code typed with its dash, e.g. 12345-678; the lookup compares the text
    // exactly as typed.
    edCEP->setMaxLength(9);
    edLogradouro->setMaxLength(72);
    Keys::forceUpper(edLogradouro);
    btNovaProcura = new QPushButton(QStringLiteral("F9-Nova Procura"), this);
    btNovaProcura->setObjectName(QStringLiteral("btNovaProcura"));
    btFechar = new QPushButton(QStringLiteral("ESC - &Fechar"), this);
    btFechar->setObjectName(QStringLiteral("btFechar"));
    // The buttons take no focus and are not auto-default, so Tab moves only between the boxes and
    // the grid, and Enter is left to the event filter; F9 and Esc reach the same actions through
    // FunctionKeys.
    for (QPushButton *b : {btNovaProcura, btFechar}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        top->addWidget(b);
    }
    lay->addLayout(top);

    QString error;
    const Db::Settings s = CepDirectory::settings();
    // The dataset is built on the named connection even when opening failed, so later calls on
    // Resultado always have an object to work on.
    m_connected = Db::open(CepDirectory::ConexaoCEPName, s, &error);
    Resultado = new DataSet(QSqlDatabase::database(CepDirectory::ConexaoCEPName, false),
                            QStringLiteral("Logradouros"), this);
    GridCEP = new QTableView(this);
    GridCEP->setObjectName(QStringLiteral("GridCEP"));
    GridCEP->setAccessibleName(QStringLiteral("Logradouros"));
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    m_model = new DataSetModel(
        Resultado,
        {{QStringLiteral("LOGRADOUROCOMPLETO"), QStringLiteral("Logradouro"), {}, left, 300},
         {QStringLiteral("BAIRRO"), QStringLiteral("Bairro"), {}, left, 160},
         {QStringLiteral("CEP"), QStringLiteral("CEP"), {}, Qt::AlignCenter, 80},
         {QStringLiteral("COMPLEMENTO"), QStringLiteral("Complemento"), {}, left, 200},
         {QStringLiteral("UF"), QStringLiteral("UF"), {}, left, 30},
         {QStringLiteral("LOCALIDADE"), QStringLiteral("Cidade"), {}, left, 160}},
        this);
    m_model->attach(GridCEP);
    GridCEP->verticalHeader()->hide();
    lay->addWidget(GridCEP, 1);

    setTabOrder(edCEP, edLogradouro);
    setTabOrder(edLogradouro, GridCEP);
    edCEP->installEventFilter(this);
    edLogradouro->installEventFilter(this);
    GridCEP->installEventFilter(this);
    connect(btNovaProcura, &QPushButton::clicked, this, &PostcodeDialog::btNovaProcuraClick);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::reject);
    auto *keys = new FunctionKeys(this);
    keys->on(Qt::Key_F9, [this] { btNovaProcuraClick(); });
    keys->on(Qt::Key_Escape, [this] { reject(); });
    keys->install();

    if (!m_connected)
        // The lookup is not opened; the customer being edited keeps what was typed.
        RotinasGerais::MensagemErro(RotinasGerais::MsgSemConexao, parent);
    edCEP->setFocus();
}

PostcodeDialog::~PostcodeDialog() {
    delete m_model;
    delete Resultado;
    {
        QSqlDatabase db = QSqlDatabase::database(CepDirectory::ConexaoCEPName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(CepDirectory::ConexaoCEPName);
}

bool PostcodeDialog::searchPostcode() {
    if (Resultado->open(CepDirectory::baseQuery() + QStringLiteral(" where l.CEP = ?"),
                        {edCEP->text()}) &&
        !Resultado->isEmpty()) {
        GridCEP->setFocus();
        return true;
    }
    // Reached both when the query failed and when it returned no rows; the focus goes back to the
    // box so the code can be corrected.
    RotinasGerais::MensagemInfo(QStringLiteral("Este CEP não está cadastrado !"), this);
    edCEP->setFocus();
    return false;
}

bool PostcodeDialog::searchStreet() {
    // Wildcards on both sides match the text anywhere in the full street name, e.g. FLORES becomes
    // %FLORES%.
    const QString pattern = QLatin1Char('%') + edLogradouro->text() + QLatin1Char('%');
    if (Resultado->open(CepDirectory::baseQuery() +
                            QStringLiteral(" where l.LogradouroCompleto like ?"),
                        {pattern}) &&
        !Resultado->isEmpty()) {
        GridCEP->setFocus();
        return true;
    }
    RotinasGerais::MensagemInfo(QStringLiteral("Este Logradouro não está cadastrado !"), this);
    edLogradouro->setFocus();
    return false;
}

bool PostcodeDialog::copySelected() {
    if (!m_customerEditing) {
        RotinasGerais::MensagemInfo(
            QStringLiteral("Você deve estar alterando ou incluindo um cliente\n"
                           "para poder atualizar o CEP!"),
            this);
        return false;
    }
    // With no rows there is nothing to copy, and no message is shown.
    if (Resultado->isEmpty())
        return false;
    // The code goes through formatPostcode before it reaches the listener; the street is sent as
    // stored.
    emit addressChosen(Resultado->text(QStringLiteral("LOGRADOUROCOMPLETO")),
                       CepDirectory::formatPostcode(Resultado->text(QStringLiteral("CEP"))));
    accept();
    return true;
}

void PostcodeDialog::btNovaProcuraClick() {
    edCEP->clear();
    edLogradouro->clear();
    edCEP->setFocus();
}

// Each handled key returns true so Enter never reaches the dialog's own Enter handling; other keys
// and other events pass on.
bool PostcodeDialog::eventFilter(QObject *obj, QEvent *ev) {
    if (ev->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(ev)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (obj == edCEP) {
        if (enter) {
            // An empty box sends the focus to the other box instead of searching, so the two boxes
            // can be stepped through with Enter; Down does the same in both boxes.
            if (edCEP->text().isEmpty())
                edLogradouro->setFocus();
            else
                searchPostcode();
            return true;
        }
        if (key == Qt::Key_Down) {
            edLogradouro->setFocus();
            return true;
        }
    } else if (obj == edLogradouro) {
        if (enter) {
            if (edLogradouro->text().isEmpty())
                edCEP->setFocus();
            else
                searchStreet();
            return true;
        }
        if (key == Qt::Key_Down) {
            edCEP->setFocus();
            return true;
        }
    } else if (obj == GridCEP && enter) {
        copySelected();
        return true;
    }
    return false;
}
