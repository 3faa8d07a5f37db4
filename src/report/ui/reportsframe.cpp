/*
 * Builds the report catalogue as a list and turns taps and keys into report runs. FillReportList
 * loads two ini files into ReportsList and adds one row per entry, dividers included, so a row's
 * index is also its index in ReportsList; the tap handler, FrameKeyDown and OpenReport all depend
 * on that match. Keys reach FrameKeyDown through the forwarder while the list has the focus and
 * through keyPressEvent while the frame has it. The constructor leaves the list empty, so
 * FillReportList has to run before a report can be opened.
 */
#include "report/ui/reportsframe.h"

#include "catalog/userrights.h"
#include "core/keymap.h"
#include "report/reportdatamodule.h"
#include "core/settings/options.h"
#include "core/ui/keyforwarder.h"
#include "core/ui/toolbar.h"
#include "core/ui/touchfont.h"
#include "core/ui/winstylesdatamodule.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Two lines per entry: the text above, the detail below in the caption size.
void addDetailLine(TListView *view, int itemHeight)
{
    // For a height of 70 the text gets 38.5, and the detail starts at 35 with a height of 31.5,
    // which leaves 3.5 free below it.
    if (auto *text = view->ItemAppearance().FindT<TListItemText>(QStringLiteral("Text")))
        text->Height = itemHeight * 0.55;
    TListItemText *detail = view->ItemAppearance().AddText(QStringLiteral("Detail"));
    detail->PlaceOffset = QPointF(0, itemHeight * 0.5);
    detail->Height = itemHeight * 0.45;
    detail->Font.setPointSize(TextPointSize(TTextRole::Caption));
}
} // namespace

TReportsFrame::TReportsFrame(QWidget *parent) : TMyBaseFrame(parent)
{
    setObjectName(QStringLiteral("ReportsFrame"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ReportsToolBar = new TToolBar(this);
    ReportsToolBar->setObjectName(QStringLiteral("TopToolBar"));   // the look of a form's tool bar
    ReportsBackButton = ReportsToolBar->AddButton(QStringLiteral("< Назад"), TToolBar::TSide::Left, QStringLiteral("ReportsBackButton"));
    DesignButton = ReportsToolBar->AddButton(QStringLiteral("Дизайнер отчетов"), TToolBar::TSide::Right, QStringLiteral("DesignButton"));
    ReportsToolBar->HeaderLabel->setText(QStringLiteral("Отчеты"));
    SetTextRole(ReportsToolBar->HeaderLabel, TTextRole::Title, true);
    layout->addWidget(ReportsToolBar);
    ReportsListView = new TListView(this);
    ReportsListView->setObjectName(QStringLiteral("ReportsListView"));
    ReportsListView->ItemAppearance().SetItemHeight(70);
    ReportsListView->ApplyStyle(TWinStylesDataModule::ListStyle(Options && Options->KassaClassicStyle()));
    // The same 70 as in SetItemHeight: the detail's place is worked out from it once and does not
    // follow a later change of the row height.
    addDetailLine(ReportsListView, 70);
    layout->addWidget(ReportsListView, 1);
    // The frame's key rule holds while the list has the keyboard.
    new TKeyForwarder(ReportsListView, [this](QKeyEvent *e) {
        const TKeyStroke k = KeyStrokeFromQt(e->key(), e->text());
        return !k.isEmpty() && FrameKeyDown(k.Key, k.KeyChar);
    });
    ReportsListView->OnItemClick = [this](QObject *, TListViewItem *item) {
        if (item)
            OpenReport(item->Index());
    };
    connect(ReportsBackButton, &QPushButton::clicked, this, [this] {
        if (fOnClose)
            fOnClose();
    });
    connect(DesignButton, &QPushButton::clicked, this, [this] {
        TReportDataModule m(this);
        m.DesignReport(true, this);
    });
    // Lets the frame itself take the focus by click or Tab, so that keyPressEvent works when the
    // list does not have the keyboard.
    setFocusPolicy(Qt::StrongFocus);
}

void TReportsFrame::FillReportList()
{
    // Decided anew at each fill, so a change of user shows in the button only after the list is
    // filled again.
    DesignButton->setVisible(UserIsAdmin());
    ReportsList.Clear();
    const QString folder = TReportDataModule::ReportsFolder();
    ReportsList.LoadFromFile(folder + QStringLiteral("Reports.ini"));
    ReportsList.LoadFromFile(folder + QStringLiteral("ReportsUser.ini"));
    ReportsListView->BeginUpdate();
    ReportsListView->ItemsClearTrue();
    // Counts reports only. Divider, A, B, divider, C gives A, B and C the numbers 1, 2 and 3 on
    // rows 1, 2 and 4; FrameKeyDown counts the same way, so the two must change together.
    int n = 0;
    for (const auto &r : ReportsList) {
        TListViewItem *item = ReportsListView->Items().Add();
        if (r->IsDivider()) {
            item->SetPurpose(TListItemPurpose::Header);
            item->SetText(r->ReportName);
        } else {
            item->SetText(QStringLiteral("%1. %2").arg(++n).arg(r->ReportName));
            item->SetDetail(r->ReportInfo);
            item->Tag = n;
        }
    }
    ReportsListView->EndUpdate();
}

void TReportsFrame::OpenReport(int index)
{
    // The arrow keys can select a divider row, so Enter may arrive here with one; it is ignored,
    // as is an index outside the list.
    if (index < 0 || index >= ReportsList.Count() || ReportsList[index]->IsDivider())
        return;
    // A reference into ReportsList: refilling the list while the report is open could leave it
    // dangling.
    const TReport &r = *ReportsList[index];
    TReportDataModule m(this);
    // A non-zero type is opened by its path alone; type 0 hands over the whole entry.
    if (r.ReportType != 0)
        m.PrintReport(r.ReportPath, false, this);
    else
        m.PrintReport(r, this);
}

bool TReportsFrame::FrameKeyDown(int Key, QChar KeyChar)
{
    const int count = ReportsList.Count();
    const int sel = ReportsListView->ItemIndex();
    // A digit opens the report with that number, not the row. With divider, A, divider, B the key
    // 2 raises n to 1 at row 1 and to 2 at row 3, which opens B. Reports from number 10 on are
    // reached by tap or arrows.
    if (KeyChar >= '1' && KeyChar <= '9') {
        const int wanted = KeyChar.unicode() - '0';
        int n = 0;
        for (int i = 0; i < count; ++i)
            if (!ReportsList[i]->IsDivider() && ++n == wanted) {
                ReportsListView->SetItemIndex(i);
                OpenReport(i);
                return true;
            }
        // A digit beyond the last report still counts as used, so it goes no further.
        return true;
    }
    switch (Key) {
    case vk::Return:
        if (sel >= 0)
            OpenReport(sel);
        return true;
    case vk::Up:
        // Wraps to the last row from the first one and also when nothing is selected: with five
        // rows, 0 and -1 both lead to 4.
        ReportsListView->SetItemIndex(sel <= 0 ? count - 1 : sel - 1);
        return true;
    case vk::Down:
        if (sel < 0) ReportsListView->SetItemIndex(0);
        else if (sel >= count - 1) { if (count > 1) ReportsListView->SetItemIndex(0); }
        else ReportsListView->SetItemIndex(sel + 1);
        return true;
    case vk::Home:
        if (count > 1) ReportsListView->SetItemIndex(0);
        return true;
    case vk::End:
        if (count > 1) ReportsListView->SetItemIndex(count - 1);
        return true;
    case vk::Escape:
    case vk::HardwareBack:
        // The key counts as used even when no close handler is set.
        if (fOnClose)
            fOnClose();
        return true;
    default:
        return false;
    }
}

void TReportsFrame::keyPressEvent(QKeyEvent *event)
{
    const TKeyStroke k = KeyStrokeFromQt(event->key(), event->text());
    // Keys the frame does not use go to the base class, which gives the frame's parents a chance
    // at them.
    if (k.isEmpty() || !FrameKeyDown(k.Key, k.KeyChar))
        TMyBaseFrame::keyPressEvent(event);
}
