#pragma once

#include "domain/points/voucher.h"

// The voucher the voucher tests start from: a customer, the points and balance of a
// purchase, its moment and the shop's header and address.
VoucherData voucherSample();
