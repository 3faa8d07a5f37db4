#pragma once

class TProduct;
class TEGAISProduct;

// Fills a register goods card from an EGAIS product; a product never stored
// (Cod 0 or less) changes nothing.
void FillProductFromEGAIS(TProduct &Card, const TEGAISProduct &EGAISProduct, bool ClearAlcCodes, bool OverwriteNames);
