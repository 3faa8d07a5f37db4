#pragma once

#include <QString>

#include <functional>

class TEGAIS;

// What a screen says after a request to EGAIS went wrong. A post whose
// answer was lost after it reached the UTM is not a refusal: EGAIS may hold
// it, so the user is told to wait for EGAIS's answer instead of sending the
// same request again.
QString SendFailureText(const QString &Failure, const QString &LastError, bool AnswerLost);

enum class TSendOutcome { Sent, Refused, Unknown };

// "ответ УТМ не получен": what an Unknown outcome of a screen's send says.
QString UnknownAnswerText();

// Runs one send of the facade. A stated refusal (false, or an error before
// anything reached the UTM) is Refused; an answer lost, cut or garbled after
// the request went out is Unknown: the UTM may hold the document, so it is
// never reported as a refusal. LastErrorMessage carries the failure's text,
// LostText for an Unknown one.
TSendOutcome RunSend(TEGAIS &aEGAIS, const std::function<bool()> &Send, const QString &LostText = UnknownAnswerText());
