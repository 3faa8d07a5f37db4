#pragma once

#include "egais/workplace/sendoutcome.h"

#include <QString>

#include <functional>

class TEGAIS;
class TUTM;

// What a worker needs to talk to the window's UTM with a facade of its own:
// the facade of the GUI thread is never shared, only its values.
struct TUTMEndpoint {
    QString Name, host, FSRARID, WBVersion, Version;
    int port = 0;
    bool Demo = false;
    bool Ofline = false;
    int RequestTimeoutMs = 0;
    int PostTimeoutMs = 0;

    static TUTMEndpoint Of(TUTM &aUTM);
    void ApplyTo(TUTM &aUTM) const;
};

