#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Shared by the fuzz targets: a failed property prints what broke and aborts,
// so libFuzzer saves the input as a crash. kind starts the line tools/fuzzrun.sh reads.
#define FUZZ_FAIL_UNLESS(cond, kind, what)                                                         \
    do {                                                                                            \
        if (!(cond)) {                                                                              \
            std::fprintf(stderr, kind " failed: %s (%s:%d)\n", what, __FILE__, __LINE__);          \
            std::abort();                                                                           \
        }                                                                                           \
    } while (0)

#define FUZZ_CHECK(cond, what) FUZZ_FAIL_UNLESS(cond, "property", what)

// A property of wall-clock time: the machine's load can break it, so
// tools/fuzzrun.sh runs its input again alone before it counts as a finding.
#define FUZZ_CHECK_TIME(cond, what) FUZZ_FAIL_UNLESS(cond, "time property", what)

namespace fuzzkit {

inline QString text(const uint8_t *data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}

// A known fault another change mends: MIRVALT_FUZZ_KNOWN_FAULTS (comma-separated
// names) makes a target step around it, so that the CI run stays green until
// the mend lands and its name leaves the CI script.
inline bool knownFault(const char *name)
{
    static const QByteArrayList names = QByteArray(std::getenv("MIRVALT_FUZZ_KNOWN_FAULTS")).split(',');
    return names.contains(QByteArray(name));
}

} // namespace fuzzkit
