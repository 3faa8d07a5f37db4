#pragma once

#include <QString>

class QWidget;

// The services of the main data module that work on widgets; main thread only.

// The settings section of a form's geometry: its object name, else its class
// name without the leading 'T'.
QString FormSectionName(const QWidget *form);

// Called by every form when it is created. Full-screen mode (MAIN/FullScreen):
// no border, maximised, no geometry read. Otherwise a sizeable border; a form
// owned by another window first takes over that window's place and state,
// then reads its own section with the current values as defaults and is kept
// on the screen. Every form gets the light style book when KassaClassicStyle
// is on, the dark one otherwise. A child widget only gets the style.
void SetStyle(QWidget *form);

// Called when the main windows close.
void SaveStyle(QWidget *form);

// The browser frame on the parent, or in a new browser window shown modally.
void OpenBrowserURL(const QString &url, QWidget *parent = nullptr);

// The save or open file dialog with one filter entry (the mask itself),
// starting at the given file when there is one. True and the chosen path
// when confirmed. A name typed without extension in the open dialog gets
// the default extension.
bool SelectFile(bool saveMode, QString &fileName, const QString &filter, QWidget *parent = nullptr,
                const QString &defaultSuffix = QStringLiteral("zip"));
