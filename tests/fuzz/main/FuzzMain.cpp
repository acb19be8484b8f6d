// The libFuzzer entry of one fuzz target; LUMAFOLD_FUZZ_CHECK names its
// check (FuzzChecks.h).
#include "FuzzChecks.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    try {
        LUMAFOLD_FUZZ_CHECK(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    } catch (const TFuzzFinding &finding) {
        std::fprintf(stderr, "finding: %s\n", finding.what());
        std::abort();
    }
    return 0;
}
