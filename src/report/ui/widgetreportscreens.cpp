/*
 * Opens the preview and the designer as separate windows over the caller's top-level window. Each
 * call stays in RunModal until its form is done and then deletes the form, so the module only has
 * to live through the call.
 */
#include "report/ui/widgetreportscreens.h"

#include "core/ui/modalloop.h"
#include "report/ui/reportdesignerform.h"
#include "report/ui/reportprewievform.h"

#include <QPointer>

namespace {

QWidget *window(QObject *parent)
{
    auto *w = qobject_cast<QWidget *>(parent);
    return w ? w->window() : nullptr;
}

} // namespace

void TWidgetReportScreens::ShowPreview(TReportDataModule &module, QObject *parent, const TReport *askParams)
{
    // Turns null if the form is destroyed during the modal loop, for instance with its parent; the
    // delete at the end then does nothing.
    QPointer<TReportPrewievForm> form = new TReportPrewievForm(module, window(parent));
    form->setWindowFlag(Qt::Window);
    if (askParams)
        form->ShowReportParams(*askParams);
    else
        form->ShowReport();
    RunModal(form);
    delete form.data();
}

void TWidgetReportScreens::ShowDesigner(TReportDataModule &module, QObject *parent)
{
    QPointer<TReportDesignerForm> form = new TReportDesignerForm(module, window(parent));
    form->setWindowFlag(Qt::Window);
    RunModal(form);
    delete form.data();
}
