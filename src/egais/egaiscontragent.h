/*
 * Holds the data of one organisation as plain values, with a display name that prefers the short
 * form.
 */
#pragma once

#include "egais/egaisenums.h"

#include <QString>
#include <memory>
#include <vector>

// An EGAIS organisation.
class TEGAISContragent {
public:
    // Copies Cod as well, so the target takes over the source's stored key.
    void Assign(const TEGAISContragent &Source) { *this = Source; }
    // Empty when both names are empty.
    QString Name() const { return ShortName.isEmpty() ? FullName : ShortName; }

    int Cod = 0;   // 0 never stored
    TContragentType ContragentType = TContragentType::UL;
    QString ClientRegId;
    QString FullName;
    QString ShortName;
    QString INN;
    QString KPP;
    QString State;
    QString VersionWB;
    QString AdresCountry;
    QString AdresRegionCode;
    QString AdresDescription;
};

using TEGAISContragentList = std::vector<std::unique_ptr<TEGAISContragent>>;
