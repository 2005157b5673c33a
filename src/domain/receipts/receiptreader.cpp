/*
 * Parses one XML receipt (root nfeProc) or event (root procEventoNFe) from bytes into a Document.
 * It streams through the XML and keeps the path of local element names from the root. fieldAt uses
 * that path to pick the text elements to read; all others are skipped. Refusals made through
 * refused() return a fresh Document holding only the problem, so any fields read before are
 * dropped. After the last element, the root decides which fields must be present and which kind is
 * set.
 */
#include "domain/receipts/receiptreader.h"

#include <QXmlStreamReader>

namespace ReceiptReader {

namespace {
Document refused(Problem p, const QString &detail = {}) {
    Document d;
    d.problem = p;
    d.detail = detail;
    return d;
}

// The text elements the import uses, by their path from the root (local names).
enum class Field {
    None,
    Model,
    Issued,
    Cnpj,
    Cpf,
    Value,
    Key,
    Status,
    EvKey,
    EvType,
    EvWhen,
    EvStatus
};
Field fieldAt(const QString &path) {
    static const QHash<QString, Field> fields{
        {QStringLiteral("nfeProc/NFe/infNFe/ide/mod"), Field::Model},
        {QStringLiteral("nfeProc/NFe/infNFe/ide/dhEmi"), Field::Issued},
        {QStringLiteral("nfeProc/NFe/infNFe/emit/CNPJ"), Field::Cnpj},
        {QStringLiteral("nfeProc/NFe/infNFe/dest/CPF"), Field::Cpf},
        {QStringLiteral("nfeProc/NFe/infNFe/total/ICMSTot/vNF"), Field::Value},
        {QStringLiteral("nfeProc/protNFe/infProt/chNFe"), Field::Key},
        {QStringLiteral("nfeProc/protNFe/infProt/cStat"), Field::Status},
        {QStringLiteral("procEventoNFe/evento/infEvento/chNFe"), Field::EvKey},
        {QStringLiteral("procEventoNFe/evento/infEvento/tpEvento"), Field::EvType},
        {QStringLiteral("procEventoNFe/evento/infEvento/dhEvento"), Field::EvWhen},
        {QStringLiteral("procEventoNFe/retEvento/infEvento/cStat"), Field::EvStatus},
    };
    return fields.value(path, Field::None);
}

// Trims before converting; text that is not a whole number gives false.
bool toInt(const QString &text, int *out) {
    bool ok = false;
    *out = text.trimmed().toInt(&ok);
    return ok;
}
} // namespace

Document read(const QByteArray &bytes) {
    // Checked here too for callers other than readFolder, which passes up to MaxBytes + 1 bytes.
    if (bytes.size() > MaxBytes)
        return refused(Problem::TooBig);
    // Qt's reader never fetches an external entity; a DTD is refused outright so that no
    // declared entity is expanded either.
    QXmlStreamReader xml(bytes);
    QStringList path;
    Document d;
    QString root;
    auto bad = [&](const QString &what) { return refused(Problem::Malformed, what); };
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            return bad(QStringLiteral("declaração DOCTYPE ou entidade"));
        case QXmlStreamReader::StartElement: {
            // The path grows on every start element and shrinks on every end element, so its size
            // is the depth; one level past MaxDepth refuses the file.
            path << xml.name().toString();
            if (path.size() > MaxDepth)
                return refused(Problem::TooDeep);
            const QString where = path.join(u'/');
            // Only the first element is checked, so a file of another kind stops at its root.
            if (path.size() == 1) {
                root = path.first();
                if (root != QLatin1String("nfeProc") && root != QLatin1String("procEventoNFe"))
                    return refused(Problem::NotReceipt);
            }
            if (where == QLatin1String("nfeProc/NFe/infNFe")) {
                const QString id = xml.attributes().value(QLatin1String("Id")).toString();
                // The Id attribute carries the key after an "NFe" prefix; Run::receipt requires it
                // to equal chNFe.
                d.idKey = id.startsWith(QLatin1String("NFe")) ? id.mid(3) : id;
            } else if (where == QLatin1String("nfeProc/NFe/infNFe/dest")) {
                d.hasDest = true;
            }
            const Field f = fieldAt(where);
            if (f == Field::None)
                break;
            // readElementText sets an error for an element with children. The loop then ends, and
            // that error is reported as malformed.
            const QString text = xml.readElementText().trimmed();
            path.removeLast(); // readElementText consumed the end element
            if (xml.hasError())
                break;
            switch (f) {
            case Field::Model:
                if (!toInt(text, &d.model))
                    return bad(QStringLiteral("ide/mod"));
                break;
            case Field::Issued:
            case Field::EvWhen:
                // An event's time fills the same field as a receipt's issue time, so readFolder
                // sorts events by when they happened. Text that is not a valid ISO date refuses
                // the file.
                d.issued = QDateTime::fromString(text, Qt::ISODate);
                if (!d.issued.isValid())
                    return bad(f == Field::Issued ? QStringLiteral("ide/dhEmi")
                                                  : QStringLiteral("dhEvento"));
                break;
            case Field::Cnpj:
                d.issuerCnpj = text;
                break;
            case Field::Cpf:
                d.customerCpf = text;
                break;
            case Field::Value:
                d.value = text.toDouble(&d.valueRead);
                if (!d.valueRead)
                    return bad(QStringLiteral("vNF"));
                break;
            case Field::Key:
            case Field::EvKey:
                d.accessKey = text;
                // An event has no infNFe Id, so its key fills idKey as well.
                if (f == Field::EvKey)
                    d.idKey = text;
                break;
            case Field::Status:
            case Field::EvStatus:
                if (!toInt(text, &d.status))
                    return bad(QStringLiteral("cStat"));
                break;
            case Field::EvType:
                d.eventType = text;
                break;
            case Field::None:
                break;
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!path.isEmpty())
                path.removeLast();
            break;
        default:
            break;
        }
    }
    if (xml.hasError())
        return bad(xml.errorString());
    // Only event type 110111 becomes a cancellation; any other type returns the fields read with
    // OtherEvent.
    if (root == QLatin1String("procEventoNFe")) {
        if (d.eventType != QLatin1String("110111")) {
            d.problem = Problem::OtherEvent;
            return d;
        }
        if (d.accessKey.isEmpty() || !d.issued.isValid())
            return bad(QStringLiteral("evento sem chNFe ou dhEvento"));
        d.kind = Kind::Cancellation;
        return d;
    }
    // Key and status are not required here; Run::receipt refuses a missing or wrong key or status.
    if (!d.issued.isValid() || !d.valueRead || d.model == 0)
        return bad(QStringLiteral("nota sem ide/dhEmi, ide/mod ou vNF"));
    d.kind = Kind::Receipt;
    return d;
}

} // namespace ReceiptReader
