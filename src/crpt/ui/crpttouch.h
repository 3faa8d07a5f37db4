#pragma once

class QWidget;

// Every control under root at least a finger high (48 px): buttons,
// switches, fields, choices and dates.
void MakeTouchable(QWidget *root);
