#pragma once

#include "kit/httpstandin.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <memory>

class TOptions;

namespace kit {

// The retail chain's back office over HTTPS on 127.0.0.1: one server per base
// address (till reports, tasks, documents, storage, sold marks), each with
// its own certificate, all trusted while the stand-in lives. Routes are
// scripted per server; every request is recorded there.
class VeskadoStandIn {
public:
    enum Base { Kkm, Tasks, Docs, Storage, Pos };
    static constexpr int BaseCount = 5;

    VeskadoStandIn();
    ~VeskadoStandIn();

    HttpStandIn &server(Base base) { return *m_servers[base]; }
    QString url(Base base) const { return m_servers[base]->baseUrl(); }

    // Writes the five addresses and the four function keys below into the
    // settings, as the deployment fills them.
    void point(TOptions &options) const;

    // 56-character Base64 keys, as the chain issues them.
    QByteArray salesKey = "c2FsZXMta2V5LTAxMjM0NTY3ODkwMTIzNDU2Nzg5MDEyMzQ1Ng+/AA==";
    QByteArray onlineKey = "b25saW5lLWtleS0wMTIzNDU2Nzg5MDEyMzQ1Njc4OTAxMjM0NTY3OA==";
    QByteArray printKey = "cHJpbnQta2V5LTAxMjM0NTY3ODkwMTIzNDU2Nzg5MDEyMzQ1Njc4OQ==";
    QByteArray docsKey = "ZG9jcy1rZXktMDEyMzQ1Njc4OTAxMjM0NTY3ODkwMTIzNDU2Nzg5MA==";

private:
    std::array<std::unique_ptr<HttpStandIn>, BaseCount> m_servers;
};

} // namespace kit
