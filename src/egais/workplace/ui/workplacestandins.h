#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class TEGAIS;
class TEGAISRests;

// Stand-ins of the workplace's other screens until they are built: each
// records the call it got in WorkplaceStandInCalls() and shows nothing, so
// the main window's commands can be followed.
QStringList &WorkplaceStandInCalls();

struct TEGAISSpravForm {
    static void Show(TEGAIS &aEGAIS, QWidget *Owner);
};
struct TEGAISRestsForm {
    static void ShowRests(TEGAIS &aEGAIS, int ProductCod, QWidget *Owner);
    static void ShowPartyList(TEGAIS &aEGAIS, QWidget *Owner);
};
struct TEGAISDocInfoForm {
    static void ShowDocInfo(TEGAIS &aEGAIS, int DocCod, QWidget *Owner);
};
struct TEGAISInventForm {
    static void Show(TEGAIS &aEGAIS, QWidget *Owner);
};
struct TEGAISRestsAddForm {
    // The editor on a new document with its kind page; True after a send.
    static bool CreateDocument(TEGAIS &aEGAIS, TEGAISRests *aDoc, bool StartPage, QWidget *Owner);
};
