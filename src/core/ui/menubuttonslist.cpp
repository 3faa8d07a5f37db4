/*
 * Looks a tile up by ID, scanning in list order.
 */
#include "core/ui/menubuttonslist.h"

TMenuButton TMenuButtonsList::GetButtonByID(int id) const
{
    for (const TMenuButton &button : *this)
        if (button.ID == id)
            return button;
    return TMenuButton();
}
