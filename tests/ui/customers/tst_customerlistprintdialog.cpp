/*
 * Checks the filters of the customer list printout. Six customers with different SEXO and
 * BLOQUEADO values are inserted, and the radio buttons are set by their text. The layout from
 * Imprimir is caught through the visualizar hook. The names listed, the total and the order are
 * then compared.
 */
#include "testdb.h"
#include "ui/customers/customerlistprintdialog.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// The customer list printed from the customer record.
class TstCustomerListPrintDialog : public QObject {
    Q_OBJECT
  private slots:
    void filters_data();
    void filters();
};

void TstCustomerListPrintDialog::filters_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("sexo");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("inactive women") << "Inativos"
                                    << "Feminino" << QStringList{"ANA", "BIA"};
    QTest::newRow("active, empty and missing flag too")
        << "Ativos"
        << "Todos" << QStringList{"CAIO", "DORA", "FABIO"};
    QTest::newRow("all men") << "Todos"
                             << "Masculino" << QStringList{"CAIO", "EDU", "FABIO"};
}

void TstCustomerListPrintDialog::filters() {
    QFETCH(QString, status);
    QFETCH(QString, sexo);
    QFETCH(QStringList, names);
    TestDb t;
    QVERIFY(t.ok());
    // BLOQUEADO "T" and "S" print as inactive (BIA, ANA, EDU), while "N", an empty string and NULL
    // print as active (DORA, CAIO, FABIO).
    const char *rows[][3] = {{"BIA", "F", "T"},  {"ANA", "F", "S"}, {"CAIO", "M", ""},
                             {"DORA", "F", "N"}, {"EDU", "M", "S"}, {"FABIO", "M", nullptr}};
    int code = 1;
    for (const auto &r : rows)
        QVERIFY(
            t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, SEXO, BLOQUEADO) VALUES (?, ?, "
                   "?, ?)",
                   {code++, r[0], r[1], r[2] ? QVariant(QString::fromLatin1(r[2])) : QVariant()}));
    CustomerListPrintDialog w(t.db());
    Report::Layout shown;
    w.visualizar = [&](Report::Layout l) { shown = std::move(l); };
    for (QRadioButton *b : w.rgFiltro->findChildren<QRadioButton *>())
        b->setChecked(b->text() == status);
    for (QRadioButton *b : w.rgSexo->findChildren<QRadioButton *>())
        b->setChecked(b->text() == sexo);
    w.btImprimir->click();
    QCOMPARE(shown.pageCount(), 1);
    const QStringList texts = shown.pages[0].textList();
    QStringList listed;
    for (const char *n : {"ANA", "BIA", "CAIO", "DORA", "EDU", "FABIO"})
        if (texts.contains(QString::fromLatin1(n)))
            listed << QString::fromLatin1(n);
    QCOMPARE(listed, names);
    QVERIFY(texts.contains("Relação de Clientes"));
    const qsizetype total = texts.indexOf("Total de clientes listados:");
    QVERIFY(total >= 0);
    // The count is the text right after the label. For "all men" that is 3.
    QCOMPARE(texts.value(total + 1), QString::number(names.size()));
    // In name order.
    QVERIFY(texts.indexOf(names.first()) < texts.indexOf(names.last()));
}

QTEST_MAIN(TstCustomerListPrintDialog)
#include "tst_customerlistprintdialog.moc"
