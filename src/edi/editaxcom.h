#pragma once

#include "edi/ediplatforma.h"

// The client of the operator Такском: Platforma's flow model, tables (but
// three statuses), signing and titles on its own document API, with a
// certificate login under the deployment's integrator identifier ([EDI]
// TaxcomURL, TaxcomSite, TaxcomIntegratorId). No look-up, registration,
// tariff or change list here.
class TEDITaxcom : public TEDIPlatforma {
public:
    TEDITaxcom();
    QString NoAddressMessage() const override
    {
        return QStringLiteral("Не задан адрес оператора ЭДО (deployment.ini, [EDI] TaxcomURL)");
    }

    bool RegisterNewUser(TEDIUserInfo &EDIUserInfo) override;
    bool GetLicenseInfo(TEDIUserInfo &EDIUserInfo) override;
    bool UpdateUserToken() override;
    bool GetDocs(TEDIPacketType PacketType, TEDIRequestDocsFilter Filter, TEDIPacketList &Packetlist) override;
    bool SendTTN(TRestDoc &aTTN) override;
    bool AcceptDoc(bool Accept, TEDIPacket &aPacket) override;
    bool FindContragent(const QString &aINN, const QString &aID, TEDIUserInfo &aUserInfo) override;

    static const QString RefusalReason;
};
