#pragma once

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

enum class TSendOutcome { Sent, Refused, Unknown };

// Runs one send of the facade. A stated refusal (false, or an error before
// anything reached the UTM) is Refused; an answer lost, cut or garbled after
// the request went out is Unknown: the UTM may hold the document, so it is
// never reported as a refusal. LastErrorMessage carries the text either way.
TSendOutcome RunSend(TEGAIS &aEGAIS, const std::function<bool()> &Send);

// "ответ УТМ не получен": what an Unknown outcome tells the user.
QString UnknownAnswerText();
