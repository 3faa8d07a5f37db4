// The product list file of another register: any text gives elements, a
// clean error, or skipped elements, never a crash; every element read writes
// a product object that reads back to the same object.
#include "backoffice/jsontextwriter.h"
#include "backoffice/productlistreader.h"
#include "backoffice/productobjectwriter.h"
#include "catalog/productinfo.h"
#include "fuzzkit.h"

#include <QByteArray>
#include <QCoreApplication>
#include <stdexcept>

namespace {
QByteArray written(const TProductInfo &info)
{
    TJsonTextWriter out;
    out.BeginArray();
    TProductObjectWriter::Write(out, info);
    out.EndArray();
    return out.Take();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        TProductListReader::Read(bytes, QStringLiteral("fuzz.json"), [](const TProductInfo &info) {
            const QByteArray first = written(info);
            int n = 0;
            QByteArray second;
            TProductListReader::Read(first, QStringLiteral("again.json"), [&](const TProductInfo &again) {
                ++n;
                second = written(again);
            });
            FUZZ_CHECK(n == 1, "a written product object reads back");
            FUZZ_CHECK(second == first, "a product object reads back to the same text");
        });
    } catch (const std::runtime_error &) {
    }
    return 0;
}
