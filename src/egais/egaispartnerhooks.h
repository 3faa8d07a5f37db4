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
    virtual void CreateTaskPrintOnTTN(TEGAISTTN &aDoc) = 0;
    // Return cheques against negative shop rests; nothing by default.
    virtual void SendReturnChecksToNegatives() {}
    // The waybill's marks to the chain's return service; False when it refused.
    virtual bool SendDocToReturn(TEGAISTTN &aDoc)
    {
        (void)aDoc;
        return false;
    }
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
