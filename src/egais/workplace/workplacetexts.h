#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

// What the EGAIS workplace's lists say of a stored document, kept apart from
// the screens so that the texts and colours can be checked without widgets.

inline constexpr quint32 WorkplaceDefaultColor = 0;   // the list's own text colour
inline constexpr quint32 WorkplaceRed = 0xFFFF0000u;
inline constexpr quint32 WorkplaceBlue = 0xFF0000FFu;
inline constexpr quint32 WorkplaceGreen = 0xFF008000u;

// The refusal of every request to EGAIS while the UTM is a demo or offline one.
inline const QString DemoOrOflineInfoText = QStringLiteral("Не доступно в демо или офлайн режиме");

// The status line of an incoming waybill: the act sent for it, then what
// EGAIS said of that act.
QString TTNStatusText(int StatusCod, int EGAISStatusCod);
// The colour of the waybill's first line.
quint32 TTNStatusColor(int StatusCod, int EGAISStatusCod);

// The outgoing document types of the "Документы" list, in the filter's order.
const std::vector<int> &OutgoingDocTypes();
