#pragma once

#include "core/currency.h"

#include <QByteArray>
#include <QString>

// Small stateless routines shared by every module; safe from any thread.

enum TUnit { uSec, uMin, uHour, uDay, uWeek, uMonth, uYear, uAge };

// "." first, then ","; digit-group separators are never accepted.
bool TryStrToCurrAnySep(const QString &text, Currency &value);
bool TryStrToFloatAnySep(const QString &text, double &value);

QString TrimLeadingChars(const QString &text, QChar ch, int keepCount);
QString PadLeft(const QString &text, int width, const QString &fill);
// "1234567" -> "1 234 567"
QString GroupDigits(const QString &digits);
// "22 дня", "101 день", "111 дней"
QString NumberWithUnit(int n, TUnit unit);

// The list is split at commas and line breaks; case is ignored.
bool StartsWithAnyOf(const QString &list, const QString &text);
// Text between the first start marker and the next end marker, with the
// UTM pages' HTML entities and line breaks replaced.
QString TextBetween(const QString &text, const QString &startMarker, const QString &endMarker);

// Upper-case hex of each character code (two digits, four above 255); a non-empty
// separator goes after every second hex digit except the last.
QString TextToHex(const QString &text, const QString &separator = QString());
// Inserts the separator after every second character, not after the last.
QString InsertEverySecond(const QString &hex, const QString &separator);
// length/2 bytes; conversion stops at the first pair that is not hex, the
// remaining bytes stay 0.
QByteArray HexToBytes(const QString &hex);

QString NewGUIDString();
// A name from outside as a plain file name inside its folder: the part after
// the last "/" or "\"; empty for "", ".", ".." or a name with control characters.
QString SafeBaseName(const QString &name);
// Lines of 76 characters joined by CR LF unless stripLineBreaks.
QString Base64OfText(const QString &text, bool stripLineBreaks);
QString TextSHA1(const QString &text);

void SplitAddressPort(const QString &address, QString &host, int &port);
bool IsLocalAddress(const QString &address);

// Step 0.1, 1 or 10; method -1 down, 1 up, otherwise nearest with halves to
// even. Any other step returns the amount unchanged.
Currency RoundSum(Currency amount, Currency step, int method);

// Writes BEL to the terminal from a short-lived thread; returns at once.
void BeepAsync(int frequencyHz, int durationMs);

// A document or folder opened by the desktop's handler (core/desktopopener.h);
// true when it took it. A program with parameters is not started: false.
bool RunProgram(const QString &program, const QString &parameters = QString());
// Does nothing on this platform.
bool RunAndWait(const QString &commandLine);
// A web or mail link (http, https, mailto) opened by the desktop's handler; true when it took it.
bool OpenURL(const QString &address);
void ClockLabelAction();
bool PreferPlainHTTP();
