// A report template as a shop may have edited it: parsed, every text object's
// expressions evaluated against a context that knows a few names. Bad text is
// an error with its message, never a crash; a quoted literal reads back as
// itself.
#include "report/reportexpression.h"
#include "report/reporttemplate.h"
#include "fuzzkit.h"

#include <exception>

namespace {

class Context : public TReportExpression::Context {
public:
    bool value(const QString &name, QVariant &result) override
    {
        if (name.compare(QLatin1String("Page"), Qt::CaseInsensitive) == 0) {
            result = 1;
            return true;
        }
        if (name.compare(QLatin1String("KassaName"), Qt::CaseInsensitive) == 0) {
            result = QStringLiteral("ООО 'Вега'");
            return true;
        }
        return false;
    }
    bool call(const QString &, const std::vector<QVariant> &, QVariant &result) override
    {
        result = 0;
        return true;
    }
    QVariant aggregate(const QString &, const TReportExpression &) override { return 0; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzzkit::text(data, size);
    try {
        TReportTemplate::parse(text);
    } catch (const std::exception &) {
        // reported to the user with its line
    }

    Context context;
    try {
        TReportTextTemplate::parse(text).evaluate(context);
    } catch (const std::exception &) {
    }

    const QString literal = TReportExpression::quoted(text);
    try {
        const QVariant back = TReportExpression::parse(literal).evaluate(context);
        FUZZ_CHECK(back.toString() == text, "a quoted literal reads back as itself");
    } catch (const std::exception &) {
        FUZZ_CHECK(false, "a quoted literal must parse");
    }
    return 0;
}
