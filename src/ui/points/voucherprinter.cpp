#include "ui/points/voucherprinter.h"

#include "foundation/inifile.h"
#include "report/reportlayout.h"
#include "report/reportpainter.h"
#include "ui/kit/messageboxes.h"

#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>

namespace {
bool imprimeTexto(const VoucherData &d, QWidget *owner) {
    QFile porta(ConfigIni::porta());
    const QByteArray bytes = bytesFilipeta(d);
    if (!porta.open(QIODevice::WriteOnly) || porta.write(bytes) != bytes.size() || !porta.flush()) {
        RotinasGerais::ErroGeral(porta.errorString(), owner);
        return false;
    }
    porta.close();
    return true;
}

bool imprimeRelatorio(const VoucherData &d, QWidget *owner, QPrinter *destino) {
    // One row and no detail band: the voucher is the page header and the summary.
    const Report::ListSource umaLinha({Report::Row()});
    const Report::Layout layout = Report::layOut(relatorioFilipeta(d), umaLinha);
    QPrinter padrao(QPrinter::HighResolution);
    QPrinter &printer = destino ? *destino : padrao;
    if (!destino && QPrinterInfo::defaultPrinter().isNull()) {
        RotinasGerais::MensagemErro(QStringLiteral("Nenhuma impressora padrão instalada."), owner);
        return false;
    }
    Report::setUpPrinter(printer, layout);
    QString error;
    if (!Report::print(layout, printer, &error)) {
        RotinasGerais::MensagemErro(error, owner);
        return false;
    }
    return true;
}
} // namespace

bool ImprimeFilipeta(const VoucherData &d, VoucherOutput saida, QWidget *owner, QPrinter *printer) {
    return saida == VoucherOutput::TextoBruto ? imprimeTexto(d, owner)
                                              : imprimeRelatorio(d, owner, printer);
}
