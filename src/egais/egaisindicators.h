#pragma once

#include <QtGlobal>

// What the reachability monitor paints on the EGAIS workplace window; called
// on the main thread only. Colours are alpha-RGB.
class IEGAISIndicators {
public:
    virtual ~IEGAISIndicators() = default;
    virtual void SetInternetCircleColor(quint32 argb) = 0;
    virtual void SetUTMCircleColor(quint32 argb) = 0;
    virtual void SetRestartUTMButtonVisible(bool visible) = 0;
};

inline constexpr quint32 IndicatorGreen = 0xFF008000u;
inline constexpr quint32 IndicatorRed = 0xFFFF0000u;
