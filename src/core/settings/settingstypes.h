#pragma once

// Enumerations the settings hold as their ordinal numbers.

enum TProductTypes { ptNotAlcohol = 0, ptAlcohol = 1, ptBeer = 2 };

enum TMarkedTypes {
    mtNotMarked = 0, mtTobacco, mtFootWear, mtMedicines, mtLightInductry, mtPerfumes, mtPhotoCameras,
    mtTyres, mtFurs, mtMilk, mtWheelChar, mtBicycles, mtWater, mtBeer, mtAltTobacco
};

enum TKassaModes { kmSales = 0, kmBuy, kmSalesAndBuy, kmHoReCa };

enum TFRTypes {
    frATOL = 0, frShtrih, frViki, frMerqury119f, frPrim, frVirtual, frFelix, frMirvalt, frPrinter,
    frMerquryAutonome, frUZ, frAtolWeb
};

enum TFRConnectType { ctCOM = 0, ctEthernet, ctUSB, ctBluetooth };

enum TPinPadTypes { pinSberBank = 0, pinARCUS2, pinPayMe, pinDualConnector, pinUCS };

enum TBaudRate {
    br2400 = 0, br4800, br9600, br14400, br19200, br38400, br56000, br57600, br115200, br128000, br256000
};

enum TEDIOperator { opLite = 0, opPlatforma, opPotok, opXML, opTaxcom };

// Baud numbers of the port speeds, and back (an unknown number gives fallback).
int BaudRateToNumber(TBaudRate rate);
TBaudRate BaudRateFromNumber(int baud, TBaudRate fallback);
