// The declaration export: a fresh installation's screen, and one with a
// shipper, a file name, a typed region code and the declaration chosen.
#include "screenregistry.h"

#include "core/settings/options.h"
#include "declarations/ui/declarantform.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// processEvents() leaves deferred deletions waiting, so they are sent first; further rounds catch
// events posted by earlier ones.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

// Builds, shows and settles the form. The options have to be written before this call, so that
// they are in place when the form starts up.
TDeclarantForm *declarant(QSize size)
{
    auto *form = new TDeclarantForm(nullptr);
    form->resize(size);
    form->show();
    settle();
    return form;
}

} // namespace

MIRVALT_SCREENS(declarations)
{
    add(QStringLiteral("declarant_fresh"), [](QSize s) {
        // Options is shared by all screens, so each of the two writes the same four settings and
        // does not depend on which was drawn before.
        Options->SetDeclarantFileName(QString());
        Options->SetDeclarantYear(QStringLiteral("2018"));
        Options->SetDeclarantPeriod(3);
        Options->SetDeclarantRegionCode(QString());
        return declarant(s);
    });
    add(QStringLiteral("declarant_chosen"), [](QSize s) {
        Options->SetDeclarantFileName(QStringLiteral("/home/shop/Декларации/Декларация 2 квартал 2021.xml"));
        Options->SetDeclarantYear(QStringLiteral("2021"));
        Options->SetDeclarantPeriod(1);
        Options->SetDeclarantRegionCode(QStringLiteral("77"));   // typed: the reference has none
        TDeclarantForm *form = declarant(s);
        // The shipper is not among the options written above, so its label and code are set on the
        // finished form, then the declaration is chosen.
        form->ShipperNameLabel->setText(QStringLiteral("ООО Торговый дом Вега-Сибирь 2200000001/220001001"));
        form->ShiperCod = 1;
        form->DEclarationRadioButton->setChecked(true);
        settle();
        return form;
    });
    return nullptr;
}
