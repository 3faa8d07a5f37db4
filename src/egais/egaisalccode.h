#pragma once

#include <QString>

// The stored-marks look-up of an alcohol code (the EGAIS database's); the
// decoding asks it for every mark it cannot decode by arithmetic.
class IAlcCodeByMark {
public:
    virtual ~IAlcCodeByMark() = default;
    virtual QString GetAlcCodeByMark(const QString &Mark) = 0;
};

// Alcohol code of an excise mark: the old 68-character marks carry it in base
// 36, every other mark goes to the look-up (empty without one).
// Throws std::runtime_error "Незарегистрированная цифра" on a bad digit.
QString AlcCodeFromMark(const QString &AM, IAlcCodeByMark *Lookup);
