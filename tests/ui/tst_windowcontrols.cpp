#include "db/dataset.h"
#include "domain/security/usersadmin.h"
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
#include "ui/points/creditdebitwindow.h"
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
#include "ui/reports/rankingdialog.h"
#include "ui/reports/salesbyproductwindow.h"
#include "ui/reports/salesbyvaluewindow.h"
#include "ui/security/accessrightsdialog.h"
#include "ui/security/logindialog.h"
#include "ui/security/usersdialog.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/manualdialog.h"

#include <QtTest>
#include <functional>
#include <memory>

// Every window carries the names users and documents know: the window's objectName and
// the objectName of each control, so that tests and accessibility tools find them.
class TstWindowControls : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void cleanupTestCase();
    void controlsByName_data();
    void controlsByName();

  private:
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<CustomerSearchWindow> m_search;
    std::unique_ptr<UsersAdmin> m_users;
};

namespace {
struct Window {
    const char *name; // the window's objectName
    std::function<QWidget *(QSqlDatabase, CustomerSearchWindow *, UsersAdmin *)> make;
    QStringList controls;
};

QList<Window> windows() {
    using S = CustomerSearchWindow *;
    using U = UsersAdmin *;
    return {
        {"FormSenha",
         [](QSqlDatabase db, S, U) { return new LoginDialog(db); },
         {"versao", "edNome", "EdSenha", "btOk", "btFechar"}},
        {"FormUsr",
         [](QSqlDatabase db, S, U) { return new UsersDialog(db); },
         {"dbCodigo", "dbNome", "btConfirmar"}},
        {"FormAcessos",
         [](QSqlDatabase, S, U u) {
             return new AccessRightsDialog(*u, QStringLiteral("ADM"),
                                           QStringLiteral("ADMINISTRADOR"));
         },
         {"lblUsuario"}},
        {"FormLumivar",
         [](QSqlDatabase, S, U) { return new MainWindow; },
         {"Barra", "btClientes", "btLanc", "btFechar"}},
        {"FormProcurar",
         [](QSqlDatabase db, S, U) { return new CustomerSearchWindow(db); },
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
         [](QSqlDatabase db, S, U) { return new QuickEntryDialog(db); },
         {"edCartao", "edCartaoAdicional", "edCPF", "edTel", "ComboCli", "lblCliente",
          "lblTelefones", "ComboAtend", "dbValor", "dbPontos", "lblPontos", "btConfirmar",
          "btFechar", "btNovaProcura"}},
        {"FormPagto",
         [](QSqlDatabase db, S, U) { return new PurchasesWindow(db, 1); },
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
         [](QSqlDatabase, S s, U) { return new RedemptionByPointsWindow(s->Clientes); },
         {"lblNome", "GradeBrindes", "GradeResgates", "btResgatar"}},
        {"FormIncResgate",
         [](QSqlDatabase db, S s, U) {
             auto *w = new RedemptionByPointsWindow(s->Clientes);
             auto *d = new PointsRedemptionDialog(w->brindes(), db, 1, 0, {}, w);
             return static_cast<QWidget *>(d);
         },
         {"dbBrinde", "dbPontos", "dbQtde", "dbTotal", "btResgatar", "btCancelar"}},
        {"FormResgPontos2",
         [](QSqlDatabase, S s, U) { return new RedemptionByQuantitiesWindow(s->Clientes); },
         {"lblNome", "GradeBrindes", "GradeResgates", "btResgatar"}},
        {"FormIncResgate2",
         [](QSqlDatabase db, S s, U) {
             auto *w = new RedemptionByQuantitiesWindow(s->Clientes);
             auto *d = new QuantitiesRedemptionDialog(
                 w->brindes(), db, 1, [](int) { return 0; }, {}, w);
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
        {"FormExportarEmail",
         [](QSqlDatabase db, S, U) { return new EmailExportDialog(db); },
         {"edTotCli", "edTotComEmail", "edTotReceber"}},
        {"FormManual",
         [](QSqlDatabase, S, U) { return new ManualDialog; },
         {"lblTexto", "btAbrir", "btOk"}},
    };
}
} // namespace

void TstWindowControls::initTestCase() {
    m_db = std::make_unique<TestDb>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    QVERIFY(m_db->exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, PONTOS) VALUES (1, 'ANA', 0)"));
    m_search = std::make_unique<CustomerSearchWindow>(m_db->db());
    QVERIFY(m_search->Clientes->locate("CODCLIENTE", 1));
    m_users = std::make_unique<UsersAdmin>(m_db->db());
}

void TstWindowControls::cleanupTestCase() {
    m_users.reset();
    m_search.reset();
    m_db.reset();
}

void TstWindowControls::controlsByName_data() {
    QTest::addColumn<int>("index");
    const QList<Window> all = windows();
    for (int i = 0; i < all.size(); ++i)
        QTest::newRow(all.at(i).name) << i;
}

void TstWindowControls::controlsByName() {
    QFETCH(int, index);
    const Window w = windows().at(index);
    ScriptedPresenter boxes; // a window that cannot read its data says so and stays built
    QWidget *window = w.make(m_db->db(), m_search.get(), m_users.get());
    // A dialog made over its window goes with it.
    std::unique_ptr<QWidget> owner(window->parentWidget() ? window->parentWidget() : window);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->objectName(), QString::fromLatin1(w.name));
    for (const QString &name : w.controls)
        QVERIFY2(window->findChild<QObject *>(name), qPrintable(name));
}

QTEST_MAIN(TstWindowControls)
#include "tst_windowcontrols.moc"
