#pragma once

#include "core/db/connection.h"
#include "core/db/query.h"
#include "edi/edidocs.h"

#include <memory>
#include <vector>

class TDBKassaDataModule;
class TRestDoc;
class TRestDocRow;

// The EDI database (EDIDB.db): packets with their documents, and the
// waybills under acceptance with their rows and marks. One instance per
// thread, each with its own connection and its own register module for the
// partners. Values always travel as parameters; database errors raise
// db::Error.
class TEDIDBDataModule {
public:
    TEDIDBDataModule();
    ~TEDIDBDataModule();
    TEDIDBDataModule(const TEDIDBDataModule &) = delete;
    TEDIDBDataModule &operator=(const TEDIDBDataModule &) = delete;

    // Opens "MIRVALT-EDI" (again when open) and creates and upgrades the
    // tables when asked; the register module for the partners opens when
    // first needed.
    void ConnnectDB(bool aCreateTables);

    db::Query CreateQuery(const QString &sql) { return db::Query(EDIDatabase, sql); }
    int GetLastRowID();

    // Upserts by the operator's ids, the packet with its documents in one
    // transaction: a failure leaves the stored packet as it was. An empty
    // DocNumber or Content and a zero DocDate keep the stored values.
    bool SavePacket(TEDIPacket &aDoc);
    // Stops at the first packet whose save raises.
    bool SavePacketList(TEDIPacketList &aDocList);
    bool LoadPacket(int aCod, TEDIPacket &aDoc);
    // The current row of a query over EDIPackets, with its documents in
    // order of creation. INN and UnLoadPoint stay the caller's.
    bool LoadPacketFromQuery(db::Query &aQuery, TEDIPacket &aDoc);
    void DeleteDoc(const QString &aID);

    // Packets of the organisation and direction, newest DocDate first; an
    // empty filter lists every status. Unopened: the caller runs it.
    db::Query GetPacketListQuery(const QString &aINN, TEDIPacketType PacketType,
                                 const std::vector<TEDIDocStatus> &StatusFilter);
    // Appends one loaded packet per row (the list is not emptied).
    void GetPacketList(const QString &aINN, TEDIPacketType PacketType, const std::vector<TEDIDocStatus> &StatusFilter,
                       TEDIPacketList &aDocList);

    // Stores the waybill of a packet with its rows and marks in one
    // transaction; its Cod, or 0 when the save failed (logged, tag
    // "SaveTTN"). Without UpdateAllData the stored acceptance (Accepted,
    // Notes) and counts stay as they are.
    int SaveTTN(const TEDIPacket &aPacket, TRestDoc &aDoc, bool UpdateAllData);
    void SaveTTNRows(TRestDoc &aTTN, bool UpdateAllData);
    void SaveTTNRow(int TTNCod, TRestDocRow &aRow, bool UpdateAllData);
    void SaveTTNRowMarks(TRestDocRow &aRow, bool UpdateAllData);
    void LoadTTNRows(TRestDoc &aTTN);

    db::Connection EDIDatabase;
    std::unique_ptr<TDBKassaDataModule> KassaDM;

private:
    TDBKassaDataModule &kassa();
    void writeRow(TEDIPacket &packet);
    void writeDocument(const TEDIPacket &packet, TEDIDoc &doc);
    void writeTTNRow(int ttnCod, int rowNum, TRestDocRow &row, bool updateAllData, bool &isNew);
};
