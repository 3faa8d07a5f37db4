// Replies of the retail chain's back office: any text gives values or a
// clean error, never a crash; Form B marks are never blank nor repeated, a
// ban always runs between two real moments, and a shop that an exception
// covers gets no ban.
#include "services/veskadoreplies.h"
#include "fuzzkit.h"

#include <QSet>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using json = nlohmann::ordered_json;
    const QString reply = fuzzkit::text(data, size);
    const TVeskadoReplies::TFormBMarks marks = TVeskadoReplies::ReadFormBMarks(reply);
    FUZZ_CHECK(!marks.marksNull || marks.marks.isEmpty(), "marks of a null list");
    FUZZ_CHECK(qsizetype(QSet<QString>(marks.marks.begin(), marks.marks.end()).size()) == marks.marks.size(),
               "a mark twice");
    for (const QString &m : marks.marks)
        FUZZ_CHECK(!m.trimmed().isEmpty(), "a blank mark");
    for (bool array : {false, true}) {
        try {
            const json value = TVeskadoReplies::Parse(reply, array);
            FUZZ_CHECK(array ? value.is_array() : value.is_object(), "the wrong kind accepted");
            if (array) {
                for (const json &task : value) {
                    try {
                        TVeskadoReplies::ReadPrintTask(task);
                    } catch (const std::runtime_error &) {
                    }
                }
            } else {
                bool excepted = false;
                const auto bans = TVeskadoReplies::ReadBans(value, QStringLiteral("7701234567"),
                                                            QStringLiteral("770101001"), excepted);
                FUZZ_CHECK(!excepted || bans.empty(), "bans for an excepted shop");
                for (const auto &b : bans)
                    FUZZ_CHECK(b.from.isValid() && b.to.isValid(), "a ban without its moments");
            }
        } catch (const std::runtime_error &) {
        }
    }
    try {
        TVeskadoReplies::ReadTime(reply.left(16));
    } catch (const std::runtime_error &) {
    }
    TVeskadoReplies::MatchInnKpp(reply.left(64), QStringLiteral("7701234567"), QStringLiteral("770101001"));
    return 0;
}
