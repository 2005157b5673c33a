// The till's receipt files: any bytes are read to a document or a reason, never more
// than the size and depth the layout allows, and the same bytes read the same way.
#include "domain/receipts/receiptreader.h"
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Fuzz::start();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const ReceiptReader::Document d = ReceiptReader::read(bytes);
    const QString shown = QString::fromLatin1(bytes.left(200).toHex());
    FUZZ_CHECK((d.kind == ReceiptReader::Kind::Unreadable) ==
                   (d.problem != ReceiptReader::Problem::None),
               shown);
    if (bytes.size() > ReceiptReader::MaxBytes)
        FUZZ_CHECK(d.problem == ReceiptReader::Problem::TooBig, shown);
    const ReceiptReader::Document again = ReceiptReader::read(bytes);
    FUZZ_CHECK(again.kind == d.kind && again.problem == d.problem &&
                   again.accessKey == d.accessKey && again.customerCpf == d.customerCpf,
               shown);
    return 0;
}
