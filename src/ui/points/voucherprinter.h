#pragma once

#include "domain/points/voucher.h"

class QPrinter;
class QWidget;

// Prints the voucher. Raw text goes to the device or file of Config.ini's "Porta";
// the report goes to printer, or to the default printer without preview when none is
// given. A failure is shown with the system's message; the caller's data stays stored.
bool ImprimeFilipeta(const VoucherData &d, VoucherOutput saida, QWidget *owner = nullptr,
                     QPrinter *printer = nullptr);
