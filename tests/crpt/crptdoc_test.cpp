/*
 * Checks the plain data types of the exchange, without network or database: identifiers turned
 * into enum values and names, the status of a mark, the list of marks, and documents filled from
 * JSON. Unknown or wrongly typed input ends in a neutral value such as cdtAll, dsALL, an empty
 * string, zero or an invalid date, and not in an error. JSON passes through FromJSON first, and
 * Assign then carries a list entry over into a TCRPTDoc.
 */
#include "crpt/crptconst.h"
#include "crpt/crptdoc.h"
#include "crpt/crptmark.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TCRPTMark> code(const QString &cis)
{
    auto m = std::make_unique<TCRPTMark>();
    m->fcis = cis;
    return m;
}

} // namespace

TEST(CRPTConst, UnknownIdentifiersStayInsideTheNameTables)
{
    EXPECT_EQ(GetCRPTDocType(QStringLiteral("LP_RETURN")), LP_RETURN);
    EXPECT_EQ(GetCRPTDocType(QStringLiteral("NO_SUCH_TYPE")), cdtAll);
    EXPECT_EQ(GetCRPTDocType(QString()), cdtAll);
    EXPECT_EQ(GetCRPTDocStatus(QStringLiteral("CHECKED_OK")), dsCHECKED_OK);
    // The comparison is case-sensitive: the lower-case spelling counts as unknown and gives dsALL.
    EXPECT_EQ(GetCRPTDocStatus(QStringLiteral("checked_ok")), dsALL);
    // The fallback value has an entry in the name table itself, so even an unknown identifier can
    // be shown.
    EXPECT_EQ(CRPTDocTypeNameOf(GetCRPTDocType(QStringLiteral("?"))), QStringLiteral("все"));
    EXPECT_EQ(QString::fromUtf8(TCRPTDocTypeID[LP_CANCEL_SHIPMENT_CROSSBORDER]),
              QStringLiteral("LP_CANCEL_SHIPMENT_CROSSBORDER"));
}

TEST(CRPTConst, ListsIndexedByOrdinal)
{
    QStringList primary, withdrawal;
    FillPrimaryDocumentTypeList(primary);
    FillWithdrawalTypeList(withdrawal);
    // The lines below index by enum value, so a wrong length has to stop the test here. A value
    // added to one of these enums needs its text at the same position in the list.
    ASSERT_EQ(primary.size(), 8);
    ASSERT_EQ(withdrawal.size(), 13);
    EXPECT_EQ(primary[pdtOTHER], QStringLiteral("Прочее"));
    EXPECT_EQ(withdrawal[ENTERPRISE_USE], QStringLiteral("Использование для собственных нужд предприятия"));
    EXPECT_EQ(QString::fromUtf8(CRPTGroupCode[6]), QStringLiteral("milk"));
    EXPECT_EQ(QString::fromUtf8(CRPTGroupName[2]), QStringLiteral("Табачная продукция  "));
}

TEST(CRPTMark, StatusIsReadExactly)
{
    TCRPTMark m;
    EXPECT_EQ(m.StatusName(), QStringLiteral("Эмитирован.Выпущен"));
    m.fstatus = QStringLiteral("introduced");
    // Status is derived from fstatus, so FillStatus has to follow each change of the text. Lower
    // case is not recognised and gives msEMITTED.
    m.FillStatus();
    EXPECT_EQ(m.Status, msEMITTED);
    m.fstatus = QStringLiteral("RETIRED");
    m.FillStatus();
    EXPECT_EQ(m.StatusName(), QStringLiteral("Выбыл"));
}

TEST(CRPTMark, ListRefusesACodeListedAlready)
{
    TCRPTMarkList list;
    auto a = code(QStringLiteral("010460"));
    ASSERT_TRUE(list.AddMark(a));
    auto again = code(QStringLiteral("010460"));
    // AddMark takes the pointer by reference and empties it only when it accepts the mark, so
    // after a refusal the caller still owns it.
    EXPECT_FALSE(list.AddMark(again));
    ASSERT_TRUE(again);   // still the caller's
    EXPECT_EQ(list.Count(), 1);
}

TEST(CRPTMark, ReadsAnswerObjectsWithoutTrustingThem)
{
    const auto j = nlohmann::ordered_json::parse(
        R"({"cis":"0104600439931256","gtin":7,"emissionDate":"2024-03-05T14:30:00.000Z","countChildren":"x",
            "status":"APPLIED","unknown":1})");
    // A number in gtin and a string in countChildren leave just those fields at their defaults;
    // the code and the date beside them are still read, and the unknown key is ignored.
    auto m = TCRPTMark::FromJSON(j, TCRPTMark::TDates::ISO8601);
    EXPECT_EQ(m->fcis, QStringLiteral("0104600439931256"));
    EXPECT_TRUE(m->fgtin.isEmpty());
    EXPECT_EQ(m->fcountChildren, 0);
    EXPECT_EQ(CRPTDateText(m->femissionDate), QStringLiteral("2024-03-05T14:30:00.000Z"));
    // In UnixTime mode the number is seconds: 1709649000 is 14:30:00 UTC on 5 March 2024, the same
    // moment as the ISO text above.
    const auto unix = nlohmann::ordered_json::parse(R"({"cis":"c","emissionDate":1709649000})");
    EXPECT_EQ(CRPTDateText(TCRPTMark::FromJSON(unix, TCRPTMark::TDates::UnixTime)->femissionDate),
              QStringLiteral("2024-03-05T14:30:00.000Z"));
    EXPECT_EQ(TCRPTMark::FromJSON(nlohmann::ordered_json::array(), TCRPTMark::TDates::ISO8601)->fcis, QString());
    // A number no calendar holds is no date, whatever its JSON type.
    for (const char *far : {R"({"emissionDate":1.70965e+86})", R"({"emissionDate":-1e300})",
                            R"({"emissionDate":18446744073709551615})", R"({"emissionDate":-9223372036854775808})"}) {
        // The inputs are two huge doubles and the outermost 64-bit integers. Converting a double
        // beyond the integer's range is undefined in C++, so the range has to be tested before the
        // cast.
        SCOPED_TRACE(far);
        EXPECT_FALSE(TCRPTMark::FromJSON(nlohmann::ordered_json::parse(far), TCRPTMark::TDates::UnixTime)
                         ->femissionDate.isValid());
    }
    // The half second is dropped: the text ends in .000Z and not in .500Z.
    EXPECT_EQ(CRPTDateText(TCRPTMark::FromJSON(nlohmann::ordered_json::parse(R"({"emissionDate":1709649000.5})"),
                                               TCRPTMark::TDates::UnixTime)
                               ->femissionDate),
              QStringLiteral("2024-03-05T14:30:00.000Z"));
}

TEST(CRPTDoc, AssignAppendsTheOtherDocumentsCodes)
{
    TCRPTDoc a, b;
    a.Marks.Add(code(QStringLiteral("old")));
    b.Marks.Add(code(QStringLiteral("new")));
    b.ID = QStringLiteral("id-1");
    b.DocNumber = QStringLiteral("7");
    b.Cod = 5;
    // Marks are appended, so "old" stays at index 0 and "new" follows at 1. The ID is taken over,
    // but Cod and DocNumber keep the values of the target.
    a.Assign(b);
    ASSERT_EQ(a.Marks.Count(), 2);
    EXPECT_EQ(a.Marks[0]->fcis, QStringLiteral("old"));
    EXPECT_EQ(a.Marks[1]->fcis, QStringLiteral("new"));
    EXPECT_EQ(a.ID, QStringLiteral("id-1"));
    EXPECT_EQ(a.Cod, 0);
    EXPECT_TRUE(a.DocNumber.isEmpty());
}

TEST(CRPTDoc, AssignFromTheListEntry)
{
    const auto j = nlohmann::ordered_json::parse(
        R"({"number":"b4c1","type":"LP_SHIP_GOODS","status":"WHATEVER","downloadStatus":"CHECKED_OK",
            "docDate":"2024-01-02T03:04:05.006Z","senderName":"ООО \"Ромашка\""})");
    TCRPTDoc d;
    // The entry's "number" becomes the document's ID. The two statuses are read separately, so the
    // unknown "WHATEVER" gives dsALL without disturbing downloadStatus.
    d.Assign(TCRPTJSONDoc::FromJSON(j));
    EXPECT_EQ(d.ID, QStringLiteral("b4c1"));
    EXPECT_EQ(d.DocType, LP_SHIP_GOODS);
    EXPECT_EQ(d.DocStatus, dsALL);
    EXPECT_EQ(d.downloadStatus, dsCHECKED_OK);
    EXPECT_EQ(d.senderName, QStringLiteral("ООО \"Ромашка\""));
}
