/*
 * Checks the EDI document model: the rule for accepting a packet, the grouping of statuses, the
 * display names and the defaults of new objects. The tests hold the enum ordinals and the tables
 * indexed by them together, so inserting an enumerator or moving a table entry shows up here. Each
 * test builds its own values and shares no state with the others.
 */
#include "edi/edidocs.h"
#include "kit/printers.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// N is deduced from the array, so the three status groups may differ in length.
template <size_t N>
bool inGroup(const std::array<TEDIDocStatus, N> &group, TEDIDocStatus s)
{
    return std::find(group.begin(), group.end(), s) != group.end();
}

} // namespace

TEST(EDIDocsTest, OnlyAnIncomingPacketWaitingForOurSignatureCanBeAccepted)
{
    struct Case {
        TEDIPacketType type;
        TEDIDocStatus status;
        bool accept;
    };
    // Acceptance needs both conditions at once: the incoming type and one of the two need_Sign
    // statuses. The outgoing rows break the first, the last three rows the second.
    const Case cases[] = {
        {edtIncomming, edsDelivered_need_Sign, true}, {edtIncomming, edsSeen_need_Sign, true},
        {edtOutgoing, edsDelivered_need_Sign, false}, {edtOutgoing, edsSeen_need_Sign, false},
        {edtIncomming, edsSigned, false},             {edtIncomming, edsDraf, false},
        {edtIncomming, edsDelivered, false},
    };
    for (const Case &c : cases) {
        TEDIPacket p;
        p.PacketType = c.type;
        p.DocStatus = c.status;
        EXPECT_EQ(p.CanAccept(), c.accept) << int(c.type) << " " << int(c.status);
    }
}

TEST(EDIDocsTest, EveryStatusButTheDraftIsInExactlyOneGroup)
{
    // Casting the index relies on the statuses being numbered from 0 without gaps up to
    // EDIDocStatusCount.
    for (int i = 0; i < EDIDocStatusCount; ++i) {
        const auto s = TEDIDocStatus(i);
        const int groups = int(inGroup(TEDINeedSignStatuses, s)) + int(inGroup(TEDIInWorkStatuses, s)) +
                           int(inGroup(TEDIDoneStatuses, s));
        // A sum of 2 would mean a status shared by two groups, 0 a status that no group shows.
        EXPECT_EQ(groups, s == edsDraf ? 0 : 1) << i;
    }
    EXPECT_EQ(TEDINeedSignStatuses[4], edsAwaitPaintment);
    EXPECT_EQ(TEDIDoneStatuses[0], edsSigned);
    EXPECT_EQ(TEDIDoneStatuses[1], edsDelivered);
}

TEST(EDIDocsTest, TheOperatorListHasFiveNamesInOrdinalOrderHoweverOftenItIsFilled)
{
    // The preset entry proves that filling replaces the list. Plain appending would leave 1 + 5 +
    // 5 = 11 entries after the two calls.
    QStringList list{"старое"};
    FillEDIOperatorList(list);
    FillEDIOperatorList(list);
    ASSERT_EQ(list.size(), 5);
    EXPECT_EQ(list[opLite], "ЭДО Лайт");
    EXPECT_EQ(list[opPlatforma], "Платформа ЭДО");
    EXPECT_EQ(list[opPotok], "ЭДО.Поток");
    EXPECT_EQ(list[opXML], "Загрузка из XML файла");
    EXPECT_EQ(list[opTaxcom], "Такском (в разработке!)");
}

TEST(EDIDocsTest, NamesFollowTheOrdinalsAndUnknownOrdinalsFallBack)
{
    EXPECT_EQ(TEDIDocIncommingStatusName(edsDelivered), "Подпись не требуется");
    EXPECT_EQ(TEDIDocOutgoingStatusName(edsDelivered), "Доставлен (подпись не требуется)");
    EXPECT_EQ(TEDIDocOutgoingStatusName(edsNeedSpecified), "Требуется уточнение");
    EXPECT_EQ(TEDIDocIncommingStatusName(edsAwaitPaintment), "Ожидает оплаты тарифа");
    EXPECT_EQ(TEDIDocTypeName(UPD_500), "УПД (Накладная)");
    EXPECT_EQ(TEDIDocTypeName(DP_TOVTORGPR), "Товарная накладная");
    // Ordinals out of range give a fixed fallback instead of an invalid enum value: type 20 is
    // still known, 21 already falls back.
    EXPECT_EQ(EDIDocStatusOf(16), edsDraf);
    EXPECT_EQ(EDIDocStatusOf(-1), edsDraf);
    EXPECT_EQ(EDIDocTypeOf(21), ediUnknown);
    EXPECT_EQ(EDIDocTypeOf(20), DP_TOVTORGPR);
}

TEST(EDIDocsTest, ANewPacketIsEmptyAndOwnsItsDocuments)
{
    auto p = std::make_unique<TEDIPacket>();
    EXPECT_EQ(p->Cod, 0);
    EXPECT_TRUE(p->Documents.empty());
    EXPECT_EQ(p->Contragent.Cod, 0);
    p->Documents.push_back(std::make_unique<TEDIDoc>());
    p.reset();   // frees its documents (checked by the sanitizer runs)
    TEDIRequestDocsFilter f;
    EXPECT_FALSE(f.DateFrom.isValid());
    EXPECT_EQ(f.limit, 0);
    EXPECT_TRUE(f.DocumentID.isEmpty());
}
