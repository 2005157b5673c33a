// The fuzz targets as regression tests: every file under the folders named on the
// command line goes through the harness once, in name order. A crash, a sanitizer report
// or a failed check in the harness fails the run; a folder without files fails too, so
// that a missing corpus is never a silent pass.
#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char **argv) {
    QTextStream out(stdout);
    int total = 0;
    for (int i = 1; i < argc; ++i) {
        const QString folder = QFile::decodeName(argv[i]);
        QStringList files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        files.sort();
        if (files.isEmpty()) {
            QTextStream(stderr) << "no inputs in " << folder << "\n";
            return 1;
        }
        for (const QString &file : files) {
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly)) {
                QTextStream(stderr) << "cannot read " << file << "\n";
                return 1;
            }
            const QByteArray bytes = f.readAll();
            out << "replay " << file << " (" << bytes.size() << " bytes)" << Qt::endl;
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.constData()),
                                   size_t(bytes.size()));
        }
        total += int(files.size());
    }
    out << total << " passed, 0 failed" << Qt::endl;
    return 0;
}
