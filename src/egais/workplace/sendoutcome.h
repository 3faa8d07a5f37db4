#pragma once

#include <QString>

// What a screen says after a request to EGAIS went wrong. A post whose
// answer was lost after it reached the UTM is not a refusal: EGAIS may hold
// it, so the user is told to wait for EGAIS's answer instead of sending the
// same request again.
QString SendFailureText(const QString &Failure, const QString &LastError, bool AnswerLost);
