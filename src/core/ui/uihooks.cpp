/*
 * Holds the program's one set of hooks, made on first use.
 */
#include "core/ui/uihooks.h"

TUIHooks &UIHooks()
{
    static TUIHooks hooks;
    return hooks;
}

void ShowVirtualKeyboard(QObject *form)
{
    if (UIHooks().ShowVK)
        UIHooks().ShowVK(form);
}
