/*
 * Reads the built PDF through the pdftotext and pdfimages tools and checks it against the program.
 * The contents pages must list headings that really sit on the pages they name, and every menu
 * caption must appear in the text. Every window the menu opens must have a picture with real
 * drawing in it, and the PDF must hold at least that many large images. The admin init command
 * must copy the PDF byte for byte into a new installation. initTestCase reads the text twice, once
 * laid out and split by page and once as folded running text, and the checks share both.
 */
#include "adminrun.h"
#include "foundation/manualfile.h"
#include "ui/shell/mainwindow.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

// The manual the build made: its contents, its pictures and its copy in a new installation.
class TstManualPdf : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void contentsGiveEachHeadingsPage();
    void describesEveryMenuEntry();
    void picturesEveryWindowTheMenuOpens();
    void initPutsItInTheInstallation();

  private:
    static QString pdfText(const QStringList &options);
    // pdftotext with -layout ends each page with a form feed, so splitting on it gives pages in
    // order, with page n at index n - 1.
    QStringList m_pages; // as laid out, one per page
    QString m_text;      // in reading order, spaces and line breaks folded
};

// Runs pdftotext with the given options on the built PDF, writing to standard output. A run over
// 60 seconds or a non-zero exit gives an empty string, which the checks in initTestCase then fail
// on.
QString TstManualPdf::pdfText(const QStringList &options) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            options + QStringList{QStringLiteral(LUMIVAR_MANUAL_PDF), QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

void TstManualPdf::initTestCase() {
    QVERIFY2(QFile::exists(QStringLiteral(LUMIVAR_MANUAL_PDF)), LUMIVAR_MANUAL_PDF);
    m_pages = pdfText({QStringLiteral("-layout")}).split(u'\f');
    m_text = pdfText({}).simplified();
    QVERIFY2(m_pages.size() > 20, qPrintable(QString::number(m_pages.size())));
    QVERIFY(!m_text.isEmpty());
}

void TstManualPdf::contentsGiveEachHeadingsPage() {
    // Index 1 is the second page, where the contents must start.
    QVERIFY(m_pages.value(1).contains(QStringLiteral("Sumário")));
    // Contents lines end in a page number; the contents run until the first page named.
    static const QRegularExpression line(QStringLiteral("^\\s*(\\S.*?\\S)\\s+(\\d+)\\s*$"));
    QList<QPair<QString, int>> entries;
    int firstChapter = 0;
    // The first entry's page number sets the end: with it at 5, pages 2 to 4 (indices 1 to 3) are
    // read, since page + 1 must stay below 5.
    for (int page = 1; page < m_pages.size() && (!firstChapter || page + 1 < firstChapter);
         ++page) {
        for (const QString &l : m_pages[page].split(u'\n')) {
            const auto m = line.match(l);
            // Lines beginning with Página also end in a number but are not contents entries.
            if (!m.hasMatch() || l.trimmed().startsWith(QStringLiteral("Página ")))
                continue;
            entries << qMakePair(m.captured(1), m.captured(2).toInt());
            if (!firstChapter)
                firstChapter = entries.last().second;
        }
    }
    QVERIFY2(entries.size() >= 40, qPrintable(QString::number(entries.size())));
    int previous = 0;
    for (const auto &[title, page] : entries) {
        QVERIFY2(page >= previous, qPrintable(title));
        previous = page;
        QVERIFY2(page <= m_pages.size(), qPrintable(title));
        // Whitespace is folded on the page as well, so a heading spread over layout spacing still
        // matches.
        QVERIFY2(m_pages[page - 1].simplified().contains(title),
                 qPrintable(QStringLiteral("%1 não está na página %2").arg(title).arg(page)));
    }
    for (const char *chapter :
         {"1. Primeiros passos", "2. Clientes", "3. Compras e pontos", "4. Brindes e resgates",
          "5. Gerência", "6. Usuários e direitos", "7. Administração", "8. Privacidade",
          "Glossário", "Índice de teclas"}) {
        const bool listed = std::any_of(entries.begin(), entries.end(), [&](const auto &e) {
            return e.first == QString::fromUtf8(chapter);
        });
        QVERIFY2(listed, chapter);
    }
}

void TstManualPdf::describesEveryMenuEntry() {
    const QList<MenuEntry> entries = MainWindow::entries();
    QVERIFY(entries.size() > 30);
    for (MenuEntry e : entries) {
        const QString caption = MainWindow::caption(e);
        QVERIFY2(m_text.contains(caption), qPrintable(caption));
    }
}

void TstManualPdf::picturesEveryWindowTheMenuOpens() {
    QFile list(QStringLiteral(LUMIVAR_MANUAL_PICTURES "/lista.txt"));
    QVERIFY(list.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList pictured;
    for (const QString &l : QString::fromUtf8(list.readAll()).split(u'\n', Qt::SkipEmptyParts))
        pictured << l.section(u'\t', 0, 0);
    // The windows before the main window: the first start and the login.
    QVERIFY(pictured.contains("FormPrimeiraExecucao"));
    QVERIFY(pictured.contains("Login"));
    for (MenuEntry e : MainWindow::leafEntries()) {
        // These start another program or end this one.
        if (e == MenuEntry::Exit || e == MenuEntry::Calculator || e == MenuEntry::RegionalSettings)
            continue;
        const QString name = MainWindow::itemName(e);
        QVERIFY2(pictured.contains(name), qPrintable(MainWindow::caption(e)));
    }
    for (const QString &id : pictured) {
        const QImage img(QStringLiteral(LUMIVAR_MANUAL_PICTURES "/") + id + QStringLiteral(".png"));
        QVERIFY2(img.width() >= 100 && img.height() >= 60, qPrintable(id));
        // A window drawn, not an empty area: several colours.
        QSet<QRgb> colours;
        // Sampling every second pixel both ways is enough to tell a drawn window from a flat area.
        for (int x = 0; x < img.width(); x += 2)
            for (int y = 0; y < img.height(); y += 2)
                colours << img.pixel(x, y);
        QVERIFY2(colours.size() >= 3, qPrintable(id));
    }
    // And the PDF carries them at their size, not as a missing-image sign.
    QProcess images;
    images.start(QStringLiteral("pdfimages"),
                 {QStringLiteral("-list"), QStringLiteral(LUMIVAR_MANUAL_PDF)});
    QVERIFY(images.waitForFinished(60000) && images.exitCode() == 0);
    int large = 0;
    for (const QString &row : QString::fromUtf8(images.readAllStandardOutput()).split(u'\n')) {
        const QStringList f = row.simplified().split(u' ');
        // pdfimages -list prints one row per image with the type third and the width fourth. The
        // header row has no image type, and a width of at least 100 leaves small images out.
        if (f.size() > 4 && f.at(2) == QStringLiteral("image") && f.at(3).toInt() >= 100)
            ++large;
    }
    QVERIFY2(
        large >= pictured.size(),
        qPrintable(QStringLiteral("%1 imagens para %2 janelas").arg(large).arg(pictured.size())));
}

void TstManualPdf::initPutsItInTheInstallation() {
    QTemporaryDir dir;
    // The home lies inside the temporary directory, which is removed when dir goes out of scope.
    const QString home = dir.filePath(QStringLiteral("Lumivar"));
    QProcessEnvironment env;
    env.insert(QStringLiteral("LUMIVAR_INITIAL_PASSWORD"), QStringLiteral("AB12"));
    const AdminRun r = runAdmin(home, {QStringLiteral("init")}, env);
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QFile copy(home + QStringLiteral("/Manual/") + ManualFile::fileName);
    QVERIFY2(copy.open(QIODevice::ReadOnly), qPrintable(r.out + r.err));
    QFile built(QStringLiteral(LUMIVAR_MANUAL_PDF));
    QVERIFY(built.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), built.readAll());
    QVERIFY2(r.out.contains(QStringLiteral("Manual de Operação: ")), qPrintable(r.out));
}

QTEST_MAIN(TstManualPdf)
#include "tst_manualpdf.moc"
