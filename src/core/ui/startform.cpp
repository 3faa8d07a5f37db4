/*
 * Shows a titled start window and creates the shared Critical object if none exists yet.
 */
#include "core/ui/startform.h"

#include "core/critical.h"

#include <QLabel>
#include <QVBoxLayout>

TStartForm *StartForm = nullptr;

TStartForm::TStartForm(QWidget *parent) : QWidget(parent)
{
    // Closing deletes the window, so it must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("МИРВАЛТ"));
    if (!Critical)
        Critical = new TCritical;
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("МИРВАЛТ"), this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    resize(800, 600);
}

TStartForm::~TStartForm()
{
    // Destroying another instance leaves the global pointer alone.
    if (StartForm == this)
        StartForm = nullptr;
}
