/*
 * Sets up a workstation on its first run in one of three ways: create a new programme, join a shop
 * server's database, or restore a backup. Each radio button's id in the QButtonGroup is its
 * position, and that id is also the index of its page in the stacked widget, so pages must be
 * added in the same order as the options. Continuar dispatches on the checked button to
 * createProgramme, joinServer or restoreBackup. Each shows its own messages and returns true only
 * on success, which accepts the dialog; withNotes appends InstallationSetup's notes and warnings
 * to the success text.
 */
#include "ui/shell/firstrundialog.h"

#include "db/database.h"
#include "domain/setup/backupschedule.h"
#include "domain/setup/demosample.h"
#include "domain/setup/installationsetup.h"
#include "foundation/installation.h"
#include "ui/kit/busycursor.h"
#include "ui/kit/forms.h"
#include "ui/kit/messageboxes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QIntValidator>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace RotinasGerais;

namespace {
// The new page's index equals the number of pages added before it, matching the button ids.
QWidget *page(QStackedWidget *pages, QFormLayout **form) {
    auto *w = new QWidget(pages);
    *form = new QFormLayout(w);
    pages->addWidget(w);
    return w;
}

// The installation's notes and warnings, after what was done.
QString withNotes(const QString &text, const InstallationSetup::Result &r) {
    // Notes come first, then warnings: notes {"a"} and warnings {"b"} give text + "\n\na\nb"; with
    // both empty the text is unchanged.
    const QStringList more = r.notes + r.warnings;
    return more.isEmpty() ? text : text + QStringLiteral("\n\n") + more.join(u'\n');
}
} // namespace

FirstRunDialog::FirstRunDialog(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormPrimeiraExecucao"));
    setWindowTitle(QStringLiteral("Primeira execução"));
    auto *top = new QVBoxLayout(this);
    top->addWidget(
        new QLabel(QStringLiteral("O Lumivar ainda não foi instalado neste computador (pasta %1).\n"
                                  "Escolha como começar:")
                       .arg(QDir::toNativeSeparators(Installation::folder())),
                   this));
    auto *choices = new QGroupBox(this);
    auto *choiceRows = new QVBoxLayout(choices);
    auto *group = new QButtonGroup(this);
    const struct {
        QRadioButton **button;
        const char *caption, *name;
    } options[] = {
        {&rbNovo, "Criar um programa &novo neste computador", "rbNovo"},
        {&rbServidor, "Usar o banco de dados do &servidor da loja", "rbServidor"},
        {&rbRestaurar, "&Restaurar uma cópia de segurança", "rbRestaurar"},
    };
    for (const auto &o : options) {
        *o.button = new QRadioButton(QString::fromUtf8(o.caption), choices);
        (*o.button)->setObjectName(QString::fromLatin1(o.name));
        // The id is the count before adding, so the ids are 0, 1 and 2 in option order.
        group->addButton(*o.button, int(group->buttons().size()));
        choiceRows->addWidget(*o.button);
    }
    top->addWidget(choices);

    m_pages = new QStackedWidget(this);
    QFormLayout *form = nullptr;
    QWidget *p = page(m_pages, &form);
    cbExemplo = new QCheckBox(QStringLiteral("Incluir dados de &exemplo"), p);
    cbExemplo->setObjectName(QStringLiteral("cbExemplo"));
    form->addRow(cbExemplo);
    form->addRow(new QLabel(QStringLiteral("Os dados de exemplo são clientes e compras "
                                           "inventados, para experimentar o programa."),
                            p));
    cbBackupDiario = new QCheckBox(QStringLiteral("Cópia de segurança &diária"), p);
    cbBackupDiario->setObjectName(QStringLiteral("cbBackupDiario"));
    form->addRow(cbBackupDiario);
    form->addRow(new QLabel(QStringLiteral("Uma cópia do banco de dados todo dia às 19h30, na "
                                           "pasta Backup da instalação."),
                            p));

    p = page(m_pages, &form);
    edServidor = Forms::row(form, new QLineEdit(p), QStringLiteral("Servidor:"),
                            QStringLiteral("edServidor"));
    // Pre-filled with 3050, Firebird's usual port; the validator accepts only 1 to 65535.
    edPorta = Forms::row(form, new QLineEdit(QStringLiteral("3050"), p), QStringLiteral("Porta:"),
                         QStringLiteral("edPorta"));
    edPorta->setValidator(new QIntValidator(1, 65535, edPorta));
    edBanco = Forms::row(form, new QLineEdit(p), QStringLiteral("Banco de dados no servidor:"),
                         QStringLiteral("edBanco"));
    edUsuario = Forms::row(form, new QLineEdit(p), QStringLiteral("Usuário do Firebird:"),
                           QStringLiteral("edUsuario"));
    edSenha = Forms::row(form, new QLineEdit(p), QStringLiteral("Senha do Firebird:"),
                         QStringLiteral("edSenha"));
    edSenha->setEchoMode(QLineEdit::Password);
    edCodigoLoja = Forms::row(form, new QLineEdit(p), QStringLiteral("Código da loja:"),
                              QStringLiteral("edCodigoLoja"));
    edNomeLoja = Forms::row(form, new QLineEdit(p), QStringLiteral("Nome da loja:"),
                            QStringLiteral("edNomeLoja"));
    form->addRow(new QLabel(
        QStringLiteral("Código e nome da loja são opcionais: deixe-os vazios se há uma loja só."),
        p));

    p = page(m_pages, &form);
    edArquivo = Forms::row(form, new QLineEdit(p), QStringLiteral("Cópia de segurança (.fbk):"),
                           QStringLiteral("edArquivo"));
    auto *browse = new QHBoxLayout;
    btProcurar =
        Forms::button(browse, QStringLiteral("&Procurar..."), QStringLiteral("btProcurar"), p);
    browse->addStretch();
    form->addRow(browse);
    top->addWidget(m_pages);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btContinuar = Forms::button(buttons, QStringLiteral("&Continuar"),
                                QStringLiteral("btContinuar"), this, true);
    btSair = Forms::button(buttons, QStringLiteral("Sai&r"), QStringLiteral("btSair"), this, true);
    top->addLayout(buttons);

    // idToggled also fires for the button switched off; only the one switched on changes the page.
    connect(group, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            m_pages->setCurrentIndex(id);
    });
    // Must come after the connection above, so that page 0 is shown through it.
    rbNovo->setChecked(true);
    rbNovo->setFocus();
    connect(btContinuar, &QPushButton::clicked, this, &FirstRunDialog::btContinuarClick);
    connect(btProcurar, &QPushButton::clicked, this, &FirstRunDialog::btProcurarClick);
    connect(btSair, &QPushButton::clicked, this, &QDialog::reject);
}

void FirstRunDialog::btProcurarClick() {
    const QString file = QFileDialog::getOpenFileName(
        this, QStringLiteral("Cópia de segurança"), QDir::homePath(),
        QStringLiteral("Cópias de segurança (*.fbk);;Todos os arquivos (*)"));
    if (!file.isEmpty())
        edArquivo->setText(QDir::toNativeSeparators(file));
}

void FirstRunDialog::btContinuarClick() {
    // The order of the tests decides the action: rbNovo, then rbServidor, and anything else
    // restores.
    const bool done = rbNovo->isChecked()       ? createProgramme()
                      : rbServidor->isChecked() ? joinServer()
                                                : restoreBackup();
    if (done)
        accept();
}

// The extra results collect in sample, each starting with a newline, and are placed after the
// folder in the message. Sample data and the backup schedule are tried only when the installation
// succeeded, and their failures are reported without failing it.
bool FirstRunDialog::createProgramme() {
    InstallationSetup::NewProgramme p;
    BusyCursor busy;
    const InstallationSetup::Result r = InstallationSetup::create(p);
    QString sample;
    if (r.ok() && cbExemplo->isChecked()) {
        DemoSample::Written written;
        QString error;
        // A failure to connect and a failure to fill both give the "not included" text with error.
        sample = Db::withConnection(
                     p.where.database, &error,
                     [&](QSqlDatabase db) { return DemoSample::fill(db, &written, &error); })
                     ? QStringLiteral("\nDados de exemplo incluídos: %1 clientes, %2 compras.")
                           .arg(written.customers)
                           .arg(written.purchases)
                     : QStringLiteral("\nOs dados de exemplo não foram incluídos: ") + error;
    }
    if (r.ok() && cbBackupDiario->isChecked()) {
        QString error;
        sample += BackupSchedule::set(true, &error)
                      ? QStringLiteral("\nCópia de segurança diária ligada.")
                      : QStringLiteral("\nA cópia de segurança diária não foi ligada: ") + error;
    }
    // The busy cursor ends before any message box appears.
    busy.release();
    if (!r.ok()) {
        MensagemErro(r.error, this);
        return false;
    }
    // This is the only place the initial password is shown.
    MensagemInfo(withNotes(QStringLiteral("Programa criado em %1.%2\n\n"
                                          "Primeiro usuário: %3 (código %4)\n"
                                          "Senha inicial: %5\n\n"
                                          "Anote a senha inicial: ela não será mostrada de novo.")
                               .arg(QDir::toNativeSeparators(Installation::folder()), sample,
                                    p.firstUserName, p.firstUserCode, p.initialPassword),
                           r),
                 this);
    return true;
}

// The database name and user are trimmed, the password is taken as typed, and the shop code and
// name may be empty.
bool FirstRunDialog::joinServer() {
    InstallationSetup::Location where;
    where.database.host = InstallationSetup::hostWithPort(edServidor->text(), edPorta->text());
    where.database.database = edBanco->text().trimmed();
    where.database.user = edUsuario->text().trimmed();
    where.database.password = edSenha->text();
    const InstallationSetup::Shop shop{
        edCodigoLoja->text().trimmed(), edNomeLoja->text().trimmed(), {}};
    qint64 customers = 0;
    // join also reports how many customers the server database holds, shown in the message.
    const InstallationSetup::Result r =
        BusyCursor::during([&] { return InstallationSetup::join(where, shop, &customers); });
    if (!r.ok()) {
        MensagemErro(r.error, this);
        return false;
    }
    MensagemInfo(withNotes(QStringLiteral("Estação configurada para o banco de dados %1 (%2 "
                                          "clientes).")
                               .arg(where.database.connectionString())
                               .arg(customers),
                           r),
                 this);
    return true;
}

bool FirstRunDialog::restoreBackup() {
    const QString file = QDir::fromNativeSeparators(edArquivo->text().trimmed());
    // A path that is empty after trimming is refused before anything runs.
    if (file.isEmpty()) {
        MensagemErro(QStringLiteral("Escolha o arquivo da cópia de segurança."), this);
        return false;
    }
    Backup::Counts counts;
    const InstallationSetup::Result r =
        BusyCursor::during([&] { return InstallationSetup::restore(file, &counts); });
    if (!r.ok()) {
        MensagemErro(r.error, this);
        return false;
    }
    MensagemInfo(withNotes(QStringLiteral("Cópia restaurada em %1: %2 clientes, %3 compras.\n"
                                          "Entre com um usuário e a senha da cópia.")
                               .arg(QDir::toNativeSeparators(Installation::folder()))
                               .arg(counts.value(QStringLiteral("CLIENTES")))
                               .arg(counts.value(QStringLiteral("VENDAS"))),
                           r),
                 this);
    return true;
}
