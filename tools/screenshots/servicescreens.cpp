// The sale screen's service drawer: the register operations with the choice
// of two registers, the reports, and the receipt parameters.
#include "screenregistry.h"

#include "catalog/dbkassadatamodule.h"
#include "core/settings/options.h"
#include "fiscal/nonfr.h"
#include "core/ui/mainuiservices.h"
#include "sale/salecontroller.h"
#include "sale/ui/kassaform.h"
#include "sale/ui/kassaserviceframe.h"

namespace {

// Settings of one screen, put back once it is built.
class SettingsBack {
public:
    // Reads the options when constructed, so the object has to exist before the first of them is
    // changed.
    SettingsBack()
        : m_useFR(Options->UseFR()), m_useFR2(Options->UseFR2()), m_pinpad(Options->UsePinpad()),
          m_crash(Options->UseCrashMode()), m_nonFiscal(Options->UseNonFiscalMode())
    {
    }
    ~SettingsBack()
    {
        Options->SetUseFR(m_useFR);
        Options->SetUseFR2(m_useFR2);
        Options->SetUsePinpad(m_pinpad);
        Options->SetUseCrashMode(m_crash);
        Options->SetUseNonFiscalMode(m_nonFiscal);
    }

private:
    bool m_useFR, m_useFR2, m_pinpad, m_crash, m_nonFiscal;
};

QWidget *serviceForm(QSize size, int page)
{
    // Puts the options back on return, after the form is built. Whatever the form reads from them
    // later sees the old values again.
    SettingsBack back;
    Options->SetUseUsers(false);
    Options->SetUseFR(true);
    Options->SetUseFR2(true);
    Options->SetUsePinpad(true);
    Options->SetUseCrashMode(true);
    Options->SetUseNonFiscalMode(true);
    auto *f = new TKassaForm(*DBKassaDataModule);
    SetStyle(f);   // as the program styles the screen when it shows it
    // Installed before StartKassa(), so that a register requested from this factory during the
    // start is already a TNonFR object.
    f->Sale().FRFactory = [](int n) { return std::make_unique<TNonFR>(n); };
    f->resize(size);
    f->Sale().StartKassa();
    f->ShowClock(screenregistry::RegisterClock());
    f->ShowServiceMenu(page);
    // FRList can be null, hence the test before it is used. The page is already open when these
    // values are written to the first register's receipt, so RefreshCheckParams() has to follow
    // for them to appear.
    if (page == TKassaServiceFrame::CheckParamsPage && f->Sale().FRList) {
        TCheck &check = *(*f->Sale().FRList)[0]->Check;
        check.SNO = 2;
        check.SetPaymentMode(4);
        check.ContragentName = QStringLiteral("ООО \"Северный ветер\"");
        check.ContragentINN = QStringLiteral("7707083893");
        f->Sale().FRList->SetClientContact(QStringLiteral("buyer@example.org"));
        f->ServiceMultiView->RefreshCheckParams();
    }
    // Runs after ShowServiceMenu() has opened the page, and again only when there is a register
    // list.
    if (page == TKassaServiceFrame::PayMethodsPage && f->Sale().FRList)
        f->ChoiceSimplePayTypes();   // as "Закрыть чек" shows it
    return f;
}

} // namespace

MIRVALT_SCREENS(service)
{
    add(QStringLiteral("sale_service"), [](QSize s) { return serviceForm(s, TKassaServiceFrame::ServicePage); });
    add(QStringLiteral("sale_service_reports"), [](QSize s) { return serviceForm(s, TKassaServiceFrame::ReportsPage); });
    add(QStringLiteral("sale_service_checkparams"),
        [](QSize s) { return serviceForm(s, TKassaServiceFrame::CheckParamsPage); });
    add(QStringLiteral("sale_paymethods"), [](QSize s) { return serviceForm(s, TKassaServiceFrame::PayMethodsPage); });
    // The builders capture nothing, so there is no state to keep alive and collect() stores an
    // empty holder for this group.
    return nullptr;
}
