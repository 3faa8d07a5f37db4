#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include "egais/workplace/ui/egaisinventform.h"

#include <functional>
#include <memory>

class TEGAIS;
class TEGAISRests;

// Stand-ins of the workplace's other screens until they are built: each
// records the call it got in WorkplaceStandInCalls() and shows nothing, so
// the main window's commands can be followed.
QStringList &WorkplaceStandInCalls();

struct TEGAISRestsAddForm {
    // The editor on a new document with its kind page; True after a send.
    static bool CreateDocument(TEGAIS &aEGAIS, TEGAISRests *aDoc, bool StartPage, QWidget *Owner);
    // A copy of the document the last call got (none for a new one), and
    // what the call returns.
    static std::unique_ptr<TEGAISRests> &LastDocument();
    static bool &Result();
    // The key a True call gives the document, as the editor's stored act
    // would (0 leaves the document's own).
    static int &StoredCod();
};
