/*
 * Copies a UTM facade's connection values into a plain struct and from there onto another facade.
 * Of and ApplyTo mirror each other field by field, so a value added to one must be added to the
 * other or it is lost on the way.
 */
#include "egais/workplace/ui/workplacesend.h"

#include "core/xml/xmlerror.h"
#include "egais/egais.h"
#include "egais/utm.h"

TUTMEndpoint TUTMEndpoint::Of(TUTM &aUTM)
{
    TUTMEndpoint e;
    e.Name = aUTM.Name;
    e.host = aUTM.host;
    e.port = aUTM.port;
    e.FSRARID = aUTM.fFSRARID;
    e.WBVersion = aUTM.fWBVersion;
    e.Version = aUTM.fVersion;
    e.Demo = aUTM.Demo;
    e.Ofline = aUTM.Ofline;
    e.RequestTimeoutMs = aUTM.RequestTimeoutMs();
    e.PostTimeoutMs = aUTM.PostTimeoutMs();
    return e;
}

void TUTMEndpoint::ApplyTo(TUTM &aUTM) const
{
    aUTM.Name = Name;
    aUTM.host = host;
    aUTM.port = port;
    aUTM.fFSRARID = FSRARID;
    aUTM.fWBVersion = WBVersion;
    aUTM.fVersion = Version;
    aUTM.Demo = Demo;
    aUTM.Ofline = Ofline;
    aUTM.SetRequestTimeoutMs(RequestTimeoutMs);
    aUTM.SetPostTimeoutMs(PostTimeoutMs);
}

