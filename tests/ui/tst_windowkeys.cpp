/*
 * Checks that keys on eight windows do what their buttons and actions say. Alt shortcuts fire the
 * named QAction or button, Esc closes, and Enter on btCancelar rejects. keyDoesWhatItSays_data
 * lists a window index into makers, the field to focus, the key, the modifiers, the expected
 * Effect and the action name. keyDoesWhatItSays builds the window, tabs to the field, checks the
 * key is advertised, presses it and checks the effect. initTestCase publishes the shared
 * CustomerList through the file-scope pointer customers, which record reads, and cleanupTestCase
 * clears it before the list is destroyed.
 */
#include "domain/customers/customerlist.h"
#include "domain/security/usersadmin.h"
#include "hands.h"
#include "report/reportlayout.h"
#include "scriptedpresenter.h"
#include "testdb.h"
#include "ui/customers/customerrecordwindow.h"
#include "ui/kit/reportpreviewdialog.h"
#include "ui/points/creditdebitwindow.h"
#include "ui/points/pointscancellationwindow.h"
#include "ui/reports/newcustomerswindow.h"
#include "ui/reports/programmepanelwindow.h"
#include "ui/reports/salesbyvaluewindow.h"
#include "ui/security/accessrightsdialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QSignalSpy>
#include <QtTest>
#include <functional>
#include <memory>

// Every action of a window can be reached with the keyboard: toolbar actions that take no
// focus have an Alt key named in their tooltip, Esc closes a window with nothing unsaved,
// Enter on "Cancelar" cancels.
class TstWindowKeys : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void cleanupTestCase();
    void keyDoesWhatItSays_data();
    void keyDoesWhatItSays();

  private:
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<UsersAdmin> m_users;
    std::unique_ptr<CustomerList> m_customers;
};

namespace {
// Action expects the named action or button to fire once. Closes expects the window hidden.
// Cancels expects a dialog hidden with result Rejected.
enum Effect { Action, Closes, Cancels };

// The pointer is valid only between initTestCase and cleanupTestCase, and only record reads it.
CustomerList *customers = nullptr;

QWidget *record(QSqlDatabase, UsersAdmin &) {
    return new CustomerRecordWindow(customers, false);
}

QWidget *salesByValue(QSqlDatabase db, UsersAdmin &) {
    auto *w = new SalesByValueWindow(db);
    // visualizar is given a lambda that ignores the layout, so whatever layout the window hands it
    // goes nowhere.
    w->visualizar = [](Report::Layout) {};
    return w;
}

QWidget *newCustomers(QSqlDatabase db, UsersAdmin &) {
    auto *w = new NewCustomersWindow(db);
    w->visualizar = [](Report::Layout) {};
    return w;
}

QWidget *panel(QSqlDatabase db, UsersAdmin &) {
    auto *w = new ProgrammePanelWindow(db);
    w->visualizar = [](Report::Layout) {};
    // perguntaArquivoImagem is replaced by a lambda returning an empty QString, so nothing is
    // asked through the window's own prompt.
    w->perguntaArquivoImagem = [] { return QString(); };
    return w;
}

QWidget *preview(QSqlDatabase, UsersAdmin &) {
    Report::Layout l;
    // The preview gets a layout with one default page.
    l.pages.append(Report::Page{});
    auto *d = new ReportPreviewDialog(l);
    // perguntaArquivoPdf is replaced the same way, returning an empty QString.
    d->perguntaArquivoPdf = [] { return QString(); };
    return d;
}

QWidget *creditDebit(QSqlDatabase db, UsersAdmin &) {
    return new CreditDebitWindow(db, QStringLiteral("ADM"));
}

QWidget *cancelPoints(QSqlDatabase db, UsersAdmin &) {
    return new PointsCancellationWindow(db);
}

QWidget *accessRights(QSqlDatabase, UsersAdmin &u) {
    return new AccessRightsDialog(u, QStringLiteral("ADM"), QStringLiteral("ADMINISTRADOR"));
}

// The windows of the table, by index.
enum Window {
    Sales,
    NewCustomers,
    Panel,
    Preview,
    CreditDebit,
    CancelPoints,
    AccessRights,
    Record
};
// The maker for each Window enumerator, in enumerator order. Each returns a new widget the caller
// owns.
QWidget *(*const makers[])(QSqlDatabase, UsersAdmin &) = {
    salesByValue, newCustomers, panel, preview, creditDebit, cancelPoints, accessRights, record};
} // namespace

void TstWindowKeys::initTestCase() {
    m_db = std::make_unique<TestDb>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    m_users = std::make_unique<UsersAdmin>(m_db->db());
    // Two customers are inserted, so the record window has more than one row to move among.
    QVERIFY(m_db->exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE) VALUES (1, 'ANA')"));
    QVERIFY(m_db->exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE) VALUES (2, 'BIA')"));
    m_customers = std::make_unique<CustomerList>(m_db->db());
    QVERIFY(m_customers->open());
    // record reads the list through this pointer, since makers share one signature with no
    // CustomerList argument.
    customers = m_customers.get();
}

void TstWindowKeys::cleanupTestCase() {
    // The pointer is cleared before the list it points to is destroyed.
    customers = nullptr;
    m_customers.reset();
    m_users.reset();
    m_db.reset();
}

void TstWindowKeys::keyDoesWhatItSays_data() {
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("focus"); // where the focus is when the key is pressed
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("effect");
    QTest::addColumn<QString>("action"); // the action the key triggers
    // Modifiers are stored as int in the data, and converted back to Qt::KeyboardModifiers before
    // pressing.
    const int alt = Qt::AltModifier, none = Qt::NoModifier;
    QTest::newRow("sales: Alt+S selects")
        << int(Sales) << "Inicio" << int(Qt::Key_S) << alt << int(Action) << "btSelecionar";
    QTest::newRow("sales: Alt+I prints")
        << int(Sales) << "Fim" << int(Qt::Key_I) << alt << int(Action) << "btImprimir";
    QTest::newRow("sales: Alt+F closes")
        << int(Sales) << "Inicio" << int(Qt::Key_F) << alt << int(Action) << "btFechar";
    QTest::newRow("new customers: Alt+E labels")
        << int(NewCustomers) << "DataInicio" << int(Qt::Key_E) << alt << int(Action)
        << "btEtiquetas";
    QTest::newRow("panel: Alt+A refreshes")
        << int(Panel) << "Fim" << int(Qt::Key_A) << alt << int(Action) << "btAtualizar";
    QTest::newRow("panel: Alt+S saves the image")
        << int(Panel) << "Inicio" << int(Qt::Key_S) << alt << int(Action) << "btSalvarImagem";
    QTest::newRow("preview: Alt+P whole page")
        << int(Preview) << "" << int(Qt::Key_P) << alt << int(Action) << "btZoomPagina";
    QTest::newRow("preview: Alt+T real size")
        << int(Preview) << "" << int(Qt::Key_T) << alt << int(Action) << "btTamanhoReal";
    QTest::newRow("preview: Alt+L page width")
        << int(Preview) << "" << int(Qt::Key_L) << alt << int(Action) << "btLarguraPagina";
    QTest::newRow("preview: Alt+C printer set-up")
        << int(Preview) << "" << int(Qt::Key_C) << alt << int(Action) << "btConfigurar";
    QTest::newRow("preview: Alt+S saves the PDF")
        << int(Preview) << "" << int(Qt::Key_S) << alt << int(Action) << "btSalvarPdf";
    QTest::newRow("credit/debit: Esc closes")
        << int(CreditDebit) << "edCartao" << int(Qt::Key_Escape) << none << int(Closes) << "";
    QTest::newRow("cancel points: Esc closes")
        << int(CancelPoints) << "rbInativos" << int(Qt::Key_Escape) << none << int(Closes) << "";
    QTest::newRow("access rights: Enter on Cancelar")
        << int(AccessRights) << "btCancelar" << int(Qt::Key_Return) << none << int(Cancels) << "";
    // Each record row focuses dbCartaoAdicional and expects the button named with it to fire on
    // Alt plus that key.
    const struct {
        const char *row;
        Qt::Key key;
        const char *button;
    } record[] = {
        {"record: Alt+P first", Qt::Key_P, "btPrimeiro"},
        {"record: Alt+N prior", Qt::Key_N, "btAnterior"},
        {"record: Alt+R next", Qt::Key_R, "btProximo"},
        {"record: Alt+L last", Qt::Key_L, "btUltimo"},
        {"record: Alt+I adds", Qt::Key_I, "btIncluir"},
        {"record: Alt+E deletes", Qt::Key_E, "btExcluir"},
        {"record: Alt+A changes", Qt::Key_A, "btAlterar"},
        {"record: Alt+M prints", Qt::Key_M, "btImprimir"},
        {"record: Alt+F closes", Qt::Key_F, "btFechar"},
    };
    for (const auto &r : record)
        QTest::newRow(r.row) << int(Record) << "dbCartaoAdicional" << int(r.key) << alt
                             << int(Action) << r.button;
}

void TstWindowKeys::keyDoesWhatItSays() {
    QFETCH(int, window);
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, effect);
    QFETCH(QString, action);
    ScriptedPresenter boxes;
    // makers[window] builds the window, and made owns and deletes it at the end of the row.
    std::unique_ptr<QWidget> made(makers[window](m_db->db(), *m_users));
    QWidget *w = made.get();
    Hands h(w);
    QVERIFY(h.ready());
    // The panel computes after opening; the test waits up to 20 seconds before any key is pressed.
    if (auto *p = qobject_cast<ProgrammePanelWindow *>(w))
        QTRY_VERIFY_WITH_TIMEOUT(!p->computing(), 20000);
    if (!focus.isEmpty()) {
        auto *field = w->findChild<QWidget *>(focus);
        QVERIFY(field);
        // Reached by Tab, as a user's hands reach it.
        for (int i = 0; i < 20 && h.focusName() != focus; ++i)
            h.tab();
        QCOMPARE(h.focusName(), focus);
    }
    // A toolbar action, or a button that takes no focus.
    QAction *a = action.isEmpty() ? nullptr : w->findChild<QAction *>(action);
    // A button is looked up only when an action was named and no QAction carries that name.
    auto *b = a || action.isEmpty() ? nullptr : w->findChild<QAbstractButton *>(action);
    std::unique_ptr<QSignalSpy> triggered;
    if (a) {
        // The key is named where the user looks for it.
        const QString name = QKeySequence(key | modifiers).toString(QKeySequence::NativeText);
        QVERIFY2(a->toolTip().contains(name), qPrintable(a->toolTip()));
        triggered = std::make_unique<QSignalSpy>(a, &QAction::triggered);
    } else if (b) {
        // Its caption underlines the letter.
        QCOMPARE(QKeySequence::mnemonic(b->text()), QKeySequence(key | modifiers));
        triggered = std::make_unique<QSignalSpy>(b, &QAbstractButton::clicked);
    }
    // A named action must be found either as a QAction or as a button, so that a spy exists.
    QVERIFY(action.isEmpty() || triggered);
    // The printer set-up and the record's customer list, opened by the key, are closed at once.
    if (action == QLatin1String("btConfigurar") ||
        (window == Record && action == QLatin1String("btImprimir")))
        Hands::onNextModal([](QWidget *modal) { static_cast<QDialog *>(modal)->reject(); });
    auto *dialog = qobject_cast<QDialog *>(w);
    // The result is first set to -1, so reading Rejected (0) afterwards shows the key set it.
    if (dialog)
        dialog->setResult(-1);
    h.press(key, Qt::KeyboardModifiers(modifiers));
    switch (effect) {
    case Action:
        // A button clicked by its key shows the press before it acts.
        QTRY_COMPARE(triggered->size(), 1);
        break;
    case Closes:
        QVERIFY(!w->isVisible());
        break;
    case Cancels:
        QVERIFY(dialog && !dialog->isVisible());
        // The dialog must have been closed through reject, not merely hidden.
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        break;
    }
}

QTEST_MAIN(TstWindowKeys)
#include "tst_windowkeys.moc"
