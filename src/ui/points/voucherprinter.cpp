#include "ui/points/voucherprinter.h"

#include "foundation/rawdevice.h"
#include "report/reportlayout.h"
#include "report/reportpainter.h"
#include "ui/kit/messageboxes.h"

#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>

namespace {
bool printRawText(const VoucherData &d, const WorkstationSettings &workstation, QWidget *owner) {
    // The purchase is already stored: a printer that does not answer never holds the
    // program up for longer than the workstation's wait.
    QString error;
    if (!RawDevice::write(workstation.voucherPort, voucherBytes(d), workstation.voucherWaitMs,
                          &error)) {
        RotinasGerais::ErroGeral(error, owner);
        return false;
    }
    return true;
}

bool printAsReport(const VoucherData &d, QWidget *owner, QPrinter *destino) {
    // One row and no detail band: the voucher is the page header and the summary.
    const Report::ListSource umaLinha({Report::Row()});
    const Report::Layout layout = Report::layOut(voucherDefinition(d), umaLinha);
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

bool ImprimeFilipeta(const VoucherData &d, VoucherOutput saida,
                     const WorkstationSettings &workstation, QWidget *owner, QPrinter *printer) {
    return saida == VoucherOutput::RawText ? printRawText(d, workstation, owner)
                                           : printAsReport(d, owner, printer);
}
