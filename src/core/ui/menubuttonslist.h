#pragma once

#include "core/ui/menubutton.h"

#include <QList>
#include <QString>

// The tiles of a tile menu; SizeText is the reference caption from which the
// shared tile font size is computed.
class TMenuButtonsList : public QList<TMenuButton> {
public:
    QString SizeText;

    // A copy of the first tile with the ID; an empty record when none has it.
    TMenuButton GetButtonByID(int id) const;
};
