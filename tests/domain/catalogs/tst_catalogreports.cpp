/*
 * Checks the list reports that CatalogReports builds for the catalogue windows. For each factory
 * it checks the report class, title, paper, portrait orientation, whether it prints with no rows,
 * and its column titles and widths. It also checks how cells render an INATIVO flag, a TIPORESGATE
 * code and money values from a hand-built QSqlRecord.
 */
#include "domain/catalogs/catalogreports.h"

#include <QSqlField>
#include <QtTest>

class TstCatalogReports : public QObject {
    Q_OBJECT
  private slots:
    void layouts_data();
    void layouts();
    void status_data();
    void status();
    void typesAndMoney();
};

using Factory = CatalogReports::ListReport (*)();
// Registering the factory pointer type lets QTest carry it as a data column, so one layouts test
// covers all six reports.
Q_DECLARE_METATYPE(Factory)

void TstCatalogReports::layouts_data() {
    QTest::addColumn<Factory>("make");
    QTest::addColumn<QString>("reportClass");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("paper");
    QTest::addColumn<bool>("whenEmpty");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("gifts") << Factory(&CatalogReports::gifts) << "TFormQRBrindes"
                           << "Cadastro de Brindes" << int(QPageSize::Letter) << true
                           << QStringList{
                                  "Brindes", "Tipo de Resgate", "Pontos", "Produtos / Serviços",
                                  "Qtde",    "Estoque",         "Status"};
    QTest::newRow("products") << Factory(&CatalogReports::produtos) << "TFormQRProd"
                              << "Cadastro de Produtos/Serviços" << int(QPageSize::Letter) << true
                              << QStringList{"Código Interno", "Código Externo", "Produto/Serviço",
                                             "Status"};
    QTest::newRow("attendants") << Factory(&CatalogReports::atendentes) << "TFormQRAtendentes"
                                << "Cadastro de Atendentes" << int(QPageSize::Letter) << true
                                << QStringList{"Código", "Atendente"};
    // Professions is the one report on A4 and the one that does not print when empty.
    QTest::newRow("professions") << Factory(&CatalogReports::profissoes) << "TFormQRProfissao"
                                 << "Cadastro de Profissões" << int(QPageSize::A4) << false
                                 << QStringList{"Profissão"};
    QTest::newRow("salary ranges") << Factory(&CatalogReports::faixas) << "TFormQRFaixas"
                                   << "Cadastro de Faixas Salariais" << int(QPageSize::Letter)
                                   << true << QStringList{"Faixa Salarial", "Mínimo", "Máximo"};
    QTest::newRow("teams") << Factory(&CatalogReports::times) << "TFormQRTimes"
                           << "Cadastro de Times de Futebol" << int(QPageSize::Letter) << true
                           << QStringList{"Time de futebol"};
}

void TstCatalogReports::layouts() {
    QFETCH(Factory, make);
    QFETCH(QString, reportClass);
    QFETCH(QString, title);
    QFETCH(int, paper);
    QFETCH(bool, whenEmpty);
    QFETCH(QStringList, titles);
    // Each data row calls its factory afresh, so the checks see a newly built report.
    const CatalogReports::ListReport r = make();
    QCOMPARE(r.reportClass, reportClass);
    QCOMPARE(r.title, title);
    // The paper travels through the test data as an int, so it is compared as one.
    QCOMPARE(int(r.paper), paper);
    QCOMPARE(r.orientation, QPageLayout::Portrait);
    QCOMPARE(r.printWhenEmpty, whenEmpty);
    QStringList got;
    double width = 0;
    for (const auto &c : r.columns) {
        got << c.title;
        QVERIFY(c.widthMm > 0);
        width += c.widthMm;
    }
    QCOMPARE(got, titles);
    QVERIFY(width <= 196); // fits inside the margins of Letter and A4 portrait
}

void TstCatalogReports::status_data() {
    QTest::addColumn<QVariant>("inativo");
    QTest::addColumn<QString>("gift");
    QTest::addColumn<QString>("product");
    // Gifts show Ativo only for F and products show Inativo only for T. So empty, null and
    // lowercase t split the two: Inativo for gifts, Ativo for products.
    QTest::newRow("T") << QVariant("T") << "Inativo"
                       << "Inativo";
    QTest::newRow("F") << QVariant("F") << "Ativo"
                       << "Ativo";
    QTest::newRow("empty") << QVariant("") << "Inativo"
                           << "Ativo";
    QTest::newRow("null") << QVariant() << "Inativo"
                          << "Ativo";
    QTest::newRow("lower t") << QVariant("t") << "Inativo"
                             << "Ativo";
}

void TstCatalogReports::status() {
    QFETCH(QVariant, inativo);
    QFETCH(QString, gift);
    QFETCH(QString, product);
    QSqlRecord row;
    // A one-field record is enough, as the status column reads only INATIVO.
    row.append(QSqlField(QStringLiteral("INATIVO"), QMetaType(QMetaType::QString)));
    row.setValue(0, inativo);
    const auto g = CatalogReports::gifts();
    // The status is the last column of both reports.
    QCOMPARE(g.cell(g.columns.last(), row), gift);
    const auto p = CatalogReports::produtos();
    QCOMPARE(p.cell(p.columns.last(), row), product);
}

void TstCatalogReports::typesAndMoney() {
    QSqlRecord row;
    for (const char *f : {"TIPORESGATE", "MINIMO", "MAXIMO"})
        row.append(QSqlField(QLatin1String(f), QMetaType(QMetaType::QString)));
    // MINIMO is given 1234.5 and MAXIMO is left null.
    row.setValue(QStringLiteral("TIPORESGATE"), QStringLiteral("3"));
    row.setValue(QStringLiteral("MINIMO"), 1234.5);
    const auto g = CatalogReports::gifts();
    // A stored 3 is shown as 2-Produtos / Serviços and a stored 1 as 1-Pontos, so the shown number
    // is not always the stored code.
    QCOMPARE(g.cell(g.columns.at(1), row), QStringLiteral("2-Produtos / Serviços"));
    row.setValue(QStringLiteral("TIPORESGATE"), QStringLiteral("1"));
    QCOMPARE(g.cell(g.columns.at(1), row), QStringLiteral("1-Pontos"));
    const auto f = CatalogReports::faixas();
    // 1234.5 renders with a comma, two decimals and no thousands separator, as 1234,50, while the
    // null MAXIMO renders as an empty string.
    QCOMPARE(f.cell(f.columns.at(1), row), QStringLiteral("1234,50"));
    QCOMPARE(f.cell(f.columns.at(2), row), QString());
}

QTEST_MAIN(TstCatalogReports)
#include "tst_catalogreports.moc"
