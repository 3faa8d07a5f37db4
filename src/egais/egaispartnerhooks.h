#pragma once

#include <QString>
#include <functional>
#include <memory>

class TEGAISTTN;

// The chain partner's back office, which lives above the EGAIS library: the
// till print tasks of an accepted waybill. The program installs the maker.
class IVeskadoDataModule {
public:
    virtual ~IVeskadoDataModule() = default;
    // The act editor's automatic return of a document's marks; not sent by default.
    virtual bool SendDocToReturn(TEGAISTTN &) { return false; }
    // The last request went out and its answer was lost: it may have acted.
    virtual bool LastAnswerUnknown() const { return false; }
    virtual void CreateTaskPrintOnTTN(TEGAISTTN &aDoc) = 0;
    // Return cheques against negative shop rests; nothing by default.
    virtual void SendReturnChecksToNegatives() {}

    // The service thread's operations; the base sends nothing (False) and
    // fetches nothing.
    virtual bool SendSmenaData() { return false; }
    virtual bool SendEGAISDocs() { return false; }
    virtual bool SendMonitor() { return false; }
    virtual void GetTasks() {}
    virtual void GetServiceInfo() {}
    virtual void GetPromo() {}
    virtual void GetWhiteList() {}
    virtual void GetShedule() {}
    virtual void GetTaskPrint() {}
    virtual void GetMarksFromQueue() {}
};

using TVeskadoDataModuleMaker = std::function<std::unique_ptr<IVeskadoDataModule>()>;
// Process-wide; an empty maker (the default) makes no tasks.
void SetVeskadoDataModuleMaker(TVeskadoDataModuleMaker aMaker);
std::unique_ptr<IVeskadoDataModule> CreateVeskadoDataModule();

// One supplier white-list entry as the cloud sync hands it over.
struct TCloudWhiteFSRARIDEntry {
    int Cod = 0;
    QString fobjectId;
    QString fpartnerCod;
    QString fuserCod;
    QString fFSRARID;
    QString fINN;
    bool fAutoAccept = false;
    int fAutoAcceptDays = 0;
};
