// The customer import (lumivar-admin import-customers), checked as a dry run on the
// installer's database: any file gives a verdict and a report, never a crash.
#include "domain/customers/customerimport.h"
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Fuzz::start();
    CustomerImport::Options options;
    options.dryRun = true;
    options.user = QStringLiteral("ADM");
    options.source = QStringLiteral("fuzz.csv");
    const CustomerImport::Result r =
        CustomerImport(Fuzz::database()).importBytes(Fuzz::bytes(data, size), options);
    FUZZ_CHECK(r.imported <= r.read, r.report());
    FUZZ_CHECK(r.failure != CustomerImport::Failure::Write, r.report());
    r.report();
    return 0;
}
