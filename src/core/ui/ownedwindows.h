#pragma once

class QWidget;

// The windows a window opened are its child windows. Its closing closes them
// first, so that each does its own closing work (saves, calls into its owner)
// while the owner is still whole. False when one of them refused to close: it
// stays on screen, and so should the owner.
bool CloseOwnedWindows(QWidget *owner);

// An owner being destroyed frees its child windows before its own members go,
// so that nothing of theirs outlives what it points at.
void DeleteOwnedWindows(QWidget *owner);
