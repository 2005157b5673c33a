/*
 * Builds the print-settings dialog and moves its values between the widgets and one configuration
 * row held by ConfigRow. The constructor opens the row and fills the widgets from its FILIPETA,
 * TIPOIMPRESSORA, MSGPUB and LINHASAPOS columns. Gravar writes the widgets back and posts the row.
 * ConfigRules turns the stored values into combo indexes and back again. If the row fails to open,
 * m_loaded stays false, the widgets keep their defaults and Gravar does nothing.
 */
#include "ui/points/printsettingsdialog.h"

#include "domain/points/configrow.h"
#include "ui/kit/keys.h"
#include "ui/kit/messageboxes.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PrintSettingsDialog::PrintSettingsDialog(QSqlDatabase db, QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormConfigImp"));
    setWindowTitle(QStringLiteral("Configurações de impressão"));
    // A tool window with only a title bar, with no close, minimise or maximise buttons.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    m_row = std::make_unique<ConfigRow>(db);

    auto *lay = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral(" Filipetas "), this);
    auto *form = new QFormLayout(group);
    auto label = [this, form](const QString &caption, QWidget *w) {
        w->setAccessibleName(caption);
        auto *l = new QLabel(caption, this);
        l->setBuddy(w);
        form->addRow(l, w);
    };
    ComboImp = new QComboBox(this);
    ComboImp->setObjectName(QStringLiteral("ComboImp"));
    // The item order matters, because ConfigRules maps these indexes to and from the stored
    // values, and the same holds for ComboTipo.
    ComboImp->addItems({QStringLiteral("Sim"), QStringLiteral("Não")});
    label(QStringLiteral("Imprime filipeta?"), ComboImp);
    dbMsgPub = new QLineEdit(this);
    dbMsgPub->setObjectName(QStringLiteral("dbMsgPub"));
    dbMsgPub->setMaxLength(60);
    Keys::forceUpper(dbMsgPub);
    label(QStringLiteral("Mensagem publicitária:"), dbMsgPub);
    ComboTipo = new QComboBox(this);
    ComboTipo->setObjectName(QStringLiteral("ComboTipo"));
    ComboTipo->addItems({QStringLiteral("Jato de tinta/Laser"), QStringLiteral("Matricial")});
    label(QStringLiteral("Tipo de impressora:"), ComboTipo);
    dbLinhasApos = new QLineEdit(this);
    dbLinhasApos->setObjectName(QStringLiteral("dbLinhasApos"));
    // Accepts whole numbers from 0 to 99. The box may also be left empty, and an empty box is
    // stored as null.
    dbLinhasApos->setValidator(new QIntValidator(0, 99, dbLinhasApos));
    label(QStringLiteral("Nº de linhas após a impressão:"), dbLinhasApos);
    lay->addWidget(group);
    auto *buttons = new QHBoxLayout;
    dxButton1 = new QPushButton(QStringLiteral("&Gravar"), this);
    dxButton1->setObjectName(QStringLiteral("dxButton1"));
    dbCancelar = new QPushButton(QStringLiteral("Fechar"), this);
    dbCancelar->setObjectName(QStringLiteral("dbCancelar"));
    for (QPushButton *b : {dxButton1, dbCancelar}) {
        // With no auto-default, Enter does not press a button just because it has focus.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    lay->addLayout(buttons);
    connect(dxButton1, &QPushButton::clicked, this, &PrintSettingsDialog::dxButton1Click);
    connect(dbCancelar, &QPushButton::clicked, this, &QDialog::reject);
    Keys::enterMovesFocus(this);

    QString error;
    // Everything below, and all of Gravar, depends on this open succeeding. On failure the
    // constructor returns before the size is fixed.
    m_loaded = m_row->open(&error);
    if (!m_loaded) {
        RotinasGerais::ErroBox(RotinasGerais::MsgSemConexao, this);
        return;
    }
    ComboImp->setCurrentIndex(
        ConfigRules::voucherIndex(m_row->value(QStringLiteral("FILIPETA")).toString()));
    ComboTipo->setCurrentIndex(
        ConfigRules::printerTypeIndex(m_row->value(QStringLiteral("TIPOIMPRESSORA")).toString()));
    dbMsgPub->setText(m_row->value(QStringLiteral("MSGPUB")).toString());
    const QVariant linhas = m_row->value(QStringLiteral("LINHASAPOS"));
    // A null LINHASAPOS is shown as an empty box, not as a number.
    dbLinhasApos->setText(linhas.isNull() ? QString() : linhas.toString());
    // The size is fixed once the filled widgets are laid out.
    setFixedSize(sizeHint());
}

PrintSettingsDialog::~PrintSettingsDialog() = default;

void PrintSettingsDialog::dxButton1Click() {
    // Nothing was read from the row, so nothing is written to it.
    if (!m_loaded)
        return;
    m_row->setValue(QStringLiteral("FILIPETA"), ConfigRules::voucherAt(ComboImp->currentIndex()));
    m_row->setValue(QStringLiteral("TIPOIMPRESSORA"),
                    ConfigRules::searchKindOf(ComboTipo->currentIndex()));
    // An empty message and an empty line count are both stored as null, which the constructor
    // shows again as empty boxes.
    m_row->setValue(QStringLiteral("MSGPUB"),
                    dbMsgPub->text().isEmpty() ? QVariant() : QVariant(dbMsgPub->text()));
    m_row->setValue(QStringLiteral("LINHASAPOS"), dbLinhasApos->text().isEmpty()
                                                      ? QVariant()
                                                      : QVariant(dbLinhasApos->text().toInt()));
    QString error;
    // On failure the dialog stays open, keeping the values the user entered.
    if (!m_row->post(&error)) {
        RotinasGerais::ErroGeral(error, this);
        return;
    }
    accept();
}
