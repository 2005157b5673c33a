/*
 * Inserts ten customers with ties, nulls and one empty text, then checks two keyset readers
 * against orders worked out by hand. The first is DataSet, opened with a four-row window and then
 * walked or sought. The second is KeysetPages, read page by page. init and cleanup give every test
 * function and data row a new TestDb holding the same rows, so no check sees another's changes.
 * Each full expected list holds all ten codes, so walks and pages must cross window and page edges
 * without skipping or repeating a row.
 */
#include "db/dataset.h"
#include "db/keysetpages.h"
#include "testdb.h"

#include <QSqlQuery>
#include <QTest>

// The two keyset readers on ten customers, below any window: the windowed DataSet walked a
// row at a time past its four-row window, and the pages of KeysetPages. Each order has
// ties, empty values (nulls and an empty text) and a key that breaks the ties.
class TstKeysets : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void windowWalk_data();
    void windowWalk();
    void seekWindow_data();
    void seekWindow();
    void pages_data();
    void pages();

  private:
    // Made in init and released in cleanup, so it lives only while one test function or data row
    // runs.
    std::unique_ptr<TestDb> m_db;
};

using Keys = QList<int>;

void TstKeysets::init() {
    m_db = std::make_unique<TestDb>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    // CARTAOADICIONAL: text with nulls and an empty text; CODPROFISSAO: a number with
    // nulls; CLIENTE: text that is never empty.
    const struct {
        // CODCLIENTE, distinct from 1 to 10; every expected order breaks ties on it.
        int code;
        // nullptr is inserted as NULL and "" as an empty text, so customer 7 sorts after the null
        // cards and before A.
        const char *card;
        int profession; // 0: none
        const char *name;
    } rows[] = {{1, "C", 30, "E"},     {2, nullptr, 0, "D"},  {3, "A", 10, "C"}, {4, "B", 0, "B"},
                {5, nullptr, 20, "A"}, {6, "A", 10, "E"},     {7, "", 0, "D"},   {8, "C", 30, "C"},
                {9, "B", 20, "B"},     {10, nullptr, 10, "A"}};
    // A zero profession and a null card pointer both become a null QVariant, giving null cards on
    // 2, 5, 10 and null professions on 2, 4, 7.
    for (const auto &r : rows)
        QVERIFY(m_db->exec("INSERT INTO Clientes (CODCLIENTE, CARTAOADICIONAL, CODPROFISSAO, "
                           "CLIENTE) VALUES (?, ?, ?, ?)",
                           {r.code, r.card ? QVariant(QString::fromUtf8(r.card)) : QVariant(),
                            r.profession ? QVariant(r.profession) : QVariant(),
                            QString::fromUtf8(r.name)}));
}

void TstKeysets::cleanup() {
    m_db.reset();
}

void TstKeysets::windowWalk_data() {
    QTest::addColumn<QString>("order");
    QTest::addColumn<int>("start"); // 0: from the first row (forward) or the last (back)
    QTest::addColumn<bool>("forward");
    QTest::addColumn<Keys>("expected"); // the rows met after the start, in walking order
    // Ascending, empty values first, ties by card number.
    QTest::newRow("key, from the first")
        << "CODCLIENTE" << 0 << true << Keys{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    QTest::newRow("key, from the last back")
        << "CODCLIENTE" << 0 << false << Keys{10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    QTest::newRow("key, after 4") << "CODCLIENTE" << 4 << true << Keys{5, 6, 7, 8, 9, 10};
    QTest::newRow("key, before 4") << "CODCLIENTE" << 4 << false << Keys{3, 2, 1};
    QTest::newRow("key, after the last") << "CODCLIENTE" << 10 << true << Keys{};
    QTest::newRow("key, before the first") << "CODCLIENTE" << 1 << false << Keys{};

    // Ascending by card: nulls 2, 5, 10, then the empty text 7, then A 3, 6, B 4, 9, C 1, 8, each
    // tie by CODCLIENTE.
    QTest::newRow("text with nulls, from the first")
        << "CARTAOADICIONAL" << 0 << true << Keys{2, 5, 10, 7, 3, 6, 4, 9, 1, 8};
    QTest::newRow("text with nulls, from the last back")
        << "CARTAOADICIONAL" << 0 << false << Keys{8, 1, 9, 4, 6, 3, 7, 10, 5, 2};
    QTest::newRow("text with nulls, after the first null")
        << "CARTAOADICIONAL" << 2 << true << Keys{5, 10, 7, 3, 6, 4, 9, 1, 8};
    QTest::newRow("text with nulls, before the first null")
        << "CARTAOADICIONAL" << 2 << false << Keys{};
    QTest::newRow("text with nulls, after the empty text")
        << "CARTAOADICIONAL" << 7 << true << Keys{3, 6, 4, 9, 1, 8};
    QTest::newRow("text with nulls, before the empty text")
        << "CARTAOADICIONAL" << 7 << false << Keys{10, 5, 2};
    QTest::newRow("text with nulls, after a tie")
        << "CARTAOADICIONAL" << 6 << true << Keys{4, 9, 1, 8};
    QTest::newRow("text with nulls, before a tie")
        << "CARTAOADICIONAL" << 6 << false << Keys{3, 7, 10, 5, 2};
    QTest::newRow("text with nulls, before the last")
        << "CARTAOADICIONAL" << 8 << false << Keys{1, 9, 4, 6, 3, 7, 10, 5, 2};

    // Nulls 2, 4, 7 first, then profession 10 (3, 6, 10), 20 (5, 9) and 30 (1, 8).
    QTest::newRow("number with nulls, from the first")
        << "CODPROFISSAO" << 0 << true << Keys{2, 4, 7, 3, 6, 10, 5, 9, 1, 8};
    QTest::newRow("number with nulls, from the last back")
        << "CODPROFISSAO" << 0 << false << Keys{8, 1, 9, 5, 10, 6, 3, 7, 4, 2};
    QTest::newRow("number with nulls, after the last null")
        << "CODPROFISSAO" << 7 << true << Keys{3, 6, 10, 5, 9, 1, 8};
    QTest::newRow("number with nulls, before the first value")
        << "CODPROFISSAO" << 3 << false << Keys{7, 4, 2};
    QTest::newRow("number with nulls, after a tie")
        << "CODPROFISSAO" << 10 << true << Keys{5, 9, 1, 8};
    QTest::newRow("number with nulls, before a tie")
        << "CODPROFISSAO" << 10 << false << Keys{6, 3, 7, 4, 2};

    // CLIENTE holds each letter twice: A 5, 10, B 4, 9, C 3, 8, D 2, 7, E 1, 6.
    QTest::newRow("text without nulls, from the first")
        << "CLIENTE" << 0 << true << Keys{5, 10, 4, 9, 3, 8, 2, 7, 1, 6};
    QTest::newRow("text without nulls, after a tie")
        << "CLIENTE" << 9 << true << Keys{3, 8, 2, 7, 1, 6};
    QTest::newRow("text without nulls, before a tie")
        << "CLIENTE" << 8 << false << Keys{3, 9, 4, 10, 5};
    QTest::newRow("text without nulls, before the last")
        << "CLIENTE" << 6 << false << Keys{1, 7, 2, 8, 3, 9, 4, 10, 5};
}

void TstKeysets::windowWalk() {
    QFETCH(QString, order);
    QFETCH(int, start);
    QFETCH(bool, forward);
    QFETCH(Keys, expected);
    DataSet d(m_db->db(), QStringLiteral("Clientes"));
    d.setKeyColumns({QStringLiteral("CODCLIENTE")});
    // The smallest window: most steps read past it.
    QVERIFY2(d.openWindow(4, {QStringLiteral("CARTAOADICIONAL"), QStringLiteral("CODPROFISSAO"),
                              QStringLiteral("CLIENTE")}),
             qPrintable(d.lastError()));
    // Sorting comes after openWindow, so first(), last() and locate below all act in the chosen
    // order.
    d.sortBy(order);
    const auto current = [&d] { return d.value(QStringLiteral("CODCLIENTE")).toInt(); };
    Keys met;
    // With a start key the walk begins on that row without recording it; with 0 it begins at an
    // end and records that end, as the expected lists are written.
    if (start) {
        QVERIFY(d.locate(QStringLiteral("CODCLIENTE"), start));
    } else {
        forward ? d.first() : d.last();
        met << current();
    }
    // A step past a window that ended just at the list's end finds that end and stays.
    for (int guard = 0, at = current(); guard < 20 && !(forward ? d.isLast() : d.isFirst());
         ++guard) {
        // The guard of 20, twice the ten rows, ends a walk whose end test never turns true instead
        // of hanging the test.
        forward ? d.next() : d.prior();
        if (current() != at)
            met << current();
        at = current();
    }
    QCOMPARE(met, expected);
    QVERIFY(d.lastError().isEmpty());
}

void TstKeysets::seekWindow_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("found");
    QTest::addColumn<Keys>("window"); // the rows held afterwards, in order
    // The CODCLIENTE of the row the data set stands on after the seek.
    QTest::addColumn<int>("current");
    // The match and two rows each side, from a list in key order.
    QTest::newRow("text, prefix in a tie")
        << "CARTAOADICIONAL" << QVariant("B") << true << Keys{3, 6, 4, 9, 1} << 4;
    QTest::newRow("text, near the end")
        << "CARTAOADICIONAL" << QVariant("C") << true << Keys{4, 9, 1, 8} << 1;
    QTest::newRow("empty text, after the nulls")
        << "CARTAOADICIONAL" << QVariant("") << true << Keys{5, 10, 7, 3, 6} << 7;
    QTest::newRow("number with nulls")
        << "CODPROFISSAO" << QVariant(20) << true << Keys{6, 10, 5, 9, 1} << 5;
    QTest::newRow("name, at the start")
        << "CLIENTE" << QVariant("A") << true << Keys{5, 10, 4} << 5;
    QTest::newRow("name, in the middle")
        << "CLIENTE" << QVariant("D") << true << Keys{3, 8, 2, 7, 1} << 2;
    // Nothing matches: the current customer stays, in the new order.
    QTest::newRow("name, none") << "CLIENTE" << QVariant("Z") << false << Keys{2, 7, 1, 6} << 1;
}

void TstKeysets::seekWindow() {
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(bool, found);
    QFETCH(Keys, window);
    QFETCH(int, current);
    DataSet d(m_db->db(), QStringLiteral("Clientes"));
    d.setKeyColumns({QStringLiteral("CODCLIENTE")});
    QVERIFY2(d.openWindow(4, {QStringLiteral("CARTAOADICIONAL"), QStringLiteral("CODPROFISSAO"),
                              QStringLiteral("CLIENTE")}),
             qPrintable(d.lastError()));
    // Strings seek by prefix and the number exactly. On Z nothing matches, and the data set stays
    // on 1, the row current after opening, now held in name order as 2, 7, 1, 6.
    QCOMPARE(d.seek(column, value,
                    value.typeId() == QMetaType::QString ? DataSet::Prefix : DataSet::Exact),
             found);
    Keys held;
    for (int i = 0; i < d.count(); ++i)
        held << d.valueAt(i, QStringLiteral("CODCLIENTE")).toInt();
    QCOMPARE(held, window);
    QCOMPARE(d.value(QStringLiteral("CODCLIENTE")).toInt(), current);
    QVERIFY(d.lastError().isEmpty());
}

void TstKeysets::pages_data() {
    using Key = KeysetPages::Key;
    QTest::addColumn<QList<Key>>("keys");
    QTest::addColumn<int>("pageRows");
    QTest::addColumn<Keys>("expected");
    const Key code{QStringLiteral("CODCLIENTE"), QStringLiteral("CODCLIENTE")};
    const Key card{QStringLiteral("CARTAOADICIONAL"), QStringLiteral("CARTAOADICIONAL"), true};
    const Key profession{QStringLiteral("CODPROFISSAO"), QStringLiteral("CODPROFISSAO"), true};
    Key name{QStringLiteral("CLIENTE"), QStringLiteral("CLIENTE")};
    // ascending is set after construction. code and card keep the default, which the descending
    // expected orders below show.
    name.ascending = true;
    Key codeUp = code;
    codeUp.ascending = true;
    // Newest first, empty values last, ties by the key.
    QTest::newRow("key, pages of 3")
        << QList<Key>{code} << 3 << Keys{10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    // Descending by card: C 8, 1, B 9, 4, A 6, 3, the empty 7, then nulls 10, 5, 2, with ties by
    // code descending.
    QTest::newRow("text with nulls, one a page")
        << QList<Key>{card, code} << 1 << Keys{8, 1, 9, 4, 6, 3, 7, 10, 5, 2};
    QTest::newRow("text with nulls, pages of 4")
        << QList<Key>{card, code} << 4 << Keys{8, 1, 9, 4, 6, 3, 7, 10, 5, 2};
    QTest::newRow("number with nulls, pages of 3")
        << QList<Key>{profession, code} << 3 << Keys{8, 1, 9, 5, 10, 6, 3, 7, 4, 2};
    QTest::newRow("number with nulls, pages of 2")
        << QList<Key>{profession, code} << 2 << Keys{8, 1, 9, 5, 10, 6, 3, 7, 4, 2};
    QTest::newRow("ascending text, pages of 3")
        << QList<Key>{name, codeUp} << 3 << Keys{5, 10, 4, 9, 3, 8, 2, 7, 1, 6};
    // Names ascend while ties fall back on code descending, so each letter pair is reversed: A
    // gives 10 then 5.
    QTest::newRow("ascending then descending, pages of 4")
        << QList<Key>{name, code} << 4 << Keys{10, 5, 9, 4, 8, 3, 7, 2, 6, 1};
    // A page of 20 is larger than the ten rows, so one call reads them all.
    QTest::newRow("one page for all")
        << QList<Key>{card, code} << 20 << Keys{8, 1, 9, 4, 6, 3, 7, 10, 5, 2};
}

void TstKeysets::pages() {
    QFETCH(QList<KeysetPages::Key>, keys);
    QFETCH(int, pageRows);
    QFETCH(Keys, expected);
    KeysetPages pages(m_db->db(),
                      QStringLiteral("SELECT CODCLIENTE, CARTAOADICIONAL, CODPROFISSAO, CLIENTE "
                                     "FROM Clientes WHERE CODCLIENTE > ?"),
                      {0}, keys);
    QVector<QSqlRecord> rows;
    QString error;
    // Each next appends one page to rows. With one-row pages, ten pages plus any call needed to
    // reach the end stay under the guard of 20.
    for (int guard = 0; guard < 20 && !pages.atEnd(); ++guard) {
        const qsizetype before = rows.size();
        QVERIFY2(pages.next(pageRows, rows, &error), qPrintable(error));
        QVERIFY(rows.size() - before <= pageRows);
    }
    Keys met;
    for (const QSqlRecord &r : rows)
        met << r.value(QStringLiteral("CODCLIENTE")).toInt();
    QCOMPARE(met, expected);
    // The whole statement orders the same way.
    QSqlQuery q(m_db->db());
    // orderedSelect keeps the one placeholder, bound to 0 again, and its whole result must match
    // the paged order.
    QVERIFY(q.prepare(pages.orderedSelect()));
    q.addBindValue(0);
    QVERIFY(q.exec());
    Keys whole;
    while (q.next())
        whole << q.value(0).toInt();
    QCOMPARE(whole, expected);
}

QTEST_MAIN(TstKeysets)
#include "tst_keysets.moc"
