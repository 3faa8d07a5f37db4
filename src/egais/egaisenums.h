#pragma once

// The ordinals are what the EGAIS database stores.
enum class TContragentType { UL = 0, FL = 1, FO = 2, TS = 3 };
// AсtSended is spelled with a Cyrillic "с"; only its ordinal is ever used.
enum class TEGAISActStatus { New = 0, ConfirmSended = 1, RejectSended = 2, AсtSended = 3, Unknown = 4, RepealSended = 5 };
enum class TEGAISStatus { Nothing = 0, ActConfirmed = 1, Done = 2 };
enum TMarkStatus { msActive = 0, msWriteOff = 1 };
