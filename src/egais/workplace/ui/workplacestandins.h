#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include "core/ui/dialogtypes.h"

#include <functional>
#include <memory>

class TEGAIS;

// Stand-ins of the workplace's other screens until they are built: each
// records the call it got in WorkplaceStandInCalls() and shows nothing, so
// the main window's commands can be followed.
QStringList &WorkplaceStandInCalls();

struct TEGAISInventForm {
    static void Show(TEGAIS &aEGAIS, QWidget *Owner);
    // The inventory picker: OKProc runs at once when SelectedCod() is above 0.
    TEGAISInventForm(TEGAIS &aEGAIS, QWidget *Owner);
    void SelectItem(const QString &caption, QWidget *parent, TNotifyEvent OKProc);
    int GetSelectedItemCod();
    static int &SelectedCod();
};
