#pragma once

#include "core/currency.h"
#include "crpt/crptconst.h"

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

// One marking code as the marking system reports it, plus what a stock
// description needs.
class TCRPTMark {
public:
    enum class TDates { ISO8601, UnixTime };

    QString fcis;
    QString fgtin;
    QString ftnVedEaes;
    QString ftnVedEaesGroupL;
    QString fproductName;
    QDateTime femissionDate;
    QDateTime fintroducedDate;
    QString fownerInn;
    QString fproducerName;
    QString fownerName;
    QString fstatus;
    QString femissionType;
    int fcountChildren = 0;
    QString fpackType;
    QString fparent;
    QString fprevCis;
    QString fproductGroup;
    TReleaseMethod ReleaseMethod = rmPRODUCED_IN_RF;
    Tproduct_gender product_gender = pgMALE;
    Tconsumer_age consumer_age = caBABY;
    QString tnved_code;
    QString brand;
    Currency Price;
    TCRPTMarkStatus Status = msEMITTED;

    void FillStatus();
    QString StatusName() const;
    // Copies the code's identity and state (not producer, group, description
    // fields or price).
    void Assign(const TCRPTMark &aMark);

    // A code object of an answer; keys that match no field are ignored, a
    // key of the wrong type leaves its field empty. Dates are UTC.
    static std::unique_ptr<TCRPTMark> FromJSON(const nlohmann::ordered_json &object, TDates dates);
    // The 14-digit GTIN the code carries after its "01" (or "(01)"); empty
    // when it carries none.
    static QString GTINOfCode(const QString &code);
    // The code's own GTIN, else the one the marking system reported.
    QString GTIN() const;
};

// An owning list of codes.
class TCRPTMarkList {
public:
    int Count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    TCRPTMark *operator[](int i) const { return m_items[size_t(i)].get(); }
    TCRPTMark *Last() const { return m_items.empty() ? nullptr : m_items.back().get(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    void Add(std::unique_ptr<TCRPTMark> aMark) { m_items.push_back(std::move(aMark)); }
    // False, and the code stays the caller's, when its fcis is listed already.
    bool AddMark(std::unique_ptr<TCRPTMark> &aMark);
    bool Contains(const QString &cis) const;
    // Appends a copy of every code of aList, no duplicate test.
    void Assign(const TCRPTMarkList &aList);
    void Delete(int i) { m_items.erase(m_items.begin() + i); }
    void Clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<TCRPTMark>> m_items;
};

struct TRequestMarkFilter {
    QString cis;
    QDateTime emissionDateFrom;
    QDateTime emissionDateTo;
    QString gtin;
    QString sn;
    QString tnVed10;
    QString producerInn;
    QString cisStatus;
    QString emissionType;
    QString withdrawReason;
    QString packs;
    QString cisAggregationState;
    QString pg;
    int limit = 0;
    QString uit;
    QDateTime orderedColumnValue;
};

// "YYYY-MM-DDTHH:MM:SS.ZZZZ" with a literal Z, from the value as it is held.
QString CRPTDateText(const QDateTime &value);
// An ISO 8601 text of an answer, taken as UTC when it names no zone.
QDateTime CRPTDateFromISO(const QString &text);
