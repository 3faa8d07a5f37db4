#include "core/ui/mainuiservices.h"

#include "core/settings/formgeometrystore.h"
#include "core/settings/options.h"
#include "core/uigeometry.h"
#include "core/ui/baseform.h"
#include "core/ui/browserform.h"
#include "core/ui/browserframe.h"
#include "core/ui/modalloop.h"
#include "core/ui/parentcover.h"
#include "core/ui/winstylesdatamodule.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWidget>

QString FormSectionName(const QWidget *form)
{
    if (!form->objectName().isEmpty())
        return form->objectName();
    QString name = QString::fromLatin1(form->metaObject()->className());
    if (name.startsWith(QLatin1Char('T')) && name.size() > 1)
        name.remove(0, 1);
    return name;
}

namespace {

// The folder of the last file chosen in a file dialog, for this run.
QString LastFileFolder;

} // namespace

// The screen's free area less the window's frame (the owner's, as the form
// has none before it is shown).
QRect FormFreeArea(const QWidget *form, const QWidget *owner)
{
    const QScreen *screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    if (owner) {
        const QSize frame = owner->frameGeometry().size() - owner->size();
        area.setSize(area.size() - frame.expandedTo(QSize(0, 0)));
    }
    return area;
}

// What the scroll areas shown in the form lack of their contents' size: a
// scroll area asks for no more than a few dozen lines of text, whatever it holds.
QSize ScrolledContentShortfall(const QWidget *form)
{
    QSize most(0, 0);
    for (const QScrollArea *area : form->findChildren<QScrollArea *>()) {
        const QWidget *content = area->widget();
        // A window the form opened (its settings, say) asks for its own room.
        if (!content || !area->widgetResizable() || !area->isVisibleTo(form) || area->window() != form->window())
            continue;
        bool nested = false;
        for (const QWidget *p = area->parentWidget(); p && p != form && !nested; p = p->parentWidget())
            nested = qobject_cast<const QScrollArea *>(p) != nullptr;
        if (nested)
            continue;   // the outer one asks for it
        const QSize whole = content->sizeHint().expandedTo(content->minimumSizeHint());
        const int frame = 2 * area->frameWidth();
        const int bar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
        // Room for the vertical bar, as the content may still be higher than the screen.
        const int width = whole.width() + frame + (area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? 0 : bar);
        const int height = whole.height() + frame;
        const QSize hint = area->sizeHint();
        most = most.expandedTo(QSize(width - hint.width(), height - hint.height()));
    }
    return most;
}

QSize NeededFormSize(const QWidget *form)
{
    return (form->sizeHint() + ScrolledContentShortfall(form))
        .expandedTo(form->minimumSizeHint())
        .expandedTo(form->minimumSize())
        .boundedTo(form->maximumSize());
}

UiGeometry::TFormGeometry OpeningGeometry(const QWidget *form, UiGeometry::TFormGeometry start,
                                          const QRect &freeArea)
{
    // The form's own height at a width (rows that wrap), with what its scroll areas lack.
    const int extra = ScrolledContentShortfall(form).height();
    const auto heightForWidth = [form, extra](int width) {
        return form->hasHeightForWidth() ? form->heightForWidth(width) + extra : -1;
    };
    return UiGeometry::OpenFormGeometry(start, NeededFormSize(form), freeArea, heightForWidth);
}

void GrowToNeed(QWidget *form)
{
    if (!form || !form->isWindow() || !form->isVisible() || form->isMaximized() || form->isFullScreen())
        return;
    // What the frame cannot do without, not the room a screen opens with
    // (the rows of its list, the whole of its scroll areas).
    const QSize need = form->minimumSizeHint().expandedTo(form->minimumSize()).boundedTo(form->maximumSize());
    const UiGeometry::TFormGeometry g = UiGeometry::OpenFormGeometry(
        {form->x(), form->y(), form->width(), form->height(), false}, need, FormFreeArea(form, form));
    if (QSize(g.Width, g.Height) == form->size())
        return;
    form->move(g.Left, g.Top);
    form->resize(g.Width, g.Height);
}

void GrowToOpening(QWidget *form, const QRect &freeArea)
{
    // A second round: laid out at the new width, a row that wraps may ask a
    // line more than it told before.
    for (int round = 0; round < 2; ++round) {
        if (form->layout()) {
            form->layout()->invalidate();   // no height told at another width is kept
            form->layout()->activate();
        }
        const UiGeometry::TFormGeometry g =
            OpeningGeometry(form, {form->x(), form->y(), form->width(), form->height(), false}, freeArea);
        if (QSize(g.Width, g.Height) == form->size())
            return;
        form->move(g.Left, g.Top);
        form->resize(g.Width, g.Height);
    }
}

void GrowToOpening(QWidget *form)
{
    if (!form || !form->isWindow() || !form->isVisible() || form->isMaximized() || form->isFullScreen())
        return;
    GrowToOpening(form, FormFreeArea(form, form));
}

void SetStyle(QWidget *form)
{
    if (!form)
        return;
    // Child widgets take the style of their window; the window takes it
    // first, as its size hint depends on it.
    if (form->isWindow())
        form->setStyleSheet(TWinStylesDataModule::StyleBook(Options && Options->KassaClassicStyle()));
    if (form->isWindow() && Options) {
        if (Options->FullScreen()) {
            form->setWindowFlag(Qt::FramelessWindowHint, true);
            form->setWindowState((form->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        } else {
            form->setWindowFlag(Qt::FramelessWindowHint, false);
            QWidget *owner = form->parentWidget() ? form->parentWidget()->window() : nullptr;
            if (owner) {
                form->move(owner->pos());
                form->resize(owner->size());
                form->setWindowState(owner->windowState());
            }
            UiGeometry::TFormGeometry g{form->x(), form->y(), form->width(), form->height(), form->isMaximized()};
            FormGeometryStore::Load(FormSectionName(form), g);
            if (g.Maximized) {
                form->setWindowState((form->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
            } else {
                form->setWindowState(form->windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
                // Neither a small owner nor an old stored size cuts the screen's controls.
                g = OpeningGeometry(form, g, FormFreeArea(form, owner));
                form->move(g.Left, g.Top);
                form->resize(g.Width, g.Height);
            }
        }
    }
}

void SaveStyle(QWidget *form)
{
    if (!form || !Options)
        return;
    const UiGeometry::TFormGeometry g{form->x(), form->y(), form->width(), form->height(), form->isMaximized()};
    FormGeometryStore::Save(FormSectionName(form), g, form->isMinimized());
}

void OpenBrowserURL(const QString &url, QWidget *parent)
{
    if (parent) {
        auto *frame = new TBrowserFrame(parent);
        new TParentCover(frame);
        frame->show();
        frame->OpenURL(url);
        return;
    }
    auto *form = new TBrowserForm;
    form->Frame()->OpenURL(url);
    RunModal(form);
}

QString FileDialogFolder(const QString &fileName)
{
    // Never the working folder the program happens to run in.
    const QString base = !LastFileFolder.isEmpty() && QDir(LastFileFolder).exists() ? LastFileFolder : QDir::homePath();
    return fileName.isEmpty() ? base : QFileInfo(QDir(base).filePath(fileName)).absolutePath();
}

QStringList FileFilter::Every()
{
    return {Xml, Csv, CsvOrAll, Json, Pdf, Html, Ini, All};
}

QStringList FileDialogNameFilters(const QString &filter)
{
    const QStringList entries = filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    return entries.isEmpty() ? QStringList{FileFilter::All} : entries;
}

namespace {

// The window a file dialog covers and gives the keyboard back to.
QWidget *fileDialogOwner(QWidget *parent)
{
    if (parent)
        return parent->window();
    if (QWidget *active = QApplication::activeWindow())
        return active;
    return TopShownWindow();
}

void prepareFileDialog(QFileDialog &dialog, const QString &title)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    // With no window to take the style from, the dialog takes the book itself.
    if (!dialog.parentWidget())
        dialog.setStyleSheet(TWinStylesDataModule::StyleBook(Options && Options->KassaClassicStyle()));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Отмена"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Имя файла"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Тип файла"));
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Папка"));
}

// The patterns of one filter entry: "Name (*.a *.b)" or a bare "*.a *.b".
QStringList filterPatterns(const QString &entry)
{
    QString patterns = entry.trimmed();
    const qsizetype open = patterns.lastIndexOf(QLatin1Char('('));
    if (open >= 0 && patterns.endsWith(QLatin1Char(')')))
        patterns = patterns.mid(open + 1, patterns.size() - open - 2);
    return patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The program's file dialog. Saving, a name typed without one of the chosen
// filter's extensions gets the first of them, so the same filter lists the
// file when it is opened again; given before the dialog's own checks, which
// then ask about replacing a file of the name it has now.
class TFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        if (acceptMode() == AcceptSave)
            if (QLineEdit *edit = findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                edit->setText(withSuffix(edit->text()));
        QFileDialog::accept();
    }

private:
    QString withSuffix(const QString &typed) const
    {
        const QString name = typed.trimmed();
        if (name.isEmpty() || QFileInfo(directory().filePath(name)).isDir())
            return typed;
        const QStringList patterns = filterPatterns(selectedNameFilter());
        if (QDir::match(patterns, QFileInfo(name).fileName()))
            return typed;
        for (const QString &p : patterns) {
            const QString suffix = p.mid(2);
            const bool plain = p.startsWith(QLatin1String("*.")) && !suffix.isEmpty() &&
                               !suffix.contains(QLatin1Char('*')) && !suffix.contains(QLatin1Char('?')) &&
                               !suffix.contains(QLatin1Char('['));
            if (plain)
                return (name.endsWith(QLatin1Char('.')) ? name : name + QLatin1Char('.')) + suffix;
        }
        return typed;
    }
};

// Runs the dialog; the keyboard goes back to its owner afterwards, as no
// window manager gives it back on a kiosk.
bool runFileDialog(QFileDialog &dialog, QWidget *owner)
{
    QPointer<QWidget> guard(owner);
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    if (guard)
        GiveKeyboardTo(guard);
    return accepted;
}

} // namespace

bool SelectFile(bool saveMode, QString &fileName, const QString &filter, QWidget *parent, const QString &defaultSuffix,
                const QString &title)
{
    QWidget *owner = fileDialogOwner(parent);
    TFileDialog dialog(owner);
    prepareFileDialog(dialog, title);
    if (saveMode) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Сохранить"));
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDefaultSuffix(defaultSuffix);
        dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Открыть"));
    }
    dialog.setNameFilters(FileDialogNameFilters(filter));
    dialog.setDirectory(FileDialogFolder(fileName));
    // A bare mask ("*.csv") is no name to propose.
    if (!fileName.isEmpty() && !fileName.contains(QLatin1Char('*')))
        dialog.selectFile(QFileInfo(fileName).fileName());
    if (!runFileDialog(dialog, owner))
        return false;
    fileName = dialog.selectedFiles().constFirst();
    LastFileFolder = QFileInfo(fileName).absolutePath();
    return true;
}

bool SelectFolder(QString &folder, const QString &title, QWidget *parent)
{
    QWidget *owner = fileDialogOwner(parent);
    QFileDialog dialog(owner);
    prepareFileDialog(dialog, title);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Выбрать"));
    dialog.setDirectory(!folder.isEmpty() && QDir(folder).exists() ? folder : FileDialogFolder(QString()));
    if (!runFileDialog(dialog, owner))
        return false;
    folder = dialog.selectedFiles().constFirst();
    LastFileFolder = folder;
    return true;
}
