#pragma once

#include "fiscal/fr.h"

#include <nlohmann/json.hpp>

// The Merkury register behind its driver service: one JSON command behind a
// 4-byte big-endian length per message over TCP, a driver session per
// operation. Before a receipt the register's receipt counter is kept in the
// check, so a lost reply to closing it never prints it twice.
class TMercuryAutonomeFR : public TFR {
public:
    explicit TMercuryAutonomeFR(int FRNum);
    ~TMercuryAutonomeFR() override;

    void UpdateFRStatus(bool aFastUpdate) override;
    bool PrintCheck(TCheck &aCheck) override;
    using TFR::PrintQR;
    bool PrintQR(TCheck &aCheck, bool noQR) override;
    bool PrintNonFiscalCheck(TCheck &, TNonFiscalChequeType, const QString &) override { return true; }
    bool PrintString(const QString &aString, bool aNeedConnect) override;
    void ShowProperties() override {}
    void X() override;
    void Z() override;
    void CashInCome(Currency aSumma) override;
    void CashOutCome(Currency aSumma) override;
    QString GetLastError() override { return fLastError; }
    bool OpenSession() override;
    bool NewDocument() override { return true; }
    void PrintOFDStatus() override {}
    void OpenDrawer() override;
    bool PrintHeader() override { return true; }
    void Connect() override;
    void DisConnect() override;

    // The service's port; tests point it at their stand-in.
    static inline int ServicePort = 50009;
    // The largest reply taken; anything longer is a broken frame.
    static constexpr qint64 MaxReplyLength = 1 << 20;

    // JSON text with every character below 32 and above 127 as \uXXXX.
    static QByteArray EscapedJSON(const nlohmann::ordered_json &aValue);
    // The length of a reply from its 4-byte prefix; false for a negative one
    // or one above MaxReplyLength.
    static bool ReplyLength(const unsigned char aPrefix[4], qint64 &aLength);
    // A reply text as an object; false when it is not one.
    static bool ParseReply(const QByteArray &aText, nlohmann::ordered_json &aReply);
    // One reply frame from the socket within the time-out: an object with
    // its "result". False with the reason (and a detail for the log) for a
    // late, cut, empty or garbled one: all of them a lost reply.
    static bool ReadReply(int aSocket, int aTimeoutMs, nlohmann::ordered_json &aReply, QString &aWhy,
                          QString &aDetail);
    static QString ReplaceYo(const QString &aText);
    static QString SplitText(const QString &aText, int aWidth);

    QString SessionKey;

private:
    bool SendCommand(nlohmann::ordered_json aCommand, nlohmann::ordered_json &aReply, bool aRetry = true);
    void Command(const char *aName, const QString &aFailure, nlohmann::ordered_json aMembers = {});
    [[noreturn]] void RaiseError(const QString &aText);
    bool OpenSocket();
    void CloseSocket();
    bool WriteAll(const QByteArray &aBytes);
    static bool ReadExactly(int aSocket, char *aOut, qint64 aCount, int aTimeoutMs);
    nlohmann::ordered_json CashierInfo() const;
    void CancelDeviceCheck();
    // Reads "checkInfo" of a status: the receipt counter and whether a
    // receipt is open on the device.
    void ReadCheckInfo(qint64 &aNum, bool &aOpen);

    int fSocket = -1;
    bool fReplyLost = false;   // the last command's reply never came
    QString fLastError;
};
