#pragma once

class TProduct;
class TEGAISProduct;

// Fills a register goods card from an EGAIS product; a product never stored
// (Cod 0 or less) changes nothing.
void FillProductFromEGAIS(TProduct &Card, const TEGAISProduct &EGAISProduct, bool ClearAlcCodes, bool OverwriteNames);

class TCheck;
class TEGAIS;
class QDateTime;

// Posts a receipt with marked alcohol to EGAIS through the facade and keeps
// request, reply, link and signature in it. True when there is nothing to send
// or both link and signature came; never raises (errors are logged).
bool SendCheckToEGAIS(TEGAIS &aEGAIS, TCheck &aCheck, bool UnSend, const QDateTime &aDate);
