#pragma once

#include <QDateTime>
#include <QString>
#include <array>
#include <memory>
#include <vector>

inline constexpr int EGAISDocTypeCount = 42;
// Names of the type codes 0..41.
extern const std::array<const char *, EGAISDocTypeCount> TEGAISDocTypeNames;

// Type code of a UTM address: the first of the ordered substring tests on the
// lower-cased address that hits; 10 when none does.
int GetEGAISDocType(const QString &Adres);

// An EGAIS document: the common header and its XML text, parsed on need.
class TEGAISDOC {
public:
    TEGAISDOC();
    virtual ~TEGAISDOC() = default;
    TEGAISDOC(const TEGAISDOC &) = delete;
    TEGAISDOC &operator=(const TEGAISDOC &) = delete;

    // Fills the fields from XML; the base reads nothing.
    virtual bool Parse() { return true; }
    // XML, DocType, replyId, Adres, TTNCod, Notes, Comment.
    void Assign(const TEGAISDOC &Source);

    QString Name() const;
    int FormatVersion() const;
    // <WorkPath>XML/<date> <address>.xml, the folder created; empty when it cannot be.
    QString GetXMLFileName() const;
    // Name of the file of GetXMLFileName without its folder.
    QString XMLBaseFileName() const;
    QString GetDocTypeName() const;
    // Nothing when XML is empty; an empty name means GetXMLFileName.
    void SaveXML(const QString &FileName = QString()) const;
    void LoadXML(const QString &FileName);
    // XML, or when the record holds none the text of its file in the data
    // folder (where the stores of large documents keep it); empty when neither.
    QString StoredXML() const;

    int Cod = -1;   // -1 not stored
    int DocType = 10;
    QString DocNum;
    QDateTime DocDate;
    QString Adres;
    QString replyId;
    int TTNCod = 0;   // for a Form B notice: 1 once it gave its ids to a waybill
    QString RegID;
    QString TaskID;
    QString FSRARID;
    bool ParsedInDB = false;
    bool Sended = false;
    QString Notes;
    QString Comment;
    QString XML;
};

using TEGAISDOCPtr = std::unique_ptr<TEGAISDOC>;
