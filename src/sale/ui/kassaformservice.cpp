// The sale screen's service drawer and the pickers the service operations use.
#include "sale/ui/kassaform.h"

#include "catalog/check.h"
#include "catalog/ui/contragentslistform.h"
#include "core/datetimeutils.h"
#include "core/settings/options.h"
#include "core/ui/buttonsframe.h"
#include "core/ui/widgetuserinteraction.h"
#include "core/userinteraction.h"
#include "sale/salecontroller.h"
#include "sale/ui/kassaarhivform.h"
#include "sale/ui/kassaserviceframe.h"
#include "program/maindatamodule.h"
#include "ui/listview/listview.h"

#include <QEvent>
#include <QLayout>
#include <QStackedWidget>

namespace {

// Keeps the keypad at the right edge of the frames tab, whose layout leaves
// it that room while the keypad shows.
class KeypadPlacer : public QObject {
public:
    // The tab's own right margin is remembered here, before place() can widen it, and comes back
    // whenever the keypad is hidden.
    KeypadPlacer(QWidget *tab, QWidget *keypad, int width)
        : QObject(keypad), m_tab(tab), m_keypad(keypad), m_width(width),
          m_right(tab->layout()->contentsMargins().right())
    {
        tab->installEventFilter(this);
        keypad->installEventFilter(this);
        place();
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // ShowToParent and HideToParent tell of the keypad's own show and hide. A plain Hide event
        // would also come when the whole window disappears, and the room would be given up for
        // nothing.
        if ((watched == m_tab && event->type() == QEvent::Resize)
            || (watched == m_keypad && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)))
            place();
        // The events are only watched: false lets the widgets handle them as usual.
        return false;
    }

private:
    void place()
    {
        QMargins m = m_tab->layout()->contentsMargins();
        // A keypad 240 wide makes the margin 248: 4 pixels free on each side of it. The geometry
        // below uses the same 4, so the two must change together.
        m.setRight(m_keypad->isHidden() ? m_right : m_width + 8);
        m_tab->layout()->setContentsMargins(m);
        m_keypad->setGeometry(m_tab->width() - m_width - 4, 4, m_width, m_tab->height() - 8);
    }
    QWidget *m_tab;
    QWidget *m_keypad;
    int m_width;
    int m_right;
};

} // namespace

void TKassaForm::placeServiceMenu()
{
    if (!ServiceMultiView)
        return;
    int w = Options->KassaButtonsPanelWidth();
    // With no width set the drawer takes half the screen, held between 440 and 760: a 1024 px
    // screen gives 512, an 800 px one 440. The cap below matters on a screen narrower than the
    // result.
    if (w <= 0)
        w = std::clamp(width() / 2, 440, 760);
    w = std::min(w, width());
    ServiceMultiView->setGeometry(width() - w, 0, w, height());
}

void TKassaForm::ShowServiceMenu(int Page)
{
    // The drawer is built on first use and then kept, so its callbacks are bound once, while
    // Init() and the placing run on every opening.
    if (!ServiceMultiView) {
        ServiceMultiView = new TKassaServiceFrame(Sale(), this);
        ServiceMultiView->onClose = [this] { HideServiceMenu(); };
        ServiceMultiView->CheckTypeButtonClick = [this] { Sale().CheckTypeButtonClick(); };
        // Putting a sale aside and taking one back end on the receipt view.
        ServiceMultiView->SmenaChangeButtonClick = [this] {
            Sale().LayOffCheck();
            HideServiceMenu();
        };
        ServiceMultiView->CheckNumChangeButtonClick = [this] {
            Sale().LoadFromLayOff();
            HideServiceMenu();
        };
        ServiceMultiView->PrintLayofCheckCornerButtonClick = [this] { Sale().PrintLayofCheckCornerButtonClick(); };
        ServiceMultiView->PayMethodsListViewItemClick = [this](int Index) { PayMethodsListViewItemClick(Index); };
        ServiceMultiView->PayHardButtonClick = [this] { PayHardButtonClick(); };
        RouteKeysFrom(ServiceMultiView->PayMethodsListView);
    }
    ServiceMultiView->Init();
    ServiceMultiView->ShowPage(Page);
    placeServiceMenu();
    ServiceMultiView->show();
    ServiceMultiView->raise();
}

void TKassaForm::HideServiceMenu()
{
    if (ServiceMultiView)
        ServiceMultiView->hide();
}

bool TKassaForm::ServiceMenuShown() const
{
    return ServiceMultiView && ServiceMultiView->isVisible();
}

void TKassaForm::ServiceButtonClick()
{
    Sale().LastActivity = DateTimeUtils::Now();
    if (ServiceMenuShown())
        HideServiceMenu();
    else
        ShowServiceMenu(TKassaServiceFrame::ServicePage);
}

void TKassaForm::ShowCheckParams()
{
    Sale().LastActivity = DateTimeUtils::Now();
    if (ServiceMenuShown())
        HideServiceMenu();
    else
        ShowServiceMenu(TKassaServiceFrame::CheckParamsPage);
}

int TKassaForm::ChooseFromList(const QString &title, const QStringList &items)
{
    return UserInteraction(this).Choice(title, items);
}

// Cod becomes 0 when nothing is chosen, so callers must go by the result and not expect their old
// value back.
bool TKassaForm::PickContragent(int &Cod)
{
    int chosen = 0;
    auto *list = new TContragentsListForm(this);
    // The callback writes to a local by reference and the local is read right after, so this
    // relies on SelectItem() returning only when the choice is over.
    list->SelectItem(QStringLiteral("Выберите контрагента"), this,
                     [&chosen, list](QObject *) { chosen = list->GetSelectedItemCod(); });
    Cod = chosen;
    return chosen > 0;
}

void TKassaForm::RowsTabControlChange()
{
    // The keypad is made once, on the first visit to the frames tab with the panel enabled. Every
    // later tab change leaves here.
    if (ButtonsFrame || RowsTabControl->currentWidget() != FramesTabItem || !Options->KassaButtonsPanelVisible())
        return;
    ButtonsFrame = new TButtonsFrame(FramesTabItem);
    ButtonsFrame->setObjectName(QStringLiteral("ButtonsFrame"));
    ButtonsFrame->fonClick = [this](QObject *, int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) {
        DispatchKeyDown(Key, KeyChar, Shift);
    };
    const int width = Options->KassaButtonsPanelWidth() > 0 ? Options->KassaButtonsPanelWidth() : 240;
    // No pointer is kept: the keypad is the placer's parent and deletes it. Created before show(),
    // so that the placer sees the ShowToParent event and makes room.
    new KeypadPlacer(FramesTabItem, ButtonsFrame, width);
    ButtonsFrame->show();
    ButtonsFrame->raise();
}

void TKassaForm::RestartUTMButtonClick()
{
    Sale().LastActivity = DateTimeUtils::Now();
    ShowMessageDialog(TMainDataModule::RestartUTMMasterResult(TMainDataModule::RestartUTMMaster()));
}
