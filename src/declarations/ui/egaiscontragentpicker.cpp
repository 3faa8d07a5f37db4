/*
 * Keeps one shared picker maker, created empty on first call.
 */
#include "declarations/ui/egaiscontragentpicker.h"

TEGAISContragentPickerMaker &EGAISContragentPickerMaker()
{
    static TEGAISContragentPickerMaker maker;
    return maker;
}
