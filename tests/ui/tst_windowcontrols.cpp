/*
 * Checks, for every window listed in windows(), that its objectName and each listed control name
 * are present, and that each control a user reaches has a spoken name of at least two letters. It
 * also fails any window that holds a spin box, and checks that three windows' date fields take
 * dates typed over the one shown. initTestCase builds one shared TestDb with one customer, a
 * CustomerList placed on that customer, and a UsersAdmin, which every factory receives. Rows of
 * controlsByName and onlySharedInputs are indices into windows(), rebuilt on each call, so the
 * list's order and size must stay fixed while the tests run.
 */
#include "db/dataset.h"
#include "domain/customers/customerlist.h"
#include "domain/security/usersadmin.h"
#include "foundation/workstationsettings.h"
#include "hands.h"
#include "scriptedpresenter.h"
#include "testdb.h"
#include "ui/catalogs/footballteamsdialog.h"
#include "ui/catalogs/giftcatalogwindow.h"
#include "ui/catalogs/productcatalogwindow.h"
#include "ui/catalogs/referencelistdialog.h"
#include "ui/customers/customerrecordwindow.h"
#include "ui/customers/customersearchwindow.h"
#include "ui/customers/postcodedialog.h"
#include "ui/customers/purchasespassworddialog.h"
#include "ui/exports/customerexportdialog.h"
#include "ui/exports/emailexportdialog.h"
#include "ui/kit/datefield.h"
#include "ui/points/creditdebitwindow.h"
#include "ui/points/pendingpurchaseswindow.h"
#include "ui/points/pointscancellationwindow.h"
#include "ui/points/printsettingsdialog.h"
#include "ui/points/purchaseswindow.h"
#include "ui/points/quickentrydialog.h"
#include "ui/points/statusupdatedialog.h"
#include "ui/points/systemsettingsdialog.h"
#include "ui/redemption/pointsredemptiondialog.h"
#include "ui/redemption/quantitiesredemptiondialog.h"
#include "ui/redemption/redemptionbypointswindow.h"
#include "ui/redemption/redemptionbyquantitieswindow.h"
#include "ui/reports/birthdayswindow.h"
#include "ui/reports/inactivecustomerswindow.h"
#include "ui/reports/newcustomerswindow.h"
#include "ui/reports/programmepanelwindow.h"
#include "ui/reports/rankingdialog.h"
#include "ui/reports/rankingprintdialog.h"
#include "ui/reports/salesbyproductwindow.h"
#include "ui/reports/salesbyvaluewindow.h"
#include "ui/security/accessrightsdialog.h"
#include "ui/security/logindialog.h"
#include "ui/security/usersdialog.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/manualdialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <memory>

// Every window carries the names users and documents know: the window's objectName and
// the objectName of each control, so that tests and accessibility tools find them, and each
// control a user reaches a name a screen reader can say.
class TstWindowControls : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void cleanupTestCase();
    void controlsByName_data();
    void controlsByName();
    void onlySharedInputs_data() { controlsByName_data(); }
    void onlySharedInputs();
    void datesTakeWhatIsTyped_data();
    void datesTakeWhatIsTyped();

  private:
    // All windows share this one database for the whole run.
    std::unique_ptr<TestDb> m_db;
    // The list is built over m_db's database and is placed on customer 1 before any window uses
    // it.
    std::unique_ptr<CustomerList> m_customers;
    // UsersAdmin is built over the same database; it is dereferenced only by the access-rights
    // factory.
    std::unique_ptr<UsersAdmin> m_users;
};

namespace {
// Each entry names a window, a factory that builds it, and the control objectNames that must be
// found under it. The caller owns what make returns.
struct Window {
    const char *name; // the window's objectName
    // The factory receives the shared database, customer list and users admin, and leaves unnamed
    // the ones it does not use.
    std::function<QWidget *(QSqlDatabase, CustomerList *, UsersAdmin *)> make;
    QStringList controls;
};

QList<Window> windows() {
    using S = CustomerList *;
    using U = UsersAdmin *;
    // Each entry's name is also its QTest row name, so two entries with the same name would give
    // duplicate rows.
    return {
        {"FormSenha",
         [](QSqlDatabase db, S, U) { return new LoginDialog(db); },
         {"versao", "edNome", "EdSenha", "btOk", "btFechar"}},
        {"FormUsr",
         [](QSqlDatabase db, S, U) { return new UsersDialog(db); },
         {"dbCodigo", "dbNome", "btConfirmar"}},
        {"FormAcessos",
         [](QSqlDatabase, S, U u) {
             // The access-rights dialog is the one factory that dereferences the UsersAdmin
             // pointer.
             return new AccessRightsDialog(*u, QStringLiteral("ADM"),
                                           QStringLiteral("ADMINISTRADOR"));
         },
         {"lblUsuario"}},
        {"FormLumivar",
         [](QSqlDatabase, S, U) { return new MainWindow; },
         {"Barra", "btClientes", "btLanc", "btFechar"}},
        {"FormProcurar",
         [](QSqlDatabase, S s, U) { return new CustomerSearchWindow(s); },
         {"dbGridCli", "edProcCod", "edProcCartao", "edCPF", "edProcTel", "edProcNome", "edProcEnd",
          "edCliCad", "btIncluir", "btNovaProcura", "btFechar"}},
        {"FormClientes",
         [](QSqlDatabase, S s, U) { return new CustomerRecordWindow(s, false); },
         {"btSalvar", "dbCodCli", "dbCartaoAdicional", "chkInativo", "dbCliente", "dbSexo",
          "dbProfissao", "dbEstCivil", "dbFaixa", "dbTime", "dbCPF", "dbNascimento", "btCRM",
          "btHistorico", "btCEPs", "btCompras"}},
        {"FormSenhaPagto",
         [](QSqlDatabase, S, U) { return new PurchasesPasswordDialog(QStringLiteral("1234")); },
         {"edSenha", "btConfirma", "btCancelar"}},
        {"FormCEP",
         [](QSqlDatabase, S, U) { return new PostcodeDialog(false); },
         {"edCEP", "edLogradouro", "GridCEP"}},
        {"FormConfigImp",
         [](QSqlDatabase db, S, U) { return new PrintSettingsDialog(db); },
         {"ComboImp", "ComboTipo"}},
        {"FormLancPontos",
         [](QSqlDatabase db, S, U) {
             // Workstation settings are read afresh each time the quick-entry dialog is built.
             return new QuickEntryDialog(db, WorkstationSettings::read());
         },
         {"edCartao", "edCartaoAdicional", "edCPF", "edTel", "ComboCli", "lblCliente",
          "lblTelefones", "ComboAtend", "dbValor", "dbPontos", "lblPontos", "btConfirmar",
          "btFechar", "btNovaProcura"}},
        {"FormPagto",
         [](QSqlDatabase db, S, U) {
             return new PurchasesWindow(db, 1, WorkstationSettings::read());
         },
         {"lblNome",    "lblData",      "GradeFinancas", "dbData1",     "dbAtendente1",
          "dbValor1",   "dbForma1",     "btIncluir1",    "btExcluir1",  "btAlterar1",
          "btGravar1",  "btCancelar1",  "btImprimir1",   "btFilipeta",  "GradeProd",
          "dbData2",    "dbAtendente2", "dbProdServ",    "dbQtde",      "btIncluir2",
          "btExcluir2", "btAlterar2",   "btGravar2",     "btCancelar2", "btImprimir2"}},
        {"FormCredDeb",
         [](QSqlDatabase db, S, U) { return new CreditDebitWindow(db, QStringLiteral("ADM")); },
         {"edCartao", "edCartaoAdicional", "rgTipo", "edPontos", "btConfirmar", "btCancelar"}},
        {"FormCancPontos",
         [](QSqlDatabase db, S, U) { return new PointsCancellationWindow(db); },
         {"BarraProgresso"}},
        {"FormAtualiza",
         [](QSqlDatabase db, S, U) { return new StatusUpdateDialog(db); },
         {"BarraProgresso"}},
        {"FormResgPontos",
         [](QSqlDatabase, S s, U) { return new RedemptionByPointsWindow(s->customers()); },
         {"lblNome", "GradeBrindes", "GradeResgates", "btResgatar"}},
        {"FormIncResgate",
         [](QSqlDatabase db, S s, U) {
             auto *w = new RedemptionByPointsWindow(s->customers());
             // The redemption dialog is made with the window as its parent. The window then
             // becomes the owner the test deletes, taking the dialog with it. The dialog gets
             // customer 1, a balance of 0 and a default QDateTime.
             auto *d = new PointsRedemptionDialog(w->gifts(), db, 1, 0, {}, w);
             return static_cast<QWidget *>(d);
         },
         {"dbBrinde", "dbPontos", "dbQtde", "dbTotal", "btResgatar", "btCancelar"}},
        {"FormResgPontos2",
         [](QSqlDatabase, S s, U) { return new RedemptionByQuantitiesWindow(s->customers()); },
         {"lblNome", "GradeBrindes", "GradeResgates", "btResgatar"}},
        {"FormIncResgate2",
         [](QSqlDatabase db, S s, U) {
             auto *w = new RedemptionByQuantitiesWindow(s->customers());
             // The callback returns 0 for any argument.
             auto *d = new QuantitiesRedemptionDialog(
                 w->gifts(), db, 1, [](int) { return 0; }, {}, w);
             return static_cast<QWidget *>(d);
         },
         {"dbBrinde", "dbQtde", "btResgatar", "btCancelar"}},
        {"FormBrindes",
         [](QSqlDatabase db, S, U) { return new GiftCatalogWindow(db); },
         {"ToolButton1", "ToolButton2", "ToolButton3", "ToolButton4", "GradeBrindes"}},
        {"FormProd",
         [](QSqlDatabase db, S, U) { return new ProductCatalogWindow(db); },
         {"DBGrid1"}},
        {"FormTimes",
         [](QSqlDatabase db, S, U) { return new FootballTeamsDialog(db); },
         {"btIncluir", "btExcluir", "btAlterar", "btGravar", "btCancelar", "btImprimir",
          "btFechar"}},
        {"FormRanking",
         [](QSqlDatabase db, S, U) { return new RankingDialog(db); },
         {"Inicio", "Fim", "rgTipo", "gbStatus", "BarraProgresso", "GradeTM", "GradePontos"}},
        {"FormAniv",
         [](QSqlDatabase db, S, U) { return new BirthdaysWindow(db); },
         {"ComboMes", "GridAniv"}},
        {"FormClientesNovos",
         [](QSqlDatabase db, S, U) { return new NewCustomersWindow(db); },
         {"DataInicio", "DataFim", "edTotal"}},
        {"FormCliInativos",
         [](QSqlDatabase db, S, U) { return new InactiveCustomersWindow(db); },
         {"GradeSQL"}},
        {"FormVendas",
         [](QSqlDatabase db, S, U) { return new SalesByValueWindow(db); },
         {"Inicio", "Fim", "edQtde", "edValor", "edTM", "Gradevalor"}},
        {"FormVendasProdServ",
         [](QSqlDatabase db, S, U) { return new SalesByProductWindow(db); },
         {"Inicio", "Fim"}},
        {"ProgrammePanelWindow",
         [](QSqlDatabase db, S, U) { return new ProgrammePanelWindow(db); },
         {"Inicio", "Fim", "btAtualizar", "btImprimir", "btSalvarImagem"}},
        {"FormDlgImpRank",
         [](QSqlDatabase db, S, U) {
             // The print dialog is built over a new RankingDialog, and the lambda returns the
             // print dialog.
             return static_cast<QWidget *>(new RankingPrintDialog(new RankingDialog(db)));
         },
         {"QtdeImp"}},
        {"FormExportarEmail",
         [](QSqlDatabase db, S, U) { return new EmailExportDialog(db); },
         {"edTotCli", "edTotComEmail", "edTotReceber"}},
        {"FormManual",
         [](QSqlDatabase, S, U) { return new ManualDialog; },
         {"lblTexto", "btAbrir", "btOk"}},
        {"FormComprasPendentes",
         [](QSqlDatabase db, S, U) { return new PendingPurchasesWindow(db); },
         {"gridPendentes", "edCartao", "edMotivo", "btAtribuir", "btDescartar", "btFechar"}},
    };
}
} // namespace

void TstWindowControls::initTestCase() {
    // One database serves every row of every test in this class, so rows must not depend on each
    // other's changes.
    m_db = std::make_unique<TestDb>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    QVERIFY(m_db->exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, PONTOS) VALUES (1, 'ANA', 0)"));
    m_customers = std::make_unique<CustomerList>(m_db->db());
    // The list must open and be placed on customer 1, the row factories over s->customers() rely
    // on a current customer.
    QVERIFY(m_customers->open() && m_customers->customers()->locate("CODCLIENTE", 1));
    m_users = std::make_unique<UsersAdmin>(m_db->db());
}

void TstWindowControls::cleanupTestCase() {
    // Users and the customer list are released before the database they were built over.
    m_users.reset();
    m_customers.reset();
    m_db.reset();
}

void TstWindowControls::controlsByName_data() {
    QTest::addColumn<int>("index");
    const QList<Window> all = windows();
    // Each row carries only an index; the row is named after the window's objectName.
    for (int i = 0; i < all.size(); ++i)
        QTest::newRow(all.at(i).name) << i;
}

void TstWindowControls::controlsByName() {
    QFETCH(int, index);
    // windows() is rebuilt on each call, so the entry is copied out by value.
    const Window w = windows().at(index);
    ScriptedPresenter boxes; // a window that cannot read its data says so and stays built
    // Whatever the window reports while loading goes to the ScriptedPresenter made just above.
    QWidget *window = w.make(m_db->db(), m_customers.get(), m_users.get());
    // A dialog made over its window goes with it.
    std::unique_ptr<QWidget> owner(window->parentWidget() ? window->parentWidget() : window);
    window->show();
    // The window is shown and exposed first, so isVisibleTo below reflects real layout.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The objectName must equal the entry's name exactly.
    QCOMPARE(window->objectName(), QString::fromLatin1(w.name));
    for (const QString &name : w.controls)
        QVERIFY2(window->findChild<QObject *>(name), qPrintable(name));
    // What a screen reader says for each control a user reaches (buttons, grids and progress
    // bars included) is a word at least: never "a", ">" or nothing.
    for (QWidget *c : window->findChildren<QWidget *>()) {
        // A control counts as reached if Tab can focus it, or if it is a button, a progress bar or
        // an item view, whatever its focus policy.
        const bool reached =
            (c->focusPolicy() & Qt::TabFocus) || qobject_cast<QAbstractButton *>(c) ||
            qobject_cast<QProgressBar *>(c) || qobject_cast<QAbstractItemView *>(c);
        // A combo box's own line edit is spoken as the combo box, a tab widget as its tabs;
        // Qt's own parts (a toolbar's overflow arrow) are left to Qt.
        if (!reached || !c->isVisibleTo(window) || c->focusProxy() ||
            c->objectName().startsWith(QLatin1String("qt_")) ||
            qobject_cast<QComboBox *>(c->parentWidget()) ||
            qobject_cast<QAbstractItemView *>(c->parentWidget()))
            continue;
        QAccessibleInterface *i = QAccessible::queryAccessibleInterface(c);
        QVERIFY(i);
        const QString name = i->text(QAccessible::Name);
        // Only letters are counted. "a" has 1 and ">" has 0, so both fail; "Ok" has 2 and passes.
        qsizetype letters = 0;
        for (QChar ch : name)
            letters += ch.isLetter();
        // On failure the message gives window objectName, control objectName, class name and the
        // quoted spoken name.
        QVERIFY2(letters >= 2, qPrintable(window->objectName() + u'/' + c->objectName() + u'/' +
                                          QString::fromLatin1(c->metaObject()->className()) +
                                          QStringLiteral(" \"") + name + u'"'));
    }
}

// Dates and amounts are typed into the project's own fields; a spin box is left only where
// a user counts something that is neither.
void TstWindowControls::onlySharedInputs() {
    // The window is built but never shown. Any QAbstractSpinBox under it, a QDateEdit included,
    // fails the row at once with its path.
    QFETCH(int, index);
    const Window w = windows().at(index);
    ScriptedPresenter boxes;
    QWidget *window = w.make(m_db->db(), m_customers.get(), m_users.get());
    std::unique_ptr<QWidget> owner(window->parentWidget() ? window->parentWidget() : window);
    for (QAbstractSpinBox *box : window->findChildren<QAbstractSpinBox *>())
        QFAIL(qPrintable(window->objectName() + u'/' + box->objectName()));
}

// The index here selects from the make array in datesTakeWhatIsTyped, not from windows().
void TstWindowControls::datesTakeWhatIsTyped_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("before"); // a button clicked first, that opens the field
    QTest::newRow("panel start") << 0 << "Inicio"
                                 << "";
    QTest::newRow("panel end") << 0 << "Fim"
                               << "";
    QTest::newRow("purchases by value") << 1 << "dbData1"
                                        << "btIncluir1";
    QTest::newRow("purchases by product") << 1 << "dbData2"
                                          << "btIncluir2";
    QTest::newRow("sales by value") << 2 << "Inicio"
                                    << "";
}

// After select-all, a date typed over the one shown is the date the field gives.
void TstWindowControls::datesTakeWhatIsTyped() {
    QFETCH(int, index);
    QFETCH(QString, field);
    QFETCH(QString, before);
    // The order of make must match the data indices: 0 panel, 1 purchases, 2 sales by value.
    const std::function<QWidget *(QSqlDatabase)> make[] = {
        [](QSqlDatabase db) { return new ProgrammePanelWindow(db); },
        [](QSqlDatabase db) { return new PurchasesWindow(db, 1, WorkstationSettings::read()); },
        [](QSqlDatabase db) { return new SalesByValueWindow(db); },
    };
    ScriptedPresenter boxes;
    std::unique_ptr<QWidget> window(make[index](m_db->db()));
    Hands h(window.get());
    QVERIFY(h.ready());
    // An empty before means the field is usable without clicking anything first. Otherwise the
    // named button is clicked to open it.
    if (!before.isEmpty())
        h.click(window->findChild<QPushButton *>(before));
    // The field must be found as a DateField and be enabled after the optional click.
    auto *date = window->findChild<DateField *>(field);
    QVERIFY(date && date->isEnabled());
    // The same date is typed twice: once with slashes, then as eight bare digits. Both must give
    // 30 April 2026.
    h.retype(date, QStringLiteral("30/04/2026"));
    QCOMPARE(date->date(), QDate(2026, 4, 30));
    h.retype(date, QStringLiteral("30042026"));
    QCOMPARE(date->date(), QDate(2026, 4, 30));
    // Neither the click nor the retyping may raise any message.
    QVERIFY(boxes.shown.isEmpty());
}

QTEST_MAIN(TstWindowControls)
#include "tst_windowcontrols.moc"
