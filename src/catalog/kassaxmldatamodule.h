#pragma once

#include <QDateTime>
#include <QString>

class TCheck;
class TProduct;

// The EGAIS retail cheque of a receipt, in the old flat format ("Cheque")
// and as ChequeV3 in the document envelope, and the UTM's reply. One
// instance per job; it keeps nothing between calls.
class TKassaXMLDataModule {
public:
    // aDate invalid or zero: the receipt's DocDate. An alcohol row without a
    // mark raises "Ошибка формирования чека для отправки в ЕГАИС. Строка N:
    // Нет акцизной марки" (N from 0, deleted rows counted).
    QString CreateCheck(const TCheck &aCheck, bool isReturn, const QDateTime &aDate = QDateTime());
    QString CreateNewCheck(const TCheck &aCheck, bool isReturn, const QDateTime &aDate = QDateTime());
    // Plain text search of <url> and <sign>; True when both are found.
    static bool GetCheckResult(const QString &aResponse, QString &aUrl, QString &aSign);
    // The reply read as received XML; a reply that is not XML raises.
    static bool ParseResporseError(const QString &aResponse, QString &aError);
    // One "goods_attr" record of the Shtrih-M goods exchange into the card.
    static void ParseShtrihDopData(TProduct &aProduct, const QString &aXML);
};
