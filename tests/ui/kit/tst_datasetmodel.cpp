#include "db/dataset.h"
#include "hands.h"
#include "testdb.h"
#include "ui/kit/datasetmodel.h"

#include <QPointer>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

// A grid over a windowed data set whose data set goes first, as in a window that frees its
// DataSet member (or a QObject child made before the grid) before the base widget deletes
// the grid: the model empties, the grid's keys are the view's own again, and neither a key
// press nor the grid's destruction reads the freed data set.
class TstDataSetModel : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void dataGoneFirst_data();
    void dataGoneFirst();

  private:
    std::unique_ptr<TestDb> m_db;
};

namespace {
// Counts the key presses the grid receives past the model's filter.
class KeySpy : public QObject {
  public:
    using QObject::QObject;
    int keys = 0;
    bool eventFilter(QObject *, QEvent *ev) override {
        if (ev->type() == QEvent::KeyPress)
            ++keys;
        return false;
    }
};

// A window whose data set is a member, freed before QWidget deletes the grid.
class MemberWindow : public QWidget {
  public:
    explicit MemberWindow(QSqlDatabase db)
        : data(std::make_unique<DataSet>(db, QStringLiteral("Clientes"))) {}
    std::unique_ptr<DataSet> data;
};
} // namespace

void TstDataSetModel::init() {
    m_db = std::make_unique<TestDb>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    for (int code = 1; code <= 10; ++code)
        QVERIFY(m_db->exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE) VALUES (?, ?)",
                           {code, QStringLiteral("CLIENTE %1").arg(code)}));
}

void TstDataSetModel::cleanup() {
    m_db.reset();
}

void TstDataSetModel::dataGoneFirst_data() {
    QTest::addColumn<bool>("member");
    QTest::newRow("a member, freed before the grid") << true;
    QTest::newRow("a child made before the grid") << false;
}

void TstDataSetModel::dataGoneFirst() {
    QFETCH(bool, member);
    auto *memberWindow = member ? new MemberWindow(m_db->db()) : nullptr;
    QPointer<QWidget> window = member ? memberWindow : new QWidget;
    QPointer<DataSet> data =
        member ? memberWindow->data.get()
               : new DataSet(m_db->db(), QStringLiteral("Clientes"), window.data());
    auto *grid = new QTableView(window);
    new QVBoxLayout(window);
    window->layout()->addWidget(grid);
    auto *spy = new KeySpy(window);
    grid->installEventFilter(spy);
    data->setKeyColumns({QStringLiteral("CODCLIENTE")});
    QVERIFY2(data->openWindow(4, {QStringLiteral("CLIENTE")}), qPrintable(data->lastError()));
    auto *model = new DataSetModel(
        data, {{QStringLiteral("CLIENTE"), QStringLiteral("Cliente"), {}}}, window);
    model->attach(grid);
    Hands hands(window);
    QVERIFY(hands.ready());
    grid->setFocus();
    hands.press(Qt::Key_Down);
    QCOMPARE(data->currentIndex(), 1);
    QCOMPARE(spy->keys, 0); // the model moved the data set itself

    if (member)
        memberWindow->data.reset();
    else
        delete data.data();
    QVERIFY(!data);
    QCOMPARE(model->dataSet(), nullptr);
    QCOMPARE(model->rowCount(), 0);
    hands.press(Qt::Key_Down);
    QCOMPARE(spy->keys, 1);
    QWheelEvent wheel(QPointF(5, 5), grid->viewport()->mapToGlobal(QPointF(5, 5)), {},
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid->viewport(), &wheel);
    delete window.data();
}

QTEST_MAIN(TstDataSetModel)
#include "tst_datasetmodel.moc"
