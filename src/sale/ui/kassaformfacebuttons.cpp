// The check view's operation buttons (tables, pre-bill, kitchen, opening,
// receipt parameters, favourites), the PLU list buttons, and the small clear
// and close buttons of the discount bar, the input line and the banner.
#include "sale/ui/kassaformfaceframe.h"

#include "catalog/checkrow.h"
#include "catalog/dbkassadatamodule.h"
#include "core/keymap.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "core/ui/scanburst.h"
#include "core/ui/touchfont.h"
#include "core/ui/widgetuserinteraction.h"
#include "core/userinteraction.h"
#include "sale/salecontroller.h"
#include "sale/ui/kassaform.h"
#include "ui/listview/listview.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
#include <QScrollBar>
#include <QPointer>
#include <QWheelEvent>
#include <QResizeEvent>

#include <algorithm>

#include <cstdlib>
#include <QVBoxLayout>

#include <functional>
#include <stdexcept>

namespace {

QPushButton *faceButton(const QString &text, QWidget *parent, const char *name)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumHeight(56);
    b->setFocusPolicy(Qt::NoFocus);
    SetTextRole(b, TTextRole::Body);
    return b;
}

// A tap on a label (the receipt type) as on a button.
class TTapFilter : public QObject {
public:
    TTapFilter(QWidget *target, std::function<void()> onTap) : QObject(target), m_onTap(std::move(onTap))
    {
        target->installEventFilter(this);
        target->setCursor(Qt::PointingHandCursor);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            auto *w = static_cast<QWidget *>(watched);
            if (w->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint()) && w->isEnabled()) {
                const auto onTap = m_onTap;   // the tap may rebuild the view
                onTap();
                return true;
            }
        }
        return false;
    }

private:
    std::function<void()> m_onTap;
};

// The rows' search box keeps its Enter and Escape: a hand's Enter there must
// not close the receipt, Escape puts the box away.
class TSearchKeys : public QObject {
public:
    TSearchKeys(QLineEdit *box, std::function<void()> onEscape) : QObject(box), m_onEscape(std::move(onEscape))
    {
        box->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
        if (key == Qt::Key_Escape) {
            m_onEscape();
            return true;
        }
        return false;
    }

private:
    std::function<void()> m_onEscape;
};

// A control shown and hidden with another.
class TVisibleWith : public QObject {
public:
    TVisibleWith(QWidget *leader, QWidget *follower) : QObject(leader), m_follower(follower)
    {
        leader->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (m_follower && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
            m_follower->setVisible(event->type() == QEvent::ShowToParent);
        return false;
    }

private:
    QPointer<QWidget> m_follower;
};

// A vertical turn of the wheel moves a sideways bar, for a mouse without a
// sideways wheel.
class TSideWheel : public QObject {
public:
    explicit TSideWheel(QScrollArea *area) : QObject(area), m_area(area) { area->viewport()->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        auto *wheel = static_cast<QWheelEvent *>(event);
        const QPoint delta = wheel->angleDelta();
        QScrollBar *bar = m_area->horizontalScrollBar();
        if (bar->maximum() <= 0)
            return false;
        const int step = (std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y()) / 120 * 80;
        bar->setValue(bar->value() - step);
        return true;
    }

private:
    QScrollArea *m_area;
};

// The bars' buttons are touch targets of 50 px; the bar takes no more, so
// that the receipt keeps its four whole rows above the two bars.
constexpr int BarHeight = 50;

// A line of buttons that scrolls sideways, by a swipe, where it is wider than its room.
QWidget *sideScroll(QWidget *parent, QWidget *content, const char *name)
{
    auto *area = new QScrollArea(parent);
    area->setObjectName(QLatin1String(name));
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    area->setWidget(content);
    area->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    // Spaced from its neighbours as the buttons it holds are.
    area->setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::PushButton));
    area->setFixedHeight(BarHeight);
    QScroller::grabGesture(area->viewport(), QScroller::TouchGesture);
    new TSideWheel(area);
    return area;
}

// The PLU lists' buttons in the room the picks leave in their line: as many
// whole buttons as fit, and "Ещё" offering the others where they do not all
// fit. A button is never cut by the line's end.
class TPLUPager : public QWidget {
public:
    explicit TPLUPager(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("ProductListLayout"));
        // The least touch target: the picks leave little room on a 1024 px screen.
        m_more = faceButton(QStringLiteral("…"), this, "PLUMoreButton");
        m_more->setToolTip(QStringLiteral("Списки товаров"));
        m_more->setFixedSize(BarHeight, BarHeight);
        m_more->hide();
        connect(m_more, &QPushButton::clicked, this, [this] { offerHidden(); });
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    void SetButtons(const QList<QPushButton *> &buttons)
    {
        m_buttons = buttons;
        for (QPushButton *b : m_buttons)
            b->setParent(this);
        updateGeometry();
        place();
    }
    QSize minimumSizeHint() const override { return {m_buttons.isEmpty() ? 0 : m_more->width(), BarHeight}; }
    QSize sizeHint() const override
    {
        int w = 0;
        for (QPushButton *b : m_buttons)
            w += b->sizeHint().width() + Gap;
        return {std::max(w, minimumSizeHint().width()), BarHeight};
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        place();
    }

private:
    static constexpr int Gap = 6;
    // The buttons that fit whole in order, leaving room for "Ещё" unless all fit.
    int fitting(int reserve) const
    {
        int x = 0;
        for (int i = 0; i < m_buttons.size(); ++i) {
            const int w = m_buttons[i]->sizeHint().width();
            if (x + w > width() - reserve)
                return i;
            x += w + Gap;
        }
        return int(m_buttons.size());
    }
    void place()
    {
        const int n = int(m_buttons.size());
        const int more = m_more->width();
        int shown = fitting(0);
        const bool paged = shown < n;
        if (paged)
            shown = fitting(more + Gap);
        int x = 0;
        for (int i = 0; i < n; ++i) {
            QPushButton *b = m_buttons[i];
            if (i < shown) {
                const int w = b->sizeHint().width();
                b->setGeometry(x, 0, w, height());
                x += w + Gap;
            }
            b->setVisible(i < shown);
        }
        m_more->setVisible(paged);
        if (paged)
            m_more->setGeometry(std::max(0, width() - more), 0, more, height());
    }
    void offerHidden()
    {
        QList<QPushButton *> hidden;
        QStringList names;
        for (QPushButton *b : m_buttons)
            if (b->isHidden()) {
                hidden << b;
                names << b->text();
            }
        const int chosen = UserInteraction(window()).Choice(QStringLiteral("Выберите список товаров"), names);
        if (chosen >= 0 && chosen < hidden.size())
            hidden[chosen]->click();
    }

    QList<QPushButton *> m_buttons;
    QPushButton *m_more = nullptr;
};

bool restaurantTables()
{
    return Options->KassaMode() == kmHoReCa && Options->TablesCount() > 1;
}

} // namespace

void TKassaFormFaceFrame::CreateFaceButtons(QVBoxLayout *main)
{
    auto clickKey = [this](QPushButton *b, int key, QChar ch = QChar()) {
        connect(b, &QPushButton::clicked, this, [this, key, ch] { Click(key, ch); });
    };

    // The receipt's operations, in one line that scrolls sideways rather than
    // widen the window or take a row of the receipt.
    CheckOperationsRectangle = new QWidget(this);
    CheckOperationsRectangle->setObjectName(QStringLiteral("CheckOperationsRectangle"));
    auto *operations = new QHBoxLayout(CheckOperationsRectangle);
    operations->setContentsMargins(0, 0, 0, 0);
    ChangeTableButton = faceButton(QStringLiteral("Сменить стол (F2)"), CheckOperationsRectangle, "ChangeTableButton");
    CheckParamsButton = faceButton(QStringLiteral("Параметры чека (F9)"), CheckOperationsRectangle, "CheckParamsButton");
    OpenBottleButton = faceButton(QStringLiteral("Вскрытие (F6)"), CheckOperationsRectangle, "OpenBottleButton");
    PreCheckCornerButton = faceButton(QStringLiteral("Пречек (F5)"), CheckOperationsRectangle, "PreCheckCornerButton");
    ServicePrintButton = faceButton(QStringLiteral("НА КУХНЮ"), CheckOperationsRectangle, "ServicePrintButton");
    if (!m_vertical) {
        for (QPushButton *b : {CancelCheckButton, ChangeTableButton, DiscountButton, CheckParamsButton, OpenBottleButton,
                               PreCheckCornerButton, ServicePrintButton}) {
            b->setMinimumHeight(BarHeight);
            operations->addWidget(b);
        }
        operations->addStretch(1);
    }
    OperationsBar = sideScroll(this, CheckOperationsRectangle, "OperationsBar");
    if (m_vertical)
        OperationsBar->hide();   // the portrait view has no bottom bar: these are its keys alone
    clickKey(ChangeTableButton, vk::F1 + 1);
    clickKey(CheckParamsButton, vk::F1 + 8);
    clickKey(OpenBottleButton, vk::F1 + 5);
    clickKey(PreCheckCornerButton, vk::F1 + 4);
    connect(ServicePrintButton, &QPushButton::clicked, this, [this] {
        KassaForm.Sale().ServiceCheck();
        SetButtons();
    });

    // The picks of goods in their order, in a line of their own that scrolls too.
    AddFromHotButton = faceButton(QStringLiteral("Избранное (Insert)"), ProductChoiseRectangle, "AddFromHotButton");
    clickKey(AddFromHotButton, vk::Insert);
    delete ProductChoiseRectangle->layout();
    auto *choise = new QHBoxLayout(ProductChoiseRectangle);
    choise->setContentsMargins(0, 0, 0, 0);
    choise->setSpacing(4);
    for (QPushButton *b : {AddFromCheckButton, AddFromHotButton, AddFromSpravButton, AddFromPayGate, NewProductButton}) {
        b->setMinimumHeight(BarHeight);
        choise->addWidget(b);
    }
    // The PLU lists shown at the register follow the picks in the same line:
    // a line of their own would take a row of the receipt.
    ProductListLayout = new TPLUPager(ProductChoiseRectangle);
    ProductListLayout->hide();
    choise->addWidget(ProductListLayout);
    choise->addStretch(1);
    ProductChoiseBar = sideScroll(this, ProductChoiseRectangle, "ProductChoiseBar");
    if (m_vertical)
        ProductChoiseBar->hide();

    ClearDiscountButton = faceButton(QStringLiteral("Сбросить скидку"), DiscountRectangle, "ClearDiscountButton");
    if (auto *bar = qobject_cast<QHBoxLayout *>(DiscountRectangle->layout()))
        bar->insertWidget(0, ClearDiscountButton);
    connect(ClearDiscountButton, &QPushButton::clicked, this, [this] { ClearDiscountButtonClick(); });

    // The input's clear and the rows' search beside the total, in the height
    // its digits take anyway: the receipt keeps its four whole rows.
    auto *result = qobject_cast<QHBoxLayout *>(CheckSummaLabel->parentWidget()->layout());
    ClearInputTextButton = faceButton(QStringLiteral("Очистить"), CheckSummaLabel->parentWidget(), "ClearInputTextButton");
    ClearInputTextButton->setMinimumHeight(48);
    connect(ClearInputTextButton, &QPushButton::clicked, this, [this] { ClearInputTextButtonClick(); });
    FindRowButton = faceButton(QStringLiteral("Поиск"), CheckSummaLabel->parentWidget(), "FindRowButton");
    FindRowButton->setMinimumHeight(48);
    connect(FindRowButton, &QPushButton::clicked, this, [this] { FindRowButtonClick(); });
    if (result) {
        result->insertWidget(result->indexOf(CheckSummaLabel), ClearInputTextButton, 0, Qt::AlignVCenter);
        if (!m_vertical)
            result->insertWidget(result->indexOf(CheckSummaLabel), FindRowButton, 0, Qt::AlignVCenter);
    }
    if (m_vertical)
        FindRowButton->hide();
    if (QLineEdit *search = RowsListView->SearchBox()) {
        search->setMinimumHeight(48);
        new TSearchKeys(search, [this] { FindRowButtonClick(); });
        // A code a scanner types into the box is a scan, not a search.
        new TScanBurst(search, [this](const QString &code) { KassaForm.onReceiveData(code); });
    }

    // The banner's own close, at its right end, shown and hidden with it.
    CloseCrashModeButton = faceButton(QStringLiteral("✕"), this, "CloseCrashModeButton");
    CloseCrashModeButton->setToolTip(QStringLiteral("Скрыть"));
    CloseCrashModeButton->setFixedSize(56, 48);
    CloseCrashModeButton->hide();
    if (result && result->indexOf(CrashModeLabel) >= 0) {
        result->insertWidget(result->indexOf(CrashModeLabel) + 1, CloseCrashModeButton, 0, Qt::AlignVCenter);
    } else if (const int at = main->indexOf(CrashModeLabel); at >= 0) {
        main->removeWidget(CrashModeLabel);
        auto *banner = new QHBoxLayout;
        banner->addWidget(CrashModeLabel, 1);
        banner->addWidget(CloseCrashModeButton);
        main->insertLayout(at, banner);
    }
    new TVisibleWith(CrashModeLabel, CloseCrashModeButton);
    connect(CloseCrashModeButton, &QPushButton::clicked, this, [this] {
        CloseCrashModeTimer->stop();
        CrashModeLabel->hide();
    });

    new TTapFilter(CheckTypeLabel, [this] {
        KassaForm.Sale().CheckTypeButtonClick();
        SetButtons();
    });
}

void TKassaFormFaceFrame::ShowFaceButtons()
{
    const bool restaurant = Options->KassaMode() == kmHoReCa;
    ChangeTableButton->setVisible(!m_vertical && restaurantTables());
    PreCheckCornerButton->setVisible(!m_vertical && restaurant);
    ServicePrintButton->setVisible(!m_vertical && restaurant && Options->ServiceDocPrinter() > 0);
    OpenBottleButton->setVisible(!m_vertical && Options->UseEGAIS() && Options->UseOpenBottle());
    CheckParamsButton->setVisible(!m_vertical);
    if (!m_vertical)
        CreatePLUButtons();
}

void TKassaFormFaceFrame::CreatePLUButtons()
{
    qDeleteAll(PLUButtons);
    PLUButtons.clear();
    static_cast<TPLUPager *>(ProductListLayout)->SetButtons({});
    // A list's button picks from the catalogue: none where the catalogue may not be used.
    QList<QPair<int, QString>> lists;
    if (Options->CanAddFromSprav()) {
        try {
            lists = KassaForm.Sale().Kassa().KassaPLULists();
        } catch (const std::exception &e) {
            // The sale goes on without the lists' buttons.
            Log().Error(QString::fromUtf8(e.what()), QStringLiteral("CreatePLUButtons"));
        }
    }
    for (const auto &[cod, name] : lists) {
        auto *b = faceButton(name, ProductListLayout, "PLUButton");
        b->setMinimumSize(std::max(200, b->sizeHint().width()), BarHeight);
        b->setProperty("Cod", cod);
        connect(b, &QPushButton::clicked, this, [this, cod = cod] {
            KassaForm.Sale().AddFromPLUList(cod);
            SetButtons();
        });
        PLUButtons << b;
    }
    static_cast<TPLUPager *>(ProductListLayout)->SetButtons(PLUButtons);
    ProductListLayout->setVisible(!PLUButtons.isEmpty());
}

void TKassaFormFaceFrame::SetFaceButtons()
{
    // Favourites belong with the catalogue: shown and hidden with it.
    AddFromHotButton->setVisible(!AddFromSpravButton->isHidden());
}

bool TKassaFormFaceFrame::FaceButtonsKeyDown(int Key)
{
    TSaleController &sale = KassaForm.Sale();
    switch (Key) {
    case vk::F1 + 1:
        sale.ChangeTable();
        return true;
    case vk::F1 + 4:
        sale.PreCheck();
        return true;
    case vk::F1 + 5:
        sale.OpenBottle();
        return true;
    case vk::F1 + 8:
        KassaForm.ShowCheckParams();
        return true;
    default:
        return false;
    }
}

void TKassaFormFaceFrame::ClearDiscountButtonClick()
{
    try {
        KassaForm.Sale().ClearCard();
    } catch (const std::exception &e) {
        KassaForm.ShowMessageDialog(QStringLiteral("Ошибка: ") + QString::fromUtf8(e.what()));
    }
    SetButtons();
}

void TKassaFormFaceFrame::ClearInputTextButtonClick()
{
    setInput(QString());
    // The quantity preset for the next row goes with the input.
    if (TCheckRow *row = KassaForm.Sale().Row.get())
        row->SetQuantity(1);
    SetButtons();
}

void TKassaFormFaceFrame::FindRowButtonClick()
{
    const bool show = !RowsListView->SearchVisible();
    RowsListView->SetSearchVisible(show);
    if (show) {
        RowsListView->SearchBox()->setFocus();
    } else {
        // The keyboard back to the screen, where scans and keys are taken.
        KassaForm.setFocus();
    }
}
