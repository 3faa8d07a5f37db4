/*
 * Starts one self-signed HTTPS server per base address and has the curl wrapper trust them all for
 * as long as the object lives. point() then writes the servers' addresses and the function keys
 * into a TOptions, so code that reads those settings talks to the local servers.
 */
#include "kit/httpstandinveskado.h"

#include "core/net/curlhandle.h"
#include "core/settings/options.h"

namespace kit {

VeskadoStandIn::VeskadoStandIn()
{
    QByteArray trusted;
    for (auto &server : m_servers) {
        server = std::make_unique<HttpStandIn>(HttpStandIn::Tls::SelfSigned);
        // The certificates are gathered into one bundle because a single call hands them over; the
        // newline keeps one PEM block's end line apart from the next block's first.
        trusted += server->certificatePem() + '\n';
    }
    TCurlHandle::SetTestTrustedCertificate(trusted);
}

VeskadoStandIn::~VeskadoStandIn()
{
    TCurlHandle::SetTestTrustedCertificate(QByteArray());
}

void VeskadoStandIn::point(TOptions &options) const
{
    const QString section = QStringLiteral("PARTNER");
    options.WriteString(section, QStringLiteral("VeskadoKkmUrl"), url(Kkm));
    options.WriteString(section, QStringLiteral("VeskadoTasksUrl"), url(Tasks));
    options.WriteString(section, QStringLiteral("VeskadoDocsUrl"), url(Docs));
    options.WriteString(section, QStringLiteral("VeskadoStorageUrl"), url(Storage));
    options.WriteString(section, QStringLiteral("VeskadoPosUrl"), url(Pos));
    options.WriteString(section, QStringLiteral("VeskadoSalesKey"), QString::fromLatin1(salesKey));
    options.WriteString(section, QStringLiteral("VeskadoOnlineKey"), QString::fromLatin1(onlineKey));
    options.WriteString(section, QStringLiteral("VeskadoPrintKey"), QString::fromLatin1(printKey));
    options.WriteString(section, QStringLiteral("VeskadoDocsKey"), QString::fromLatin1(docsKey));
}

} // namespace kit
