#pragma once

#include "domain/points/voucher.h"
#include "foundation/workstationsettings.h"

class QPrinter;
class QWidget;

// Prints the voucher. Raw text goes to the workstation's voucher port, waiting for it no
// longer than its wait; the report goes to printer, or to the default printer without
// preview when none is given. A failure is shown with the system's message; the
// caller's data stays stored.
bool ImprimeFilipeta(const VoucherData &d, VoucherOutput saida,
                     const WorkstationSettings &workstation, QWidget *owner = nullptr,
                     QPrinter *printer = nullptr);
