#pragma once

#include "edi/edimain.h"

class TEDIDBDataModule;

// The folder operator ("Загрузка из XML файла"): UPD files put into
// MARK/EDIXMLDir become incoming packets. Each packet is stored before its
// file is deleted, so a failure never loses a file; a file that does not
// read moves to the sub-folder "bad" (logged, tag "LoadXMLFromDir") and the
// other files go on.
class TEDIVirtual : public TEDIMain {
public:
    bool GetIncomingDocs(const TEDIRequestDocsFilter &Filter, TEDIPacketList &Packetlist) override;
    // Every packet of this operator is a UPD, whatever its kind.
    bool ParseTTN(TEDIPacket &aPacket, TRestDoc &aTTN) override;

    // Where the packets are stored; null: a connection of its own.
    TEDIDBDataModule *Store = nullptr;
};

// A waybill file's text: a byte-order mark decides, else the encoding
// attribute of the XML declaration (windows-1251 or cp1251), else UTF-8.
// Words in the document itself never do.
QString EDIFileText(const QByteArray &bytes);
