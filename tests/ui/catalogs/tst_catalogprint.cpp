/*
 * Checks that catalogue definitions print through the report engine. A definition from
 * CatalogPrint is laid out over a row source, and the page texts are then inspected. The product
 * list feeds each dataset record through a callback source, and the professions list is laid out
 * over an empty list source.
 */
#include "db/dataset.h"
#include "report/datasource.h"
#include "report/reportlayout.h"
#include "testdb.h"
#include "ui/catalogs/catalogprint.h"

#include <QTest>

// The catalogue lists through the report engine.
class TstCatalogPrint : public QObject {
    Q_OBJECT
  private slots:
    void productList();
    void emptyProfessionsPrintNothing();
};

void TstCatalogPrint::productList() {
    TestDb t;
    QVERIFY(t.ok());
    QVERIFY(t.exec("INSERT INTO Produtos (CODPRODUTO, CODINTERNO, DESCRICAO, INATIVO) VALUES "
                   "(1, 'A1', 'CAFÉ', 'T')"));
    QVERIFY(t.exec("INSERT INTO Produtos (CODPRODUTO, CODINTERNO, DESCRICAO, INATIVO) VALUES "
                   "(2, 'B2', 'PÃO', 'S')"));
    DataSet ds(t.db(), "Produtos");
    QVERIFY(ds.open("Select * from Produtos order by CODPRODUTO"));
    // The product list must use the printable width of a letter portrait page.
    const Report::Definition def = CatalogPrint::definition(CatalogReports::produtos());
    QCOMPARE(def.page.printableWidth(),
             Report::PageSetup::of(Report::PaperFormat::LetterPortrait).printableWidth());
    // Each row carries the whole record at index i under the "__record" key, not separate columns.
    const Report::CallbackSource src(ds.count(), [&](int i) {
        Report::Row r;
        r.insert("__record", QVariant::fromValue(ds.recordAt(i)));
        return r;
    });
    const Report::Layout l = Report::layOut(def, src);
    QCOMPARE(l.pageCount(), 1);
    const QStringList texts = l.pages.first().textList();
    for (const char *s :
         {"Cadastro de Produtos/Serviços", "Código Interno", "Status", "CAFÉ", "Inativo", "PÃO"})
        QVERIFY2(texts.contains(QString::fromUtf8(s)), s);
    // "Inativo" only for "T": the "S" product prints as active.
    QCOMPARE(texts.count("Inativo"), 1);
}

void TstCatalogPrint::emptyProfessionsPrintNothing() {
    const Report::Definition def = CatalogPrint::definition(CatalogReports::profissoes());
    // With no rows the layout gives zero pages rather than one empty page.
    QCOMPARE(Report::layOut(def, Report::ListSource()).pageCount(), 0);
}

QTEST_MAIN(TstCatalogPrint)
#include "tst_catalogprint.moc"
