#pragma once

#include "core/settings/deviceparams.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class TProductPLUList;

// (weight, tare, stable)
using TOnGetWeight = std::function<void(double, double, bool)>;

// The base of scales drivers (weighing and label-printing scales). The base
// reads nothing: a weight of 0, not stable. A driver serialises its own
// device access: the polling thread reads while the main thread may tare.
class TScales {
public:
    explicit TScales(const TScalesParams &AParams) : fParams(AParams) {}
    virtual ~TScales() = default;
    TScales(const TScales &) = delete;
    TScales &operator=(const TScales &) = delete;

    virtual double Weight() { return 0; }
    virtual bool Stable() { return false; }
    virtual double TareWeight() { return 0; }
    virtual void Connect() {}
    virtual void Disconnect() {}
    virtual QString GetLastError() { return QString(); }
    virtual void ReadWeight() {}
    virtual void SetTara() {}
    virtual void SetZero() {}
    virtual bool LoadPLUList(TProductPLUList &) { return false; }

    const TScalesParams &Params() const { return fParams; }
    TOnGetWeight onGetWeight;
    bool itsLabelScales = false;

protected:
    TScalesParams fParams;
};

// The weight as shown: divided by the divider when it is not 0.
double ScalesShownWeight(double weight, double divider);
// "0.000"
QString FormatWeight(double weight);
// A typed or received weight: '.' or ',' as the separator, nothing else
// around it; nothing for text that is no finite number.
std::optional<double> ParseWeightText(const QString &text);

// No scales driver exists in this build: the creators make none.
void CreateScales(std::unique_ptr<TScales> &Scales);
void CreateLabelScales(int N, std::unique_ptr<TScales> &Scales);
