#include "core/ui/mainuiservices.h"

#include "core/settings/formgeometrystore.h"
#include "core/settings/options.h"
#include "core/uigeometry.h"
#include "core/ui/browserform.h"
#include "core/ui/browserframe.h"
#include "core/ui/modalloop.h"
#include "core/ui/parentcover.h"
#include "core/ui/winstylesdatamodule.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QScreen>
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

QSize screenSize(const QWidget *form)
{
    const QScreen *screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

} // namespace

void SetStyle(QWidget *form)
{
    if (!form)
        return;
    if (form->isWindow() && Options) {
        if (Options->FullScreen()) {
            form->setWindowFlag(Qt::FramelessWindowHint, true);
            form->setWindowState((form->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        } else {
            form->setWindowFlag(Qt::FramelessWindowHint, false);
            if (QWidget *owner = form->parentWidget() ? form->parentWidget()->window() : nullptr) {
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
                g = UiGeometry::FitFormGeometry(g, screenSize(form));
                form->move(g.Left, g.Top);
                form->resize(g.Width, g.Height);
            }
        }
    }
    // Child widgets take the style of their window.
    if (form->isWindow())
        form->setStyleSheet(TWinStylesDataModule::StyleBook(Options && Options->KassaClassicStyle()));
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

bool SelectFile(bool saveMode, QString &fileName, const QString &filter, QWidget *parent, const QString &defaultSuffix)
{
    QFileDialog dialog(parent ? parent->window() : QApplication::activeWindow());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (saveMode) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDefaultSuffix(defaultSuffix);
    }
    if (!filter.isEmpty())
        dialog.setNameFilters({filter});
    if (!fileName.isEmpty()) {
        const QFileInfo file(fileName);
        dialog.setDirectory(file.absolutePath());
        dialog.selectFile(file.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileName = dialog.selectedFiles().constFirst();
    return true;
}
