#pragma once

#include "core/currency.h"

#include <QString>
#include <cstdint>

// Classification and field extraction of scanned codes. Pure functions of
// text, safe from any thread. Positions in comments count from 1.

enum TBarcodeType { btUnknown = 0, btEAN = 1, btAM = 2, btTobaco = 3, btMark = 4 };

constexpr QChar GroupSeparator = QChar(29);

// Removes group separators and, for marks, repairs the Russian keyboard
// layout and case in place; callers keep using the normalised code.
TBarcodeType GetBarcodeType(QString &code);

bool IsValidEAN(const QString &code);
QString EANCheckDigit(const QString &digits);
// Prefix, zeros, number: 12 characters, then the check digit.
QString MakeEAN13(int64_t prefix, int64_t number);

// 68 or 150 characters; converts the layout and upper-cases whatever the
// pattern finds.
bool IsAlcoExciseMark(QString &code);
bool IsAlcoExciseMark150(const QString &code);
bool IsTobaccoMark(QString &code);
bool IsShortMarkCode(QString &code);
bool IsGS1MarkCode(const QString &code);

bool HasRussianLayoutLetters(const QString &text);
QString RussianLayoutToLatin(const QString &text);

// The template's "B" positions give the product code, "W" the weight in grams.
bool ParseWeightBarcode(const QString &shablon, const QString &barcode, bool clearLeadingZeros,
                        QString &productCode, double &weight);
void ParseGS1Weight(const QString &code, QString &gtin, double &weight);
void ParseTobaccoMark(const QString &code, QString &gtin, Currency &price);

int64_t DecodeBaseN(const QString &text, uint8_t base);
int CodeAlphabetIndex(QChar ch);

// Throws std::runtime_error when the code has no numeric GTIN.
QString MarkToProductCodeHex(const QString &code, const QString &separator);
QString AddMarkGroupSeparators(const QString &code, const QString &separator);
QString ShortMarkCode(const QString &code);
