/*
 * Holds the settings of devices, exchange channels and EDI subscribers as copyable value records
 * with public fields. Numbers, flags and enums have initial values, so a fresh record is fully
 * defined before it is filled. The few methods compute their answer from the fields at each call
 * and cache nothing. Two arrays in the register record are addressed by business numbers, through
 * accessors that shift the number to an array index.
 */
#pragma once

#include "core/settings/settingstypes.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>

// Plain records of one fiscal register, card terminal, scales, exchange
// channel and EDI subscriber, loaded from and saved to numbered settings
// sections by TOptions.

struct TFRParams {
    int FRNumber = 0;
    TFRTypes FRType = frATOL;
    TFRConnectType FRConnectType = ctCOM;
    QString CheckHeaderText;
    QString CheckFooterText;
    QString CheckRowText;
    QString PrinterName;
    int FontSize = 0;
    int QRSize = 0;
    QString FontName;
    bool UseRemoteServer = false;
    bool FRParamsFromDriver = false;
    int FRDriverDeviceNumber = 0;
    int FRComPort = 0;
    TBaudRate FRComSpeed = br9600;
    QString FRAdminPass;
    QString KassirName;
    QString KassirINN;
    QString FRKassir1Pass;
    bool FRNewMarkingMethod = false;
    int FRDriverVersion = 0;
    int FFDFormat = 0;
    std::array<int, 4> FRNalog{};          // [0..3] for the VAT list's rates 1..4
    int KassaNumber = 0;
    int RibbonWidth = 0;
    bool OtdelReport = false;
    bool KassirReport = false;
    bool NalogReport = false;
    bool NonFiscalZReport = false;
    bool PrintDiscountInfo = false;
    int VirtualCheckType = 0;
    bool NonFiscal = false;
    // The braces zero the elements, so a method that was not configured reads as 0.
    std::array<int, 8> FRPayMethods{};     // index = payment method + 2 (methods -2..5)
    int8_t SNO = -1;
    int8_t SNOForMarked = -1;
    bool SendOFD = false;
    QString ServerAdres;
    int TimeOut = 0;
    bool CheckNumberFromZero = false;

    // PayMethod(-2) is element 0 and PayMethod(5) is element 7. The range is not checked: -3 would
    // become a huge size_t, so callers must stay within -2..5. The reference lets a loader assign
    // in place, while the const overload hands out a copy.
    int &PayMethod(int method) { return FRPayMethods[static_cast<size_t>(method + 2)]; }
    int PayMethod(int method) const { return FRPayMethods[static_cast<size_t>(method + 2)]; }
    // Counts from 1: Nalog(1) is element 0 and Nalog(4) is element 3. The caller keeps n within
    // 1..4, as 0 would index before the array.
    int &Nalog(int n) { return FRNalog[static_cast<size_t>(n - 1)]; }
    int Nalog(int n) const { return FRNalog[static_cast<size_t>(n - 1)]; }

    // Depends on the NonFiscal setting as well as the type: a virtual register passes when the
    // flag is off, and a hardware one fails when it is on. frPrinter fails either way, although
    // isHardwareFR() accepts it.
    bool isFiscalPrinter() const { return !NonFiscal && FRType != frPrinter; }
    bool isHardwareFR() const;
    // Not the opposite of isHardwareFR(): frUZ answers false to both, so code that branches on one
    // can't infer the other.
    bool isVirtual() const { return FRType == frVirtual || FRType == frMirvalt; }
};

struct TPinPadParams {
    int Number = 0;
    QString Name;
    int PinPadPayMethod = 0;
    int PinPadSlipCount = 0;
    bool PinPadUseDepartment = false;
    int PinPadDepartment = 0;
    TPinPadTypes PinPadType = pinSberBank;
    int PinPadFRNumber = 0;
    QString PinPadDllAdres;
    QString PinPadSlipFile;
    QString PinPadUser;
    QString PinPadPassword;
    QString PinPadDevId;
    bool PinPadSummaInKop = false;
    QString PinPadCutSymbol;
};

struct TScalesParams {
    int Number = 0;
    QString Name;
    int ScalesType = 0;
    int ScalesConnectionType = 0;
    int ScalesComPort = 0;
    QString ScalesAdres;
    QString ScalesPassword;
    bool ScalesPriceInKop = false;
    double ScalesDivider = 0;
};

struct TExchangeParams {
    int Number = 0;
    int FRNumber = 0;
    int KKMNumber = 0;
    bool AutoExchange = false;
    QString FlagFile;
    QString SpravFile;
    QString ZFile;
    QString ServiceFlagFile;
    QString OperativeFile;
    int ExchangeType = 0;
    bool RewriteFile = false;
    int ShiftsCount = 0;
    bool ZFileAddShift = false;
    bool IgnoreClearFlag = false;
    bool ClearFlagAllProduct = false;
    QString ProductTypes;
    bool ExportCreatedProduct = false;
    bool ExportCreatedProductAlways = false;
    int ProductCodType = 0;
    bool FindProductByExchangeCod = false;
    bool ClearProductBarcodes = false;
    bool OnlyImportedProduct = false;
    bool DontLoadPrice = false;
    bool SalesDocs = false;
    QString SalesDocsShablon;
    bool EGAISDocs = false;
    bool RestsDocs = false;
    bool LoadRests = false;
    bool LoadZeroRests = false;
    bool SendFTP = false;
    QString FTPHost;
    int FTPPort = 0;
    QString FTPPath;
    QString FTPUser;
    QString FTPPass;
    bool FTPUseTLS = false;   // explicit FTPS with certificate checks

    // The folder part of ZFile, without a trailing slash except for the root; empty when ZFile is
    // empty.
    QString ZFileDir() const;
};

struct TEDIUserInfo {
    QString ID, EDIID, phone, email;
    int OrgType = 0;
    QString taxBranch, inn, kpp, ogrn, zip, state, city, street, house, apartment;
    QString FirstName, LastName, MiddleName, position, name;
    bool registered = false;
    // Both start out invalid; GetTarifInfoString then leaves the end date out of its text.
    QDateTime TarifFromDate, TarifToDate;
    QString TarifName;
    bool TarifActive = false;
    int DocBalance = 0;
    // 0 means there is no limit to show, and DocBalance is then not shown either.
    int DocLimit = 0;

    QString GetTarifInfoString() const;
};

// Display names and default server addresses of the register kinds, names of
// the card terminal kinds.
QString FrTypeNames(TFRTypes type);
// Empty for kinds with no default address, so callers must allow for an empty result.
QString FrTypeServerAdres(TFRTypes type);
QString PinPadNames(TPinPadTypes type);
