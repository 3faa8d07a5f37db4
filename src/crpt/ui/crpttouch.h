#pragma once

class QWidget;

// Every control under root at least a finger high (48 px): buttons,
// switches, fields, choices and dates.
void MakeTouchable(QWidget *root);

// A control that takes typed text or keys of its own (a field, an editable
// choice, a date): its keys are its own, not the form's.
bool TakesTyping(const QWidget *w);
