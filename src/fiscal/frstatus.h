/*
 * Holds a register's state as plain values, with a small table of the tax systems it is registered
 * for. Until something fills it, a fresh status shows no FN, a closed session and no
 * registrations.
 */
#pragma once

#include "catalog/frserial.h"

#include <QDateTime>
#include <QString>
#include <array>

// Kinds of non-fiscal printout.
enum TNonFiscalChequeType { nfCheque = 0, nfChequeCopy, nfKitchen, nfPreCheque };

// The last state read from a register.
struct TFRStatus {
    bool isFiscal = false;
    bool isFNPresent = false;
    bool is24hoursOver = false;
    bool CoverOpened = false;
    bool OutOfPaper = false;
    bool PrinterConnectionFailed = false;
    bool PrinterMechanismError = false;
    bool PrinterCutMechanismError = false;
    bool PrinterOverheatError = false;
    int LogicalNumber = 0;
    int ModelNumber = 0;
    QString INN;
    bool SessionOpened = false;
    int SessionNumber = 0;
    int CheckNumber = 0;
    QDateTime KKMDateTime;
    bool isOFDofline = false;
    int OFDNonSendedDocs = 0;
    std::array<bool, 7> SNO{};   // index = tax system + 1 (-1..5); the -1 element is never set
    QDateTime FNExpireDate;
    TFRSerial FRSerial;

    // The range check guards the array access. For -1 it reads the unused first element, so a
    // check without a tax system is answered with false.
    bool isRegisteredToSNO(int i) const { return i >= -1 && i <= 5 && SNO[size_t(i + 1)]; }
    void SetSNO(int i, bool value)
    {
        // Values outside 0..5 are ignored silently, -1 included.
        if (i >= 0 && i <= 5)
            SNO[size_t(i + 1)] = value;
    }
    bool isMultiSNO() const
    {
        int n = 0;
        for (int i = 0; i <= 5; ++i)
            n += isRegisteredToSNO(i) ? 1 : 0;
        return n > 1;
    }
    int GetFirstSNO() const
    {
        // The lowest number wins: with 1 and 4 registered this gives 1, and isMultiSNO is true.
        // With none it gives -1.
        for (int i = 0; i <= 5; ++i)
            if (isRegisteredToSNO(i))
                return i;
        return -1;
    }
};
