// Builds the operating manual: the chapters (Markdown, one file each) with the pictures of
// the real windows, into one A4 PDF with a cover, a table of contents and page numbers.
//
//   lumivar-manual SOURCE-FOLDER PDF PICTURES-FOLDER
//
// LUMIVAR_HOME names an installation with the demonstration sample; its windows are
// photographed offscreen.

#include "windowpictures.h"

#include "db/connection.h"
#include "foundation/rotinasgerais.h"
#include "ui/shell/mainwindow.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextStream>
#include <cmath>
#include <memory>
#include <vector>

namespace {
// Used for the logo, the chapter and section headings and the cover text.
const QColor ink(0x1d, 0x4e, 0x63);
const QColor gold(0xf0, 0xb4, 0x2c);
const QString title = QStringLiteral("Lumivar - Manual de Operação");
// Text of the placeholder paragraphs in the contents, followed by a counter. style() collects the
// blocks that begin with it, and fillContents overwrites them with each heading and its page.
const QString tocMarker = QStringLiteral("SUMARIO-LINHA-");

// The manual's own mark: a loyalty card with a star, no shop's name on it.
void drawLogo(QPainter &p, const QRectF &r) {
    // Every size is a fraction of r, so the mark scales to any rectangle. save and restore leave
    // the caller's painter state as it was.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal radius = r.height() * 0.12;
    QLinearGradient fill(r.topLeft(), r.bottomRight());
    fill.setColorAt(0, ink.lighter(135));
    fill.setColorAt(1, ink);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(r, radius, radius);
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawRect(QRectF(r.left(), r.top() + r.height() * 0.62, r.width(), r.height() * 0.1));
    const QPointF c(r.left() + r.width() * 0.30, r.top() + r.height() * 0.36);
    const qreal outer = r.height() * 0.24, inner = outer * 0.42;
    QPainterPath star;
    // Ten points alternating between the outer and inner radius every 36 degrees, starting
    // straight up.
    for (int i = 0; i < 10; ++i) {
        const qreal a = -M_PI / 2 + i * M_PI / 5;
        const qreal len = i % 2 ? inner : outer;
        const QPointF pt(c.x() + len * std::cos(a), c.y() + len * std::sin(a));
        i ? star.lineTo(pt) : star.moveTo(pt);
    }
    star.closeSubpath();
    p.setBrush(gold);
    p.drawPath(star);
    p.setBrush(QColor(255, 255, 255, 200));
    // Three white bars, each 6% of the width shorter than the one above.
    for (int i = 0; i < 3; ++i)
        p.drawRoundedRect(QRectF(r.left() + r.width() * 0.58,
                                 r.top() + r.height() * (0.2 + 0.13 * i),
                                 r.width() * (0.3 - 0.06 * i), r.height() * 0.06),
                          r.height() * 0.03, r.height() * 0.03);
    p.restore();
}

QImage logoImage(int width) {
    // A 5:8 image, e.g. 480 gives 480 by 300, with the mark inset by 4 pixels on each side.
    QImage img(width, width * 5 / 8, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    drawLogo(p, QRectF(img.rect()).adjusted(4, 4, -4, -4));
    return img;
}

QString normalized(QString s) {
    // Collapses runs of whitespace and trims, so a line break in the Markdown cannot hide a menu
    // caption from the check in main.
    return s.simplified();
}

// Lays out the contents and each chapter as separate QTextDocuments on the PDF device, with the
// page size equal to the body rectangle. Each part therefore starts on a new page, and its page
// numbers are its own page index offset by m_firstPage. The calls go build, then fillContents,
// then print.
class Manual {
    struct Heading {
        // part indexes m_parts. heading is the block in its chapter, tocBlock its line in the
        // contents, and tocFormat the character format used each time that line is rewritten.
        int part; // which document: 0 the contents, then the chapters
        int level;
        QString text;
        QTextBlock heading;
        QTextBlock tocBlock = {};
        QTextCharFormat tocFormat = {};
    };

  public:
    Manual(QPdfWriter &pdf) : m_pdf(pdf) {
        // The margins are 20 mm at the sides and 22 mm at the top and bottom, in device dots.
        m_body = QRectF(mm(20), mm(22), pdf.width() - mm(40), pdf.height() - mm(44));
    }

    // Example at 300 dpi: 20 mm is 20 * 300 / 25.4, about 236 dots.
    qreal mm(qreal v) const { return v * m_pdf.resolution() / 25.4; }

    bool build(const QStringList &chapters, const QList<WindowPictures::Picture> &pictures,
               QStringList *problems) {
        // The contents (a marker paragraph per heading, filled in once the pages are known)
        // and every chapter are documents of their own, so each starts on a page of its own
        // and its pages follow from the page counts of those before it.
        QString contents = QStringLiteral("# Sumário\n\n");
        // Only lines starting "# " or "## " get a marker, matching the level 1 and 2 headings that
        // style() records from the chapters.
        int entries = 0;
        for (const QString &md : chapters)
            for (const QString &line : md.split(u'\n'))
                if (line.startsWith(QStringLiteral("# ")) || line.startsWith(QStringLiteral("## ")))
                    contents += QStringLiteral("%1%2\n\n").arg(tocMarker).arg(entries++);
        QList<QTextBlock> markers;
        QStringList used;
        // The contents document comes first, as part 0.
        for (const QString &md : QStringList{contents} + chapters) {
            QTextDocument &doc = *m_parts.emplace_back(std::make_unique<QTextDocument>());
            doc.documentLayout()->setPaintDevice(&m_pdf);
            doc.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 10));
            doc.setDocumentMargin(0);
            doc.setPageSize(m_body.size());
            // After the text: setting it clears the document's resources.
            doc.setMarkdown(md, QTextDocument::MarkdownDialectGitHub);
            for (const WindowPictures::Picture &p : pictures)
                doc.addResource(QTextDocument::ImageResource,
                                QUrl(QStringLiteral("janela:") + p.id), p.image);
            style(int(m_parts.size()) - 1, pictures, &markers, &used, problems);
        }
        if (markers.size() != m_headings.size())
            *problems << QStringLiteral("o sumário tem %1 linhas para %2 títulos")
                             .arg(markers.size())
                             .arg(m_headings.size());
        // Markers and headings are paired in order. Any surplus on either side stays unpaired.
        for (int i = 0; i < m_headings.size() && i < markers.size(); ++i)
            m_headings[i].tocBlock = markers[i];
        for (const WindowPictures::Picture &p : pictures)
            if (!used.contains(p.id))
                *problems << QStringLiteral("A janela \"%1\" (%2) foi fotografada mas o manual "
                                            "não a mostra.")
                                 .arg(p.title, p.id);
        // Fails if problems holds anything, including entries it already held on entry.
        return problems->isEmpty();
    }

    // Page numbers of the headings are known once laid out; writing them may move the
    // text, so it is laid out again until they agree.
    void fillContents() {
        QTextCharFormat plain;
        plain.setFontPointSize(10.5);
        // This first pass writes "\t000" after each title so the first layout reserves room for a
        // three-digit page number.
        for (Heading &h : m_headings) {
            QTextCursor c(h.tocBlock);
            QTextBlockFormat f = c.blockFormat();
            const qreal indent = h.level == 1 ? 0 : mm(6);
            f.setLeftMargin(indent);
            // The page number ends at the right margin, on the title's line; the layout
            // scales tab positions from 96 dots per inch to the device's, as image sizes.
            const qreal tab = (m_body.width() - indent - mm(1)) * 96.0 / m_pdf.logicalDpiX();
            f.setTabPositions({QTextOption::Tab(tab, QTextOption::RightTab)});
            f.setTopMargin(h.level == 1 ? mm(2.5) : 0);
            f.setBottomMargin(0);
            c.setBlockFormat(f);
            h.tocFormat = plain;
            h.tocFormat.setFontWeight(h.level == 1 ? QFont::Bold : QFont::Normal);
            c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            c.insertText(h.text + QStringLiteral("\t000"), h.tocFormat);
        }
        // Runs at most four rounds and stops early when a round changes no line. If numbers still
        // move after the fourth, the last ones written stay.
        for (int round = 0; round < 4; ++round) {
            paginate();
            bool changed = false;
            for (Heading &h : m_headings) {
                const QString page = QString::number(pageOf(h));
                const QString text = h.text + u'\t' + page;
                if (h.tocBlock.text() == text)
                    continue;
                changed = true;
                QTextCursor t(h.tocBlock);
                t.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
                t.insertText(text, h.tocFormat);
            }
            if (!changed)
                break;
        }
    }

    // The printed page of a heading: its part's first page plus the page, within the part,
    // where its first line is drawn (a page break moves the line, not the block's top).
    int pageOf(const Heading &h) const {
        const QTextLayout *l = h.heading.layout();
        // Example: a first line at 2.5 body heights into its part lands on the part's first page
        // plus 2.
        const qreal y = l->position().y() + (l->lineCount() ? l->lineAt(0).y() : 0);
        return m_firstPage[h.part] + int(y / m_body.height());
    }

    int pages() {
        paginate();
        // The last entry is the page after the final one, so subtracting 1 gives the final page
        // number. The count includes the cover.
        return m_firstPage.last() - 1;
    }

    QString plainText() const {
        QStringList parts;
        for (const auto &doc : m_parts)
            parts << doc->toPlainText();
        return parts.join(u'\n');
    }

    void print() {
        // The cover goes on the page the writer starts with, and newPage opens each text page.
        // Each page shifts the part up by i body heights and clips to that slice.
        paginate();
        QPainter p(&m_pdf);
        cover(p);
        const qreal h = m_body.height();
        for (size_t part = 0; part < m_parts.size(); ++part)
            for (int i = 0; i < m_parts[part]->pageCount(); ++i) {
                m_pdf.newPage();
                const int page = m_firstPage[part] + i;
                decorate(p, page, chapterOn(page));
                p.save();
                p.translate(m_body.left(), m_body.top() - i * h);
                QAbstractTextDocumentLayout::PaintContext ctx;
                ctx.clip = QRectF(0, i * h, m_body.width(), h);
                p.setClipRect(ctx.clip);
                m_parts[part]->documentLayout()->draw(&p, ctx);
                p.restore();
            }
    }

  private:
    // Page 1 is the cover; each part starts on the page after the previous part's last. The
    // layout catches up lazily; the page count makes it finish.
    void paginate() {
        // Example: contents of 1 page and chapters of 3 and 5 pages give {2, 3, 6, 11}, so the
        // last page is 10.
        m_firstPage = {2};
        for (const auto &doc : m_parts)
            m_firstPage << m_firstPage.last() + doc->pageCount();
    }

    void style(int part, const QList<WindowPictures::Picture> &pictures, QList<QTextBlock> *markers,
               QStringList *used, QStringList *problems) {
        QTextDocument &doc = *m_parts[part];
        struct Image {
            int pos;
            QTextImageFormat format;
        };
        QList<Image> images;
        // One walk over the blocks collects the contents markers, styles headings of levels 1 to
        // 3, records the level 1 and 2 headings of chapters and notes every image fragment.
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            const int level = b.blockFormat().headingLevel();
            if (b.text().startsWith(tocMarker))
                *markers << b;
            if (level >= 1 && level <= 3) {
                QTextCursor c(b);
                QTextBlockFormat bf = b.blockFormat();
                if (level == 1) {
                    bf.setBottomMargin(mm(5));
                } else {
                    bf.setTopMargin(mm(level == 2 ? 5 : 3));
                    bf.setBottomMargin(mm(1.5));
                }
                c.setBlockFormat(bf);
                c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
                QTextCharFormat cf;
                // Clears the size adjustment the Markdown import gives headings, so the point size
                // set next is the one drawn.
                cf.setProperty(QTextFormat::FontSizeAdjustment, 0);
                cf.setFontPointSize(level == 1 ? 20 : level == 2 ? 14 : 11.5);
                cf.setFontWeight(QFont::Bold);
                cf.setForeground(level == 3 ? QColor(Qt::black) : ink);
                c.mergeCharFormat(cf);
                // The contents list the chapters, not themselves.
                if (level <= 2 && part > 0)
                    m_headings << Heading{part, level, b.text(), b};
            }
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                if (f.charFormat().isImageFormat())
                    images << Image{f.position(), f.charFormat().toImageFormat()};
            }
        }
        for (Image &img : images) {
            const QString name = img.format.name();
            const auto p = std::find_if(pictures.begin(), pictures.end(), [&](const auto &pic) {
                // build() registered every picture under "janela:" plus its id, so the image name
                // must match exactly that.
                return QStringLiteral("janela:") + pic.id == name;
            });
            if (p == pictures.end()) {
                *problems
                    << QStringLiteral("O manual mostra %1, que não foi fotografada.").arg(name);
                continue;
            }
            *used << p->id;
            // Screen pixels printed at about 120 per inch, never wider than the text.
            qreal w = p->image.width() * m_pdf.resolution() / 120.0;
            qreal hgt = p->image.height() * w / p->image.width();
            const qreal scale = std::min({1.0, m_body.width() / w, m_body.height() * 0.62 / hgt});
            // Like tab positions, image sizes are scaled from 96 dots per inch to the device's.
            img.format.setWidth(w * scale * 96.0 / m_pdf.logicalDpiX());
            img.format.setHeight(hgt * scale * 96.0 / m_pdf.logicalDpiY());
            // Selects the single object character at the image's position and replaces its format,
            // then centres its block.
            QTextCursor c(&doc);
            c.setPosition(img.pos);
            c.setPosition(img.pos + 1, QTextCursor::KeepAnchor);
            c.setCharFormat(img.format);
            QTextBlockFormat centred = c.blockFormat();
            centred.setAlignment(Qt::AlignCenter);
            centred.setTopMargin(mm(2));
            centred.setBottomMargin(mm(1));
            c.setBlockFormat(centred);
        }
    }

    // The last level 1 heading whose page is at or before page. Pages before the first chapter,
    // such as the contents, get an empty string.
    QString chapterOn(int page) const {
        QString current;
        for (const Heading &h : m_headings)
            if (h.level == 1 && pageOf(h) <= page)
                current = h.text;
        return current;
    }

    // Logo, name, subtitle, line and version are drawn at fixed distances from the top, centred
    // across the full page width.
    void cover(QPainter &p) {
        const qreal w = m_pdf.width();
        drawLogo(p, QRectF((w - mm(90)) / 2, mm(60), mm(90), mm(56)));
        p.setPen(ink);
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPointSizeF(30);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(0, mm(135), w, mm(16)), Qt::AlignCenter, QStringLiteral("Lumivar"));
        f.setPointSizeF(20);
        f.setBold(false);
        p.setFont(f);
        p.drawText(QRectF(0, mm(153), w, mm(12)), Qt::AlignCenter,
                   QStringLiteral("Manual de Operação"));
        f.setPointSizeF(12);
        p.setFont(f);
        p.setPen(Qt::darkGray);
        p.drawText(QRectF(0, mm(170), w, mm(8)), Qt::AlignCenter,
                   QStringLiteral("Gestão de Programa de Fidelidade"));
        p.drawText(QRectF(0, mm(250), w, mm(8)), Qt::AlignCenter,
                   QStringLiteral("Versão ") + RotinasGerais::VersaoPrograma());
    }

    void decorate(QPainter &p, int page, const QString &chapter) {
        p.save();
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPointSizeF(8.5);
        p.setFont(f);
        p.setPen(QPen(QColor(0xb0, 0xb0, 0xb0), mm(0.25)));
        const qreal left = m_body.left(), right = m_body.right();
        // The rules are 14 mm from the top and bottom edges. The logo, title and chapter sit above
        // the top rule and the page number below the bottom rule.
        const qreal top = mm(14), bottom = m_pdf.height() - mm(14);
        p.drawLine(QPointF(left, top), QPointF(right, top));
        p.drawLine(QPointF(left, bottom), QPointF(right, bottom));
        drawLogo(p, QRectF(left, top - mm(6.5), mm(8), mm(5)));
        p.setPen(Qt::darkGray);
        p.drawText(QRectF(left + mm(10), top - mm(6.5), right - left, mm(5)),
                   Qt::AlignLeft | Qt::AlignVCenter, title);
        p.drawText(QRectF(left, top - mm(6.5), right - left, mm(5)),
                   Qt::AlignRight | Qt::AlignVCenter, chapter);
        p.drawText(QRectF(left, bottom + mm(1.5), right - left, mm(5)),
                   Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Página %1").arg(page));
        p.restore();
    }

    QPdfWriter &m_pdf;
    std::vector<std::unique_ptr<QTextDocument>> m_parts; // the contents, then the chapters
    QList<int> m_firstPage;
    QRectF m_body;
    QList<Heading> m_headings;
};

// Prints each problem with the program's prefix and gives main the exit status 1.
int fail(const QStringList &problems) {
    QTextStream err(stderr);
    for (const QString &p : problems)
        err << "lumivar-manual: " << p << '\n';
    return 1;
}
} // namespace

// The offscreen platform says, for every window, what it cannot do; nothing of it matters
// for a picture.
void quietPlatform(QtMsgType type, const QMessageLogContext &context, const QString &msg) {
    // Drops only messages with this prefix. Everything else is printed in Qt's usual format.
    if (msg.startsWith(QStringLiteral("This plugin does not support")))
        return;
    QTextStream(stderr) << qFormatLogMessage(type, context, msg) << '\n';
}

int main(int argc, char **argv) {
    // Installed before QApplication exists, so messages from starting the platform are filtered
    // too.
    qInstallMessageHandler(quietPlatform);
    // The offscreen platform is used only if the caller chose none.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return fail({QStringLiteral("uso: lumivar-manual PASTA-DOS-CAPITULOS ARQUIVO.pdf "
                                    "PASTA-DAS-FIGURAS")});
    const QDir source(args[1]);
    const QString pdfPath = args[2];
    const QDir picturesDir(args[3]);

    QStringList chapters;
    for (const QString &name :
         source.entryList({QStringLiteral("[0-9]*.md")}, QDir::Files, QDir::Name)) {
        QFile f(source.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            return fail({QStringLiteral("não foi possível ler %1").arg(f.fileName())});
        chapters << QString::fromUtf8(f.readAll());
    }
    if (chapters.isEmpty())
        return fail({QStringLiteral("nenhum capítulo em %1").arg(source.path())});

    Connection connection;
    QString error;
    if (!connection.open(&error))
        return fail({QStringLiteral("não foi possível abrir a amostra: %1").arg(error)});
    QStringList problems;
    const QList<WindowPictures::Picture> pictures =
        WindowPictures::take(connection.database(), logoImage(480), &problems);
    if (!problems.isEmpty())
        return fail(problems);
    picturesDir.mkpath(QStringLiteral("."));
    // lista.txt gets one line per picture: the id, a tab and the title.
    QFile list(picturesDir.filePath(QStringLiteral("lista.txt")));
    if (!list.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return fail({QStringLiteral("não foi possível gravar %1").arg(list.fileName())});
    QTextStream listOut(&list);
    for (const WindowPictures::Picture &p : pictures) {
        if (!p.image.save(picturesDir.filePath(p.id + QStringLiteral(".png"))))
            return fail({QStringLiteral("não foi possível gravar a figura %1").arg(p.id)});
        listOut << p.id << '\t' << p.title << '\n';
    }
    list.close();

    // The PDF is written under a .part name. The old PDF is replaced only after printing succeeds.
    QPdfWriter pdf(pdfPath + QStringLiteral(".part"));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setResolution(300);
    pdf.setTitle(title);
    pdf.setCreator(QStringLiteral("Lumivar"));
    Manual manual(pdf);
    if (!manual.build(chapters, pictures, &problems))
        return fail(problems);
    // A menu item the manual does not name has no section yet.
    const QString text = normalized(manual.plainText());
    // Every menu caption, whitespace-normalised, must appear somewhere in the manual's text.
    for (MenuEntry e : MainWindow::entries())
        if (!text.contains(normalized(MainWindow::caption(e))))
            problems << QStringLiteral("o item de menu \"%1\" não é descrito no manual")
                            .arg(MainWindow::caption(e));
    if (!problems.isEmpty())
        return fail(problems);
    // The contents are filled first because print() lays out the parts again and draws the final
    // text.
    manual.fillContents();
    manual.print();
    // The file is checked because print() reports no error of its own.
    if (!QFile::exists(pdfPath + QStringLiteral(".part")))
        return fail({QStringLiteral("o PDF não foi gravado")});
    QFile::remove(pdfPath);
    if (!QFile::rename(pdfPath + QStringLiteral(".part"), pdfPath))
        return fail({QStringLiteral("não foi possível gravar %1").arg(pdfPath)});
    // The page count includes the cover.
    QTextStream(stdout) << pdfPath << ": " << manual.pages() << " páginas, " << pictures.size()
                        << " janelas\n";
    return 0;
}
