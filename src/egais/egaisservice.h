#pragma once

#include <functional>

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
// or both link and signature came; never raises (errors are logged). An answer
// lost after the post (late past the post time-out, cut, unreadable, neither
// link nor error) marks the receipt's EGAISState, and the next call posts the
// stored document unchanged.
bool SendCheckToEGAIS(TEGAIS &aEGAIS, TCheck &aCheck, bool UnSend, const QDateTime &aDate);

struct TFRSerial;
class QString;

// Which of a shift's write-off acts to make: all, the warehouse act (marked
// rows), the shop act, or the beer act through the second UTM.
enum TSendBeerInEGAISType { sbeAll = 0, sbeRegister1 = 1, sbeRegister2 = 2, sbeUTM2 = 3 };

// Writes off in EGAIS what one shift of one register sold outside the
// cheques: beer, draught goods and opened bottles. Review opens each act in
// the stock-document editor; a file name saves the acts' XML there instead.
// False with the reason in KASSAEGAIS's LastErrorMessage.
bool SendSmenaToEGAIS(TSendBeerInEGAISType Kind, const TFRSerial &Serial, int Smena, bool Review,
                      const QString &FileName);
// The same; BeforePost is called just before each act goes to the UTM or its
// queue, the last moment at which a crash leaves nothing sent.
bool SendSmenaActsToEGAIS(TSendBeerInEGAISType Kind, const TFRSerial &Serial, int Smena, bool Review,
                          const QString &FileName, const std::function<void()> &BeforePost);

// One of those acts (type 11 warehouse or 19 shop) from the collected rows of
// one group; aUTM2 sends it through the second UTM's queue. aNothing tells
// that the act had nothing left to write off.
bool SendShiftWriteOffToEGAIS(TCheck &aRows, int aDocType, bool aUTM2, int Smena, bool Review, const QString &FileName,
                              bool *aNothing = nullptr, const std::function<void()> &BeforePost = {});

class IEGAISFeedback;
// Where the review of the shift acts opens the stock-document editor (the
// EGAIS screens); not owned, none by default.
void SetShiftActsFeedback(IEGAISFeedback *aFeedback);

// Returns sold marks against the negative shop rests of the facade's FSRAR id:
// one return cheque (numbers 9000, 9001, ...) per mark found in sent sales
// and in the sold-marks archive, after a report that aOwner confirms (none
// in the background, where refused cheques are skipped). Raises when there
// is nothing to return, the user stops on a refusal, or a cheque's answer is
// lost (LostReturnText: the cheque is kept and its marks count as returned).
// The number of cheques EGAIS took; none when aOwner declined the report.
int SendReturnChecksForNegativeRests(TEGAIS &aEGAIS, IEGAISFeedback *aOwner);
QString LostReturnText(const QString &Number);
// Pause after each return cheque (tests shorten it).
void SetReturnChecksPauseMs(int ms);
