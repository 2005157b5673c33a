/*
 * Edits the configuration row held by ConfigRow and the CNPJ of each shop branch. The Field tables
 * drive one helper that builds every plain or numeric box, names it "db" plus its column, and
 * keeps it in m_fields by column. Loading fills the boxes and records their shown text in m_shown.
 * BitBtn1Click validates the boxes, writes only what differs from that text (everything for a new
 * row), posts the row, and then saves the branch CNPJs that changed. A failed open leaves m_loaded
 * false, and saving then does nothing.
 */
#include "ui/points/systemsettingsdialog.h"

#include "db/connection.h"
#include "db/database.h"
#include "domain/points/configrow.h"
#include "domain/receipts/shopcnpj.h"
#include "foundation/formats.h"
#include "ui/kit/forms.h"
#include "ui/kit/keys.h"
#include "ui/kit/messageboxes.h"
#include "ui/kit/numberedit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Kind chooses the editor and the input rule in add: Money gets a NumberEdit, Upper and Lower
// force the letter case, Whole accepts integers from -99999 to 99999, and Text is a plain box.
enum Kind { Text, Upper, Lower, Money, Whole };
struct Field {
    const char *caption;
    // The column is also the key into m_fields and m_shown, and the name passed to ConfigRow when
    // reading and writing.
    const char *column;
    Kind kind;
    // What a screen reader says where the caption alone means nothing.
    const char *spoken = nullptr;
};
const Field empresa[] = {
    {"Razão Social:", "EMPRESA", Text},  {"Endereço:", "ENDERECO", Text},
    {"Bairro:", "BAIRRO", Text},         {"Cidade:", "CIDADEEMPRESA", Text},
    {"UF:", "UFEMPRESA", Upper},         {"Telefones:", "TELEMPRESA", Text},
    {"Outros:", "OUTROSEMPRESA", Lower}, {"CNPJ:", "CNPJ", Text},
};
const Field padroes[] = {
    {"DDD para celular:", "DDD", Text},
    {"Cidade padrão:", "CIDADE", Upper},
    {"UF padrão:", "UF", Upper},
    {"Quantos Reais(R$) representam um ponto\ndo programa fidelidade?", "PONTOS", Money},
    {"Quantos meses representam um cliente inativo?", "MESESINATIVOS", Whole},
    {"Atendente das notas fiscais importadas:", "ATENDENTENFE", Text},
};
// Two boxes here are captioned only "a", so each carries a spoken name that a screen reader can
// use on its own.
const Field faixas[] = {
    {"Poucos lucrativos: Menor que", "TM1", Money}, {"Lucrativos: De", "TM2", Money},
    {"a", "TM3", Money, "Lucrativos: até"},         {"Mais Lucrativos: De", "TM4", Money},
    {"a", "TM5", Money, "Mais Lucrativos: até"},    {"Excepcionais: Maior que", "TM6", Money},
};
} // namespace

SystemSettingsDialog::SystemSettingsDialog(QSqlDatabase db, QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormConfig"));
    setWindowTitle(QStringLiteral("Configurações do sistema"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    m_row = std::make_unique<ConfigRow>(db);
    m_db = db;

    auto *lay = new QGridLayout(this);
    auto add = [&](QFormLayout *form, const Field &f) {
        const QString column = QString::fromLatin1(f.column);
        QLineEdit *e = nullptr;
        if (f.kind == Money) {
            auto *n = new NumberEdit(this);
            n->setInput(-1, false);
            e = n;
        } else {
            e = new QLineEdit(this);
        }
        e->setObjectName(QStringLiteral("db") + column);
        // Line breaks become spaces, so a two-line caption such as the one for PONTOS is read as
        // one sentence.
        e->setAccessibleName(QString::fromUtf8(f.spoken ? f.spoken : f.caption)
                                 .replace(QLatin1Char('\n'), QLatin1Char(' ')));
        // The Config column's width caps the text length; a width of 0 or less leaves the box
        // unlimited.
        const int width = Db::columnWidth(db, QStringLiteral("Config"), column);
        if (width > 0)
            e->setMaxLength(width);
        if (f.kind == Upper)
            Keys::forceUpper(e);
        else if (f.kind == Lower)
            Keys::forceLower(e);
        else if (f.kind == Whole)
            e->setValidator(new QIntValidator(-99999, 99999, e));
        if (f.kind == Money || f.kind == Whole)
            e->setAlignment(Qt::AlignRight);
        auto *l = new QLabel(QString::fromUtf8(f.caption), this);
        l->setBuddy(e);
        form->addRow(l, e);
        m_fields.insert(column, e);
    };

    auto *gEmpresa = new QGroupBox(QStringLiteral(" Dados da Empresa Licenciada "), this);
    auto *fEmpresa = new QFormLayout(gEmpresa);
    for (const Field &f : empresa)
        add(fEmpresa, f);
    lay->addWidget(gEmpresa, 0, 0);

    auto *gSenhas = new QGroupBox(QStringLiteral(" Senhas "), this);
    auto *fSenhas = new QFormLayout(gSenhas);
    chkPedirSenha = new QCheckBox(QStringLiteral("Pedir senha para cadastrar compras?"), this);
    chkPedirSenha->setObjectName(QStringLiteral("chkPedirSenha"));
    fSenhas->addRow(chkPedirSenha);
    edSenha = new QLineEdit(this);
    edSenha->setObjectName(QStringLiteral("edSenha"));
    // The password box takes at most 4 characters and shows them as asterisks.
    edSenha->setMaxLength(4);
    edSenha->setAccessibleName(QStringLiteral("Senha:"));
    Keys::forceUpper(edSenha);
    Keys::maskWith(edSenha, '*');
    auto *lSenha = new QLabel(QStringLiteral("Senha:"), this);
    lSenha->setBuddy(edSenha);
    fSenhas->addRow(lSenha, edSenha);
    lay->addWidget(gSenhas, 1, 0);

    auto *gPadrao = new QGroupBox(QStringLiteral(" Padronizações "), this);
    auto *fPadrao = new QFormLayout(gPadrao);
    for (const Field &f : padroes)
        add(fPadrao, f);
    // The validity of points earned from now on; 0 or empty: they never expire.
    edValidade = new NumberEdit(this);
    edValidade->setObjectName(QStringLiteral("edValidade"));
    edValidade->setInput(0, false);
    edValidade->setPattern(QStringLiteral("0"));
    edValidade->setAlignment(Qt::AlignRight);
    // Three digits allow up to 999 here, but saving accepts only 0 to 120.
    edValidade->setMaxLength(3);
    auto *lValidade =
        new QLabel(QStringLiteral("Validade dos pontos (meses, 0 = não vencem)"), this);
    lValidade->setBuddy(edValidade);
    fPadrao->addRow(lValidade, edValidade);
    lay->addWidget(gPadrao, 0, 1);

    auto *gObs = new QGroupBox(QStringLiteral(" Observações para resgate de brindes "), this);
    auto *lObs = new QVBoxLayout(gObs);
    dbObs = new QPlainTextEdit(this);
    dbObs->setObjectName(QStringLiteral("dbOBS"));
    dbObs->setAccessibleName(QStringLiteral("Observações para resgate de brindes"));
    dbObs->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    dbObs->setTabChangesFocus(true);
    lObs->addWidget(dbObs);
    lay->addWidget(gObs, 1, 1);

    auto *gTm = new QGroupBox(QStringLiteral(" Faixas de Ticket Médio (TM) "), this);
    auto *fTm = new QFormLayout(gTm);
    for (const Field &f : faixas)
        add(fTm, f);
    lay->addWidget(gTm, 2, 0, 1, 2);

    // Receipts of a branch count for the shop when its CNPJ is here.
    QList<ShopCnpj::Branch> branches;
    // The branch group appears only when the branch list can be read and is not empty. A failed
    // read shows no error and no group, so no branch CNPJ is saved.
    if (ShopCnpj::branches(db, &branches, nullptr) && !branches.isEmpty()) {
        auto *gLojas = new QGroupBox(QStringLiteral(" CNPJ das lojas (notas fiscais) "), this);
        auto *fLojas = new QFormLayout(gLojas);
        for (const ShopCnpj::Branch &b : std::as_const(branches)) {
            auto *e = new QLineEdit(b.cnpj, this);
            e->setObjectName(QStringLiteral("edCNPJLoja") + b.code);
            e->setMaxLength(18);
            const QString caption = QStringLiteral("%1 - %2:").arg(b.code, b.name);
            // chopped(1) drops the caption's trailing colon: code "2" and name "Centro" give the
            // caption "2 - Centro:" and the spoken name "CNPJ da loja 2 - Centro".
            e->setAccessibleName(QStringLiteral("CNPJ da loja ") + caption.chopped(1));
            auto *l = new QLabel(caption, this);
            l->setBuddy(e);
            fLojas->addRow(l, e);
            m_branchCnpj.insert(b.code, e);
            // The loaded CNPJ is kept so that saving writes only the branches whose box text
            // changed.
            m_shownBranch.insert(b.code, b.cnpj);
        }
        lay->addWidget(gLojas, 3, 0, 1, 2);
    }

    auto *buttons = new QHBoxLayout;
    BitBtn1 = Forms::button(buttons, QStringLiteral("Gravar"), QStringLiteral("BitBtn1"), this);
    BitBtn2 = Forms::button(buttons, QStringLiteral("Fechar"), QStringLiteral("BitBtn2"), this);
    lay->addLayout(buttons, 4, 0, 1, 2);
    connect(BitBtn1, &QPushButton::clicked, this, &SystemSettingsDialog::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    Keys::enterMovesFocus(this);

    QString error;
    // If the open fails, the window still shows with empty boxes, and m_loaded false makes Gravar
    // return at once.
    m_loaded = m_row->open(&error);
    if (!m_loaded) {
        RotinasGerais::ErroBox(RotinasGerais::MsgSemConexao, this);
        return;
    }
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        const QVariant v = m_row->value(it.key());
        // A NumberEdit takes the stored value and formats it itself; any other box gets the plain
        // text, with null shown as empty.
        if (auto *n = qobject_cast<NumberEdit *>(it.value()))
            n->setStoredValue(v);
        else
            it.value()->setText(v.isNull() ? QString() : v.toString());
        // The text is recorded after filling, so saving compares against what the window
        // displayed, not the raw column value.
        m_shown.insert(it.key(), it.value()->text());
    }
    // Only "T" ticks the box; any other value, null included, leaves it clear.
    chkPedirSenha->setChecked(m_row->value(QStringLiteral("PEDIRSENHA")).toString() ==
                              QStringLiteral("T"));
    dbObs->setPlainText(m_row->value(QStringLiteral("OBS")).toString());
    edValidade->setStoredValue(m_row->value(QStringLiteral("VALIDADE")));
    // The size is fixed after filling, from the layout as it was built, including the optional
    // branch group.
    setFixedSize(sizeHint());
}

SystemSettingsDialog::~SystemSettingsDialog() = default;

void SystemSettingsDialog::BitBtn1Click() {
    if (!m_loaded)
        return;
    // Every number is read first; a text that is no number stops the save with the
    // cursor in its box.
    QHash<QString, QVariant> numbers;
    // numbers ends up with each numeric box's parsed value under its column; operator[] creates
    // the entry that check writes into.
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it)
        if (auto *n = qobject_cast<NumberEdit *>(it.value()))
            if (!n->check(&numbers[it.key()]))
                return;
    QVariant validade;
    if (!edValidade->check(&validade))
        return;
    const QVariant pontos = numbers.value(QStringLiteral("PONTOS"));
    QString problem;
    // bad starts at the PONTOS box, and each later check sets bad together with problem. Each
    // check runs only while problem is still empty, so the focus lands on the box of the first
    // check that failed.
    QLineEdit *bad = inputFor(QStringLiteral("PONTOS"));
    // An empty box reads as null and is refused, as are zero and negative values: 0 fails and 0.01
    // passes.
    if (pontos.isNull() || pontos.toDouble() <= 0)
        problem = QStringLiteral("O valor em reais (R$) de um ponto deve ser maior que zero!");
    if (problem.isEmpty()) {
        problem = ConfigRules::checkMonths(inputFor(QStringLiteral("MESESINATIVOS"))->text());
        bad = inputFor(QStringLiteral("MESESINATIVOS"));
    }
    // An empty validity is allowed. Otherwise 120 passes and 121 or -1 fails.
    if (problem.isEmpty() && !validade.isNull() &&
        (validade.toDouble() < 0 || validade.toDouble() > 120)) {
        problem = QStringLiteral("A validade dos pontos deve estar entre 0 e 120 meses!");
        bad = edValidade;
    }
    if (problem.isEmpty()) {
        problem = ShopCnpj::check(inputFor(QStringLiteral("CNPJ"))->text());
        bad = inputFor(QStringLiteral("CNPJ"));
    }
    // The loop stops at the first branch CNPJ that fails, so bad stays on that box.
    for (auto it = m_branchCnpj.cbegin(); problem.isEmpty() && it != m_branchCnpj.cend(); ++it) {
        problem = ShopCnpj::check(it.value()->text());
        bad = it.value();
    }
    if (!problem.isEmpty()) {
        RotinasGerais::MensagemInfo(problem, this);
        bad->setFocus();
        return;
    }
    // Only what the user changed is written (all of it into a new row): a value the
    // window shows rounded keeps every decimal it had.
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        QLineEdit *e = it.value();
        auto *n = qobject_cast<NumberEdit *>(e);
        // For example, a column holding 1.255 that the window shows as 1.26 is skipped when
        // untouched, so 1.255 stays in the row.
        const bool changed = e->text() != m_shown.value(it.key());
        if (!changed && !m_row->isNew())
            continue;
        const QString t = e->text();
        QVariant v;
        if (n)
            v = numbers.value(it.key());
        else if (it.key() == QStringLiteral("MESESINATIVOS"))
            v = t.trimmed().isEmpty() ? QVariant() : QVariant(t.trimmed().toInt());
        else if (!t.isEmpty())
            v = t;
        m_row->setValue(it.key(), v);
    }
    if (edValidade->isChanged() || m_row->isNew())
        m_row->setValue(QStringLiteral("VALIDADE"),
                        validade.isNull() ? QVariant() : QVariant(qRound(validade.toDouble())));
    // Saving without touching the box keeps whatever the column held.
    const QString pedir = m_row->value(QStringLiteral("PEDIRSENHA")).toString();
    const bool wasTicked = pedir == QStringLiteral("T");
    if (chkPedirSenha->isChecked() != wasTicked || m_row->isNew())
        m_row->setValue(QStringLiteral("PEDIRSENHA"),
                        chkPedirSenha->isChecked() ? QStringLiteral("T") : QStringLiteral("F"));
    // The notes are written on every save; an empty memo stores null.
    m_row->setValue(QStringLiteral("OBS"),
                    dbObs->toPlainText().isEmpty() ? QVariant() : QVariant(dbObs->toPlainText()));
    // The typed password goes to ConfigRules::passwordToStore together with the stored SENHAPAGTO,
    // and whatever it returns is written on every save.
    const QVariant senha =
        ConfigRules::passwordToStore(edSenha->text(), m_row->value(QStringLiteral("SENHAPAGTO")));
    m_row->setValue(QStringLiteral("SENHAPAGTO"), senha);
    QString error;
    // If the post fails, the error is shown and the window stays open with nothing marked saved.
    if (!m_row->post(&error)) {
        RotinasGerais::ErroGeral(error, this);
        return;
    }
    // Branch CNPJs are written only after the row is posted. A failed branch stops at that branch,
    // leaving the row and the earlier changed branches already saved.
    for (auto it = m_branchCnpj.cbegin(); it != m_branchCnpj.cend(); ++it)
        if (it.value()->text() != m_shownBranch.value(it.key()) &&
            !ShopCnpj::setBranch(m_db, it.key(), {}, it.value()->text(), &error)) {
            RotinasGerais::ErroGeral(error, this);
            return;
        }
    // The dialog is accepted only when the row and every changed branch have been written.
    accept();
}
