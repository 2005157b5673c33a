/*
 * Tests the dialogs built on ReferenceListDialog, which edit a small table in place through the
 * Incluir, Gravar, Cancelar, Alterar and Excluir buttons. Fields are looked up by column name with
 * field(), and editor().data() exposes the dataset and its state. The cases cover key generation
 * at save, a database refusal keeping the typed row, timed refresh held off while editing, money
 * fields, delete confirmation and where focus lands after a save.
 */
#include "scriptedpresenter.h"
#include "testdb.h"
#include "ui/catalogs/attendantsdialog.h"
#include "ui/catalogs/footballteamsdialog.h"
#include "ui/catalogs/professionsdialog.h"
#include "ui/catalogs/referencelistdialog.h"
#include "ui/catalogs/salaryrangesdialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

class TstReferenceListDialog : public QObject {
    Q_OBJECT
  private slots:
    void generatorTakenAtSave_data();
    void generatorTakenAtSave();
    void attendantDuplicateKeyKeepsRow();
    void refreshSkippedWhileEditing();
    void salaryRangeMoneyFields();
    void deleteAsksFirst();
    void focusAfterSave();
};

namespace {
using Factory = std::function<ReferenceListDialog *(QSqlDatabase)>;
}
// Registering Factory lets a function that builds a dialog travel in a data-driven column and come
// back through QFETCH.
Q_DECLARE_METATYPE(Factory)

void TstReferenceListDialog::generatorTakenAtSave_data() {
    // Each row gives a factory, its table, the key column filled by the generator, and the text
    // column that is typed.
    QTest::addColumn<Factory>("make");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("professions") << Factory([](QSqlDatabase db) {
        return new ProfessionsDialog(db);
    }) << "Profissoes"
                                 << "CODPROFISSAO"
                                 << "PROFISSAO";
    QTest::newRow("salary ranges")
        << Factory([](QSqlDatabase db) { return new SalaryRangesDialog(db); }) << "Faixas"
        << "CODFAIXA"
        << "FAIXA";
    QTest::newRow("teams") << Factory([](QSqlDatabase db) { return new FootballTeamsDialog(db); })
                           << "Times"
                           << "CODTIME"
                           << "NOMETIME";
}

void TstReferenceListDialog::generatorTakenAtSave() {
    QFETCH(Factory, make);
    QFETCH(QString, table);
    QFETCH(QString, key);
    QFETCH(QString, text);
    TestDb t;
    QVERIFY(t.ok());
    ScriptedPresenter p;
    // The factory returns a heap dialog, and unique_ptr owns it from here.
    std::unique_ptr<ReferenceListDialog> w(make(t.db()));
    QLineEdit *first = w->field(text);
    QVERIFY(first);
    // Fields stay read-only until Incluir.
    QVERIFY(first->isReadOnly());
    // A cancelled insert uses no number.
    w->btIncluir->click();
    QVERIFY(!first->isReadOnly());
    // While inserting, Gravar is enabled while Incluir and Fechar are not.
    QVERIFY(!w->btIncluir->isEnabled() && w->btGravar->isEnabled() && !w->btFechar->isEnabled());
    first->setText(QStringLiteral("descartado"));
    w->btCancelar->click();
    QVERIFY(w->btIncluir->isEnabled() && !w->btGravar->isEnabled());
    w->btIncluir->click();
    first->setText(QStringLiteral("flamengo"));
    w->btGravar->click();
    QVERIFY2(p.shown.isEmpty(), qPrintable(p.lastText()));
    // The key is taken at Gravar, not at Incluir, so after a cancelled insert the saved row still
    // gets 1. The text is stored upper-cased.
    QCOMPARE(t.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3='FLAMENGO'").arg(key, table, text))
                 .toInt(),
             1);
    QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(), 1);
    QVERIFY(w->btIncluir->isEnabled());
    QCOMPARE(first->text(), QStringLiteral("FLAMENGO"));
}

// Attendants type their own code, of at most 5 characters, so a duplicate code is refused by the
// database instead.
void TstReferenceListDialog::attendantDuplicateKeyKeepsRow() {
    TestDb t;
    QVERIFY(t.ok());
    QVERIFY(t.exec("INSERT INTO Funcionarios (CODFUNC, FUNCIONARIO) VALUES ('A1', 'ANA')"));
    ScriptedPresenter p;
    AttendantsDialog w(t.db());
    QLineEdit *codigo = w.findChild<QLineEdit *>(QStringLiteral("dbCodigo"));
    QLineEdit *nome = w.field(QStringLiteral("FUNCIONARIO"));
    QVERIFY(codigo && nome);
    QCOMPARE(codigo->maxLength(), 5);
    w.btIncluir->click();
    codigo->setText(QStringLiteral("A1"));
    nome->setText(QStringLiteral("BRUNO"));
    w.btGravar->click();
    QCOMPARE(p.lastCaption(), QStringLiteral("Impossível Gravar o Registro"));
    // The database's error text is shown wrapped between ERRO  : " and " ;.
    QVERIFY(p.lastText().startsWith(QStringLiteral("ERRO  : \"")));
    QVERIFY(p.lastText().endsWith(QStringLiteral("\" ;")));
    // After the refusal the row stays in Insert with the typed values, ready to be corrected.
    QCOMPARE(w.editor().data().state(), DataSet::Insert);
    QVERIFY(w.btGravar->isEnabled() && !w.btIncluir->isEnabled());
    QCOMPARE(codigo->text(), QStringLiteral("A1"));
    QCOMPARE(nome->text(), QStringLiteral("BRUNO"));
    // Corrected and saved, it is kept in name order.
    codigo->setText(QStringLiteral("B2"));
    w.btGravar->click();
    QCOMPARE(p.shown.size(), 1);
    QCOMPARE(t.scalar("SELECT FUNCIONARIO FROM Funcionarios WHERE CODFUNC='B2'").toString(),
             QStringLiteral("BRUNO"));
    // BRUNO is at index 1 because rows are kept in name order after ANA.
    QCOMPARE(w.editor().data().valueAt(1, QStringLiteral("CODFUNC")).toString(),
             QStringLiteral("B2"));
    // An empty code is refused the same way.
    w.btIncluir->click();
    nome->setText(QStringLiteral("CARLA"));
    w.btGravar->click();
    QCOMPARE(p.lastCaption(), QStringLiteral("Impossível Gravar o Registro"));
    QCOMPARE(w.editor().data().state(), DataSet::Insert);
    // CARLA was not stored; only ANA and BRUNO remain.
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM Funcionarios").toInt(), 2);
}

// A timer re-reads the table, every 60000 ms by default and every 20 ms here. It is skipped while
// a row is being edited, so the unsaved text survives.
void TstReferenceListDialog::refreshSkippedWhileEditing() {
    TestDb t;
    QVERIFY(t.ok());
    ScriptedPresenter p;
    FootballTeamsDialog w(t.db());
    QCOMPARE(w.refreshInterval(), 60000);
    w.setRefreshInterval(20);
    QLineEdit *time = w.field(QStringLiteral("NOMETIME"));
    w.btIncluir->click();
    time->setText(QStringLiteral("SANTOS"));
    // Another workstation adds a team meanwhile.
    QVERIFY(t.exec("INSERT INTO Times (CODTIME, NOMETIME) VALUES (100, 'BAHIA')"));
    QTest::qWait(120);
    QCOMPARE(w.editor().data().state(), DataSet::Insert);
    // BAHIA, inserted behind the dialog, is not read in while the insert is open.
    QCOMPARE(w.editor().data().count(), 0);
    QCOMPARE(time->text(), QStringLiteral("SANTOS"));
    // Also after a failed save (a rule of the database refuses the first attempt; the
    // generator skips 100, which BAHIA holds).
    QVERIFY(t.exec("SET GENERATOR AI_TIMES TO 99"));
    QVERIFY(t.exec("CREATE EXCEPTION RECUSADO 'recusado'"));
    QVERIFY(t.exec("CREATE TRIGGER RECUSA_SANTOS FOR Times BEFORE INSERT AS BEGIN IF "
                   "(NEW.CODTIME = 101) THEN EXCEPTION RECUSADO; END"));
    // This save is refused, and the row must still be in Insert after the timer has had time to
    // fire.
    w.btGravar->click();
    QCOMPARE(p.lastCaption(), QStringLiteral("Impossível Gravar o Registro"));
    QTest::qWait(120);
    QCOMPARE(w.editor().data().state(), DataSet::Insert);
    QCOMPARE(time->text(), QStringLiteral("SANTOS"));
    // Saving again draws a fresh number.
    w.btGravar->click();
    QCOMPARE(p.shown.size(), 1);
    // Each save draws a fresh number, so the retry does not reuse the refused one and SANTOS ends
    // at 102.
    QCOMPARE(t.scalar("SELECT CODTIME FROM Times WHERE NOMETIME='SANTOS'").toInt(), 102);
    // Once saved, the list holds both BAHIA and SANTOS; QTRY waits for the re-read.
    QTRY_COMPARE(w.editor().data().count(), 2);
    QCOMPARE(time->text(), QStringLiteral("SANTOS"));
}

void TstReferenceListDialog::salaryRangeMoneyFields() {
    TestDb t;
    QVERIFY(t.ok());
    ScriptedPresenter p;
    SalaryRangesDialog w(t.db());
    w.btIncluir->click();
    w.field(QStringLiteral("FAIXA"))->setText(QStringLiteral("classe a"));
    w.field(QStringLiteral("MINIMO"))->setText(QStringLiteral("5000,5"));
    w.field(QStringLiteral("MAXIMO"))->setText(QStringLiteral("100"));
    w.btGravar->click();
    QVERIFY2(p.shown.isEmpty(), qPrintable(p.lastText()));
    QCOMPARE(t.scalar("SELECT MINIMO FROM Faixas").toDouble(), 5000.5);
    QCOMPARE(w.field(QStringLiteral("MINIMO"))->text(), QStringLiteral("5000,50"));
    QCOMPARE(w.field(QStringLiteral("MAXIMO"))->text(), QStringLiteral("100,00"));
}

void TstReferenceListDialog::deleteAsksFirst() {
    TestDb t;
    QVERIFY(t.ok());
    QVERIFY(t.exec("INSERT INTO Profissoes (CODPROFISSAO, PROFISSAO) VALUES (1, 'MEDICO')"));
    ScriptedPresenter p;
    ProfessionsDialog w(t.db());
    // p.no() refuses the confirmation, so the row stays until p.yes() answers the second ask.
    p.no();
    w.btExcluir->click();
    QCOMPARE(p.lastText(), QStringLiteral("Deseja excluir esse registro ?"));
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM Profissoes").toInt(), 1);
    p.yes();
    w.btExcluir->click();
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM Profissoes").toInt(), 0);
    QCOMPARE(w.editor().data().count(), 0);
}

void TstReferenceListDialog::focusAfterSave() {
    TestDb t;
    QVERIFY(t.ok());
    ScriptedPresenter p;
    // Attendants leave the focus where it was; the others put it in the first field.
    AttendantsDialog func(t.db());
    func.show();
    QVERIFY(QTest::qWaitForWindowActive(&func));
    func.btIncluir->click();
    QLineEdit *codigo = func.field(QStringLiteral("CODFUNC"));
    QLineEdit *nome = func.field(QStringLiteral("FUNCIONARIO"));
    // Incluir puts focus in the code field; QTRY waits for the focus event.
    QTRY_VERIFY(codigo->hasFocus());
    codigo->setText(QStringLiteral("X"));
    nome->setText(QStringLiteral("ANA"));
    nome->setFocus();
    func.btGravar->click();
    QVERIFY2(p.shown.isEmpty(), qPrintable(p.lastText()));
    // Attendants keep focus in nome, where it was before Gravar.
    QVERIFY(nome->hasFocus());
    func.close();

    SalaryRangesDialog faixas(t.db());
    faixas.show();
    QVERIFY(QTest::qWaitForWindowActive(&faixas));
    faixas.btIncluir->click();
    faixas.field(QStringLiteral("FAIXA"))->setText(QStringLiteral("A"));
    faixas.field(QStringLiteral("MAXIMO"))->setFocus();
    faixas.btGravar->click();
    // After Gravar, and after Cancelar too, the focus goes back to FAIXA, the first field,
    // wherever it was before.
    QVERIFY(faixas.field(QStringLiteral("FAIXA"))->hasFocus());
    faixas.btAlterar->click();
    faixas.field(QStringLiteral("MINIMO"))->setFocus();
    faixas.btCancelar->click();
    QVERIFY(faixas.field(QStringLiteral("FAIXA"))->hasFocus());
}

QTEST_MAIN(TstReferenceListDialog)
#include "tst_referencelistdialog.moc"
