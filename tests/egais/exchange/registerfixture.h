#pragma once

#include "catalog/check.h"
#include "catalog/dbkassadatamodule.h"
#include "core/settings/options.h"
#include "egais/db/egaisdbtestkit.h"
#include "egais/egais.h"
#include "egais/egaisdocs.h"
#include "egais/utm.h"
#include "kit/httpstandinutm.h"

#include <memory>
#include <vector>

namespace exchangetest {

// Shift, status and EGAIS flag of a stored receipt.
struct ReceiptKind {
    int smena = 5;
    TCheckStatus status = csDone;
    bool sentToEGAIS = false;
};

// The register's EGAIS work: receipts in a real register database, the EGAIS
// reference and rests in the EGAIS database, a facade (KASSAEGAIS) over a
// stand-in UTM, the clock set.
class RegisterEGAISTest : public egaisdbtest::EgaisDBTest {
protected:
    static inline const QString Id = QStringLiteral("030000123456");

    void SetUp() override
    {
        EgaisDBTest::SetUp();
        // A return here ends this method alone, so a derived SetUp has to repeat the check before
        // it uses kassa, which is still null in that case.
        if (IsSkipped() || HasFatalFailure())
            return;
        kassa = std::make_unique<TDBKassaDataModule>();
        kassa->ConnectDB(true);
        DBKassaDataModule = kassa.get();
        facade.UTM().host = stand.host();
        facade.UTM().port = stand.port();
        facade.UTM().fFSRARID = Id;
        // The lambda reads now at each call, so assigning now in a test moves the facade's time at
        // once.
        facade.SetClock([this] { return now; });
        KASSAEGAIS = &facade;
    }
    void TearDown() override
    {
        // Runs after a skipped SetUp too, where the reset of an empty kassa does nothing. The
        // globals are raw pointers and are cleared before the object they point to is destroyed.
        KASSAEGAIS = nullptr;
        DBKassaDataModule = nullptr;
        kassa.reset();
        EgaisDBTest::TearDown();
    }

    QString day() const { return now.toString("yyyy-MM-ddTHH:mm:ss"); }
    void storeRests(int type, const char *name, const QString &xml)
    {
        TEGAISRests reply;
        reply.DocType = type;
        // The counter keeps addresses apart when a test stores several replies of one name: .../1,
        // then .../2.
        reply.Adres = QStringLiteral("opt/out/%1/%2").arg(name).arg(++replies);
        reply.XML = xml;
        egais->SaveDoc(Id, reply, false);
    }
    struct Shop {
        QString alc;
        double quantity;
        QString unit, vcode;
    };
    // One shop rests reply of the day: the shop rests as they now stand.
    void storeShop(const std::vector<Shop> &rests)
    {
        QString positions;
        // The alcohol code doubles as the full name. The three strings are filled in by one arg
        // call, so a percent sign in one of them is not taken for a placeholder.
        for (const Shop &s : rests)
            positions += QStringLiteral("<rst:ShopPosition><rst:Quantity>%1</rst:Quantity><rst:Product><pref:FullName>%2</pref:FullName>"
                                        "<pref:AlcCode>%2</pref:AlcCode><pref:UnitType>%3</pref:UnitType>"
                                        "<pref:ProductVCode>%4</pref:ProductVCode></rst:Product></rst:ShopPosition>")
                             .arg(s.quantity)
                             .arg(s.alc, s.unit, s.vcode);
        storeRests(17, "ReplyRestsShop_v2",
                   QStringLiteral("<ns:Documents xmlns:ns=\"%1\" xmlns:rst=\"%2\" xmlns:pref=\"%3\"><ns:Document><ns:ReplyRestsShop_v2>"
                                  "<rst:RestsDate>%4</rst:RestsDate><rst:Products>%5</rst:Products>"
                                  "</ns:ReplyRestsShop_v2></ns:Document></ns:Documents>")
                       .arg(egaisdbtest::ns("WB_DOC_SINGLE_01"), egaisdbtest::ns("ReplyRestsShop_v2"),
                            egaisdbtest::ns("ProductRef_v2"), day(), positions));
    }
    int card(const QString &name, TProductTypes type, const QStringList &alc, bool weight = false)
    {
        TProduct p;
        p.ShortName = name;
        p.FullName = name;
        p.SetProductType(type);
        p.Weight = weight;
        p.AlcCodes = alc;
        kassa->SaveProduct(p, false);
        kassa->SaveProductAlcCodes(p);
        return p.Cod;
    }
    struct Line {
        int cod;
        double quantity;
        const char *price;
        QString mark;
    };
    using Receipt = ReceiptKind;
    // Number and time both come from the counter: with now at 22:00:00 the third receipt is number
    // 3 of 22:00:03, so a later call makes a newer receipt. A mark has to decode, as the row's
    // alcohol code is taken from it; an empty mark leaves that code unset.
    void receipt(TCheckType type, const std::vector<Line> &lines, Receipt how = Receipt())
    {
        TCheck c;
        c.Smena = how.smena;
        c.DocNumber = ++receipts;
        c.Status = how.status;
        c.CheckType = type;
        c.DocDate = now.addSecs(receipts);
        c.FRSerialNumber = "FR1";
        c.FNSerialNumber = "FN1";
        c.SendedEGAIS = how.sentToEGAIS;
        c.FSRARID = Id;
        for (const Line &l : lines) {
            auto *row = new TCheckRow;
            kassa->LoadProduct(l.cod, row->Product);
            row->SetStored(Currency::fromString(l.price), l.quantity, 0, Currency());
            row->AM = l.mark;
            if (!l.mark.isEmpty())
                row->AlcCode = facade.GetAPCodFromAM(l.mark);
            c.AddRow(row);
        }
        ASSERT_TRUE(kassa->SaveCheck(c, false));
    }

    QDateTime now{QDate(2026, 12, 20), QTime(22, 0)};
    kit::UTMStandIn stand{Id};
    TEGAIS facade;
    std::unique_ptr<TDBKassaDataModule> kassa;
    int replies = 0, receipts = 0;
};

// Old 68-character marks carry their alcohol code (digits 9 to 19); the tail
// tells marks of one code apart.
inline QString mark68(const char *digits, QChar tail = u'X')
{
    // The prefix has 8 characters and digits must have 11, which puts the code at positions 9 to
    // 19; the tail then repeats 49 times to reach 68.
    const QString m = QStringLiteral("22N00000") + QString::fromLatin1(digits);
    return m + QString(68 - m.size(), tail);
}

} // namespace exchangetest
