#pragma once

#include "core/uigeometry.h"

#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

// The services of the main data module that work on widgets; main thread only.

// The settings section of a form's geometry: its object name, else its class
// name without the leading 'T'.
QString FormSectionName(const QWidget *form);

// Called by every form when it is created. Full-screen mode (MAIN/FullScreen):
// no border, maximised, no geometry read. Otherwise a sizeable border; a form
// owned by another window first takes over that window's place and state,
// then reads its own section with the current values as defaults, and opens
// at least at the size its layout needs within the screen's free area. Every form gets the light style book when KassaClassicStyle
// is on, the dark one otherwise. A child widget only gets the style.
void SetStyle(QWidget *form);

// The screen's free area for the form's window, less the window frame (the
// owner's when given, as a form has none before it is shown).
QRect FormFreeArea(const QWidget *form, const QWidget *owner = nullptr);
// The size a form's layout asks for: its size hint, never under its minimum,
// with room for the whole content of its scroll areas (which by themselves
// ask for only part of it).
QSize NeededFormSize(const QWidget *form);
// Where a normal form opens that starts at start (its owner's or its stored
// place) on a screen with the free area: at least its needed size, within the area.
UiGeometry::TFormGeometry OpeningGeometry(const QWidget *form, UiGeometry::TFormGeometry start,
                                          const QRect &freeArea);

// A shown normal window whose layout came to need more (a frame opened in it)
// grows to that need (its minimum) within the screen's free area.
void GrowToNeed(QWidget *form);
// A shown normal window whose content came after it opened (a screen that
// builds its list once it has started) grows to the size it would have opened
// at with that content, within the free area; it never shrinks.
void GrowToOpening(QWidget *form);
// The same within the given free area, for a window laid out but not shown
// (the render tool).
void GrowToOpening(QWidget *form, const QRect &freeArea);

// Called when the main windows close.
void SaveStyle(QWidget *form);

// The browser frame on the parent, or in a new browser window shown modally.
void OpenBrowserURL(const QString &url, QWidget *parent = nullptr);

// The folder a file dialog for the file starts in: the file's own when its
// path is absolute; else (a bare or relative name, or none) under the folder
// last chosen in this run, or the user's home.
QString FileDialogFolder(const QString &fileName);

// The filters of the program's file dialogs, written one way: a name and its
// patterns, "Name (*.a *.b)", several joined by ";;". The dialog shows each
// as written and lists the files its patterns match.
namespace FileFilter {
inline const QString Xml = QStringLiteral("Файлы XML (*.xml)");
inline const QString Csv = QStringLiteral("Файлы CSV (*.csv)");
inline const QString CsvOrAll = QStringLiteral("Файлы CSV (*.csv);;Все файлы (*)");
inline const QString Json = QStringLiteral("Файлы JSON (*.json)");
inline const QString Pdf = QStringLiteral("Документы PDF (*.pdf)");
inline const QString Html = QStringLiteral("Страницы HTML (*.html *.htm)");
inline const QString Ini = QStringLiteral("Файлы настроек (*.ini)");
inline const QString All = QStringLiteral("Все файлы (*)");
// Every filter above.
QStringList Every();
} // namespace FileFilter

// The entries a filter shows (FileFilter::All for none).
QStringList FileDialogNameFilters(const QString &filter);

// The program's one file dialog, save or open, with the filter's entries
// (FileFilter), starting at the given file when there is one (FileDialogFolder).
// It covers the caller's window (else the window on top), takes its style and
// gives the keyboard back to it when it closes. True and the chosen path when
// confirmed. A name typed without extension in the open dialog gets the
// default extension; in the save dialog a name that does not end in one of
// the chosen filter's extensions gets its first ("shop" -> "shop.ini"), so
// the same filter lists the file saved.
bool SelectFile(bool saveMode, QString &fileName, const QString &filter, QWidget *parent = nullptr,
                const QString &defaultSuffix = QStringLiteral("zip"), const QString &title = QString());

// The same dialog choosing a folder, starting in the given one (else at home
// or the folder last chosen).
bool SelectFolder(QString &folder, const QString &title, QWidget *parent = nullptr);
