#include "sale/ui/kassaarhivform.h"

#include "catalog/checkrow.h"
#include "catalog/dbkassadatamodule.h"
#include "catalog/kassaxmldatamodule.h"
#include "core/db/query.h"
#include "core/db/sqlcondition.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "core/ui/modalloop.h"
#include "core/ui/myinputquery.h"
#include "core/ui/myperiodquery.h"
#include "core/ui/toolbar.h"
#include "core/ui/touchfont.h"
#include "core/ui/winstylesdatamodule.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemimage.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Values reach these only as bound parameters; indexed by the filters in use
// (1 payment method, 2 receipt number, 4 day).
const db::SqlCondition Filters[8] = {
    db::SqlCondition(),
    "(CheckData.PayMethod = :PayMethod)",
    "(CheckData.DocNumber = :DocNumber)",
    "((CheckData.PayMethod = :PayMethod) and (CheckData.DocNumber = :DocNumber))",
    "((CheckData.DocDate >= :DateFrom) and (CheckData.DocDate <= :DateTo))",
    "((CheckData.PayMethod = :PayMethod) and (CheckData.DocDate >= :DateFrom) and (CheckData.DocDate <= :DateTo))",
    "((CheckData.DocNumber = :DocNumber) and (CheckData.DocDate >= :DateFrom) and (CheckData.DocDate <= :DateTo))",
    "((CheckData.PayMethod = :PayMethod) and (CheckData.DocNumber = :DocNumber) and (CheckData.DocDate >= :DateFrom) "
    "and (CheckData.DocDate <= :DateTo))",
};

// The status colours, each readable on the list of its style.
struct TArhivColours {
    QColor red, grey, green, aqua, blue;
};

const TArhivColours &Colours()
{
    static const TArhivColours light{QColor(0xC0, 0x00, 0x00), QColor(0x5F, 0x5F, 0x5F), QColor(0x00, 0x70, 0x00),
                                     QColor(0x00, 0x6F, 0x73), QColor(0x00, 0x00, 0xFF)};
    static const TArhivColours dark{QColor(0xFF, 0x7A, 0x7A), QColor(0xA9, 0xA9, 0xA9), QColor(0x4C, 0xC0, 0x4C),
                                    QColor(0x00, 0xFF, 0xFF), QColor(0x7C, 0xA8, 0xFF)};
    return Options && Options->KassaClassicStyle() ? light : dark;
}

constexpr int ItemHeight = 80;

// The lists' pictures by index: 0 done (sent, printed), 1 not printed, 9 a
// deleted row; the other places are empty.
QList<QIcon> ArhivImages()
{
    auto draw = [](const std::function<void(QPainter &)> &paint) {
        QPixmap pixmap(48, 48);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        paint(p);
        return QIcon(pixmap);
    };
    QList<QIcon> images(10);
    images[0] = draw([](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1A, 0x9F, 0x1A));
        p.drawEllipse(QRectF(2, 2, 44, 44));
        p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(13, 25), QPointF(21, 33), QPointF(35, 16)}));
    });
    auto cross = [](QColor colour) {
        return [colour](QPainter &p) {
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawEllipse(QRectF(2, 2, 44, 44));
            p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(15, 15), QPointF(33, 33));
            p.drawLine(QPointF(33, 15), QPointF(15, 33));
        };
    };
    images[1] = draw(cross(QColor(0xD0, 0x20, 0x20)));
    images[9] = draw(cross(QColor(0x80, 0x80, 0x80)));
    return images;
}

void addImage(TListItemAppearance &a, const char *name, double x, double y, bool trailing)
{
    TListItemImage *i = a.AddImage(QString::fromLatin1(name));
    i->Width = 24;
    i->Height = 24;
    i->PlaceOffset = QPointF(x, y);
    i->Align = trailing ? TListItemAlign::Trailing : TListItemAlign::Leading;
}

QString money(double value)
{
    return QString::number(value, 'f', 2);
}

QPushButton *touchButton(const QString &text, QWidget *parent, int width = 0)
{
    auto *b = new QPushButton(text, parent);
    b->setMinimumHeight(TBaseForm::TouchButtonHeight);
    if (width)
        b->setMinimumWidth(width);
    return b;
}

bool pickable(int type)
{
    return type == ctSale || type == ctReturn || type == ctBuy || type == ctReturnBuy;
}

int leadingNumber(const QString &text)
{
    int n = 0;
    while (n < text.size() && text[n].isDigit())
        ++n;
    return text.left(n).toInt();
}

} // namespace

TKassaArhivForm::TKassaArhivForm(QWidget *parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("KassaArhivForm"));
    setWindowTitle(QStringLiteral("Архив чеков"));
    FRComboBox = new QComboBox(this);
    FRComboBox->setObjectName(QStringLiteral("FRComboBox"));
    FRComboBox->setMinimumSize(320, TouchButtonHeight);
    FRComboBox->setToolTip(QStringLiteral("ФР №"));
    FRLabel = new QLabel(QStringLiteral("ФР №"), this);
    ToolBarLayout()->addWidget(FRLabel);
    ToolBarLayout()->addWidget(FRComboBox);
    DeleteCheckButton = new QPushButton(QStringLiteral("Удалить"), this);
    DeleteCheckButton->setObjectName(QStringLiteral("DeleteCheckButton"));
    DeleteCheckButton->setProperty("role", QStringLiteral("danger"));
    AddToolBarGap();
    AddToolBarButton(DeleteCheckButton);
    DeleteCheckButton->hide();
    connect(DeleteCheckButton, &QPushButton::clicked, this, [this] { DeleteCheckButtonClick(); });

    MainTabControl = new QStackedWidget(this);
    ClientLayout()->addWidget(MainTabControl);
    buildList();
    buildDetail();
    BottomPanel = new QWidget(this);
    auto *bottom = new QHBoxLayout(BottomPanel);
    CancelButton = touchButton(QStringLiteral("Отмена"), BottomPanel, 160);
    SelectButton = touchButton(QStringLiteral("Выбрать"), BottomPanel, 160);
    SelectButton->setProperty("role", QStringLiteral("ok"));
    bottom->addStretch();
    bottom->addWidget(CancelButton);
    bottom->addWidget(SelectButton);
    ClientLayout()->addWidget(BottomPanel);
    BottomPanel->hide();
    connect(CancelButton, &QPushButton::clicked, this, [this] { close(); });
    connect(SelectButton, &QPushButton::clicked, this, [this] { choose(); });
    connect(MainTabControl, &QStackedWidget::currentChanged, this, [this] { MainTabControlChange(); });

    buildOperations();
    MainTabControl->setCurrentWidget(ListTabItem);
    UpdateFRSerialList();
    connect(FRComboBox, &QComboBox::currentIndexChanged, this, [this] { FRComboBoxChange(); });
    MainTabControlChange();
}

TKassaArhivForm::~TKassaArhivForm()
{
    try {
        ArhivListView->OnPainting = nullptr;
        ArhivListView->OnItemClick = nullptr;
        RowsListView->OnItemClick = nullptr;
        PayListView->OnItemClick = nullptr;
        ChecksQuery.reset();
    } catch (const std::exception &e) {
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("KassaArhivForm.Destroy"));
    }
}

void TKassaArhivForm::buildList()
{
    ListTabItem = new QWidget;
    auto *v = new QVBoxLayout(ListTabItem);
    v->setContentsMargins(0, 0, 0, 0);
    SmenaLayout = new QWidget(ListTabItem);
    auto *bar = new QHBoxLayout(SmenaLayout);
    bar->setContentsMargins(8, 4, 8, 4);
    auto *smenaLabel = new QLabel(QStringLiteral("Смена:"), SmenaLayout);
    SmenaPrevButton = touchButton(QStringLiteral("<"), SmenaLayout, 64);
    SmenaEdit = new QLineEdit(SmenaLayout);
    SmenaEdit->setObjectName(QStringLiteral("SmenaEdit"));
    SmenaEdit->setMinimumSize(100, TouchButtonHeight);
    SmenaNextButton = touchButton(QStringLiteral(">"), SmenaLayout, 64);
    SmenaVKButton = touchButton(QStringLiteral("Смена (F5)"), SmenaLayout, 140);
    FilterButton = touchButton(QStringLiteral("Фильтр"), SmenaLayout, 120);
    bar->addWidget(smenaLabel);
    bar->addWidget(SmenaPrevButton);
    bar->addWidget(SmenaEdit);
    bar->addWidget(SmenaNextButton);
    bar->addWidget(SmenaVKButton);
    bar->addStretch();
    bar->addWidget(FilterButton);
    v->addWidget(SmenaLayout);
    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(8, 0, 8, 4);
    InfoButton = touchButton(QStringLiteral("Отчет о смене (F1)"), ListTabItem, 220);
    OperationsButton = touchButton(QStringLiteral("Операции (F2)"), ListTabItem, 200);
    actions->addWidget(InfoButton);
    actions->addStretch();
    actions->addWidget(OperationsButton);
    v->addLayout(actions);
    connect(InfoButton, &QPushButton::clicked, this, [this] { InfoButtonClick(); });
    connect(OperationsButton, &QPushButton::clicked, this, [this] { OperationsButtonClick(); });

    CheckFilerPanel = new QWidget(ListTabItem);
    auto *filters = new QHBoxLayout(CheckFilerPanel);
    filters->setContentsMargins(8, 0, 8, 0);
    NumberFilterEdit = new QLineEdit(CheckFilerPanel);
    NumberFilterEdit->setObjectName(QStringLiteral("NumberFilterEdit"));
    NumberFilterEdit->setClearButtonEnabled(true);
    NumberFilterEdit->setMinimumHeight(TouchButtonHeight);
    StatusFilterLabel = new QLabel(QStringLiteral("Статус чека:"), CheckFilerPanel);
    StatusComboBox = new QComboBox(CheckFilerPanel);
    StatusComboBox->setMinimumHeight(TouchButtonHeight);
    for (const char *s : {"Все", "Новый", "Отменен", "Закрыт", "Отложен", "Обслуживание"})
        StatusComboBox->addItem(QString::fromUtf8(s));
    FilterEdit = new QLineEdit(CheckFilerPanel);
    FilterEdit->setClearButtonEnabled(true);
    FilterEdit->setMinimumHeight(TouchButtonHeight);
    filters->addWidget(new QLabel(QStringLiteral("Чек №:"), CheckFilerPanel));
    filters->addWidget(NumberFilterEdit);
    DateFilterButton = touchButton(QStringLiteral("Дата (F6)"), CheckFilerPanel, 140);
    DateFilterEdit = new QDateEdit(CheckFilerPanel);
    DateFilterEdit->setMinimumHeight(TouchButtonHeight);
    DateFilterEdit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    DateFilterEdit->hide();
    filters->addWidget(DateFilterButton);
    filters->addWidget(DateFilterEdit);
    filters->addWidget(StatusFilterLabel);
    filters->addWidget(StatusComboBox);
    filters->addWidget(FilterEdit, 1);
    v->addWidget(CheckFilerPanel);
    CheckFilerPanel->hide();

    ArhivListView = new TListView(ListTabItem);
    ArhivListView->setObjectName(QStringLiteral("ArhivListView"));
    ArhivListView->ApplyStyle(TWinStylesDataModule::ListStyle(Options && Options->KassaClassicStyle()));
    ArhivListView->SetCanSwipeDelete(false);
    ArhivListView->SetImages(ArhivImages());
    setRowAppearance();
    v->addWidget(ArhivListView, 1);
    MainTabControl->addWidget(ListTabItem);

    ArhivListView->OnPainting = [this](QObject *) { ArhivListViewPainting(); };
    ArhivListView->OnItemClick = [this](QObject *, TListViewItem *item) { ArhivListViewItemClick(item); };
    connect(SmenaEdit, &QLineEdit::textChanged, this, [this] { SmenaSpinBoxChange(); });
    connect(SmenaPrevButton, &QPushButton::clicked, this, [this] {
        if (fSmenaNumber > 0)
            SetSmenaNumber(fSmenaNumber - 1);
    });
    connect(SmenaNextButton, &QPushButton::clicked, this, [this] { SetSmenaNumber(fSmenaNumber + 1); });
    connect(SmenaVKButton, &QPushButton::clicked, this, [this] { SmenaVKButtonClick(); });
    connect(FilterButton, &QPushButton::clicked, this,
            [this] { CheckFilerPanel->setVisible(CheckFilerPanel->isHidden()); });
    connect(NumberFilterEdit, &QLineEdit::textChanged, this, [this] { NumberFilterChange(); });
    connect(DateFilterButton, &QPushButton::clicked, this, [this] { DateFilterButtonClick(); });
    connect(DateFilterEdit, &QDateEdit::dateChanged, this, [this](const QDate &date) {
        if (DateFilterEdit->isVisible() || fDateFilter.isValid())
            SetDateFilter(date);
    });
    connect(StatusComboBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        static const TCheckStatus statuses[] = {csAll, csNew, csCanceled, csDone, csLayOff, csInOrder};
        fCheckStatus = statuses[qBound(0, index, 5)];
        FillArhiv(fSmenaNumber, fCheckStatus);
    });
    connect(FilterEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        const QString needle = text.trimmed().toLower();
        ArhivListView->SetItemIndex(-1);
        if (needle.isEmpty())
            ArhivListView->Items().SetFilter(nullptr);
        else
            ArhivListView->Items().SetFilter(
                [needle](const QString &caption) { return caption.contains(needle, Qt::CaseInsensitive); });
    });
    RouteKeysFrom(ArhivListView);
}

void TKassaArhivForm::buildDetail()
{
    CheckInfoTabItem = new QWidget;
    auto *v = new QVBoxLayout(CheckInfoTabItem);
    CheckNumberLabel = new QLabel(CheckInfoTabItem);
    SummaLabel = new QLabel(CheckInfoTabItem);
    StatusLabel = new QLabel(CheckInfoTabItem);
    PinPadDataLabel = new QLabel(CheckInfoTabItem);
    SetTextRole(CheckNumberLabel, TTextRole::Title);
    for (QLabel *l : {CheckNumberLabel, SummaLabel, StatusLabel, PinPadDataLabel})
        v->addWidget(l);
    auto *flags = new QHBoxLayout;
    auto flag = [&](const char *text) {
        auto *box = new QCheckBox(QString::fromUtf8(text), CheckInfoTabItem);
        box->setMinimumHeight(TouchButtonHeight);
        // Shown, not edited.
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->setFocusPolicy(Qt::NoFocus);
        flags->addWidget(box);
        return box;
    };
    QRCheckBox = flag("Напечатан QR-код");
    SendedCheckBox = flag("Отправлен в ЕГАИС");
    SendedCRPTCheckBox = flag("Отправлен в ЦРПТ");
    FRCheckBox = flag("Пробит на ФР");
    flags->addStretch();
    v->addLayout(flags);
    auto *buttons = new QHBoxLayout;
    PayListButton = touchButton(QStringLiteral("Оплаты"), CheckInfoTabItem, 160);
    PrintQRButton = touchButton(QStringLiteral("Печать QR ЕГАИС"), CheckInfoTabItem, 200);
    CheckLinkLabel = touchButton(QStringLiteral("Ссылка на чек"), CheckInfoTabItem, 180);
    CheckLinkLabel->setFlat(true);
    CheckLinkLabel->hide();
    buttons->addWidget(PayListButton);
    buttons->addWidget(PrintQRButton);
    buttons->addWidget(CheckLinkLabel);
    buttons->addStretch();
    v->addLayout(buttons);
    QRCheckBox->setVisible(Options->UseEGAIS());
    SendedCheckBox->setVisible(Options->UseEGAIS());
    PrintQRButton->setVisible(Options->UseEGAIS());
    connect(PrintQRButton, &QPushButton::clicked, this, [this] { PrintQRButtonClick(); });
    connect(CheckLinkLabel, &QPushButton::clicked, this, [this] { CheckLinkLabelClick(); });
    auto *mark = new QHBoxLayout;
    RowMarkEdit = new QLineEdit(CheckInfoTabItem);
    RowMarkEdit->setObjectName(QStringLiteral("RowMarkEdit"));
    RowMarkEdit->setReadOnly(true);
    RowMarkEdit->setMinimumHeight(TouchButtonHeight);
    RowMarkEdit->hide();
    EditButton1 = touchButton(QStringLiteral("Копировать марку"), CheckInfoTabItem, 200);
    EditButton1->hide();
    mark->addWidget(RowMarkEdit, 1);
    mark->addWidget(EditButton1);
    v->addLayout(mark);
    connect(EditButton1, &QPushButton::clicked, this, [this] { EditButton1Click(); });
    RowsListView = new TListView(CheckInfoTabItem);
    RowsListView->ApplyStyle(TWinStylesDataModule::ListStyle(Options && Options->KassaClassicStyle()));
    RowsListView->SetCanSwipeDelete(false);
    {
        TListItemAppearance &a = RowsListView->ItemAppearance();
        a.Clear();
        auto text = [&](const char *name, double w, double x, double y, bool trailing) {
            TListItemText *t = a.AddText(QString::fromLatin1(name));
            t->Width = w;
            t->Height = 24;
            t->PlaceOffset = QPointF(x, y);
            t->Align = trailing ? TListItemAlign::Trailing : TListItemAlign::Leading;
            t->Trimming = TTextTrimming::Character;
        };
        text("Text2", 40, 8, 6, false);
        text("NameText", 560, 48, 6, false);
        text("Text4", 440, 48, 36, false);
        text("DepartmentText", 260, 500, 36, false);
        text("Text6", 260, -130, 6, true);
        text("PriceText", 120, -8, 6, true);
        addImage(a, "DeletedImage", 10, 38, false);
        a.SetItemHeight(70);
        a.SetHeaderHeight(48);
    }
    RowsListView->SetImages(ArhivImages());
    v->addWidget(RowsListView, 1);
    MainTabControl->addWidget(CheckInfoTabItem);
    RowsListView->OnItemClick = [this](QObject *, TListViewItem *item) {
        const QString mark = item ? item->Data(QStringLiteral("MarkText")).toString() : QString();
        RowMarkEdit->setText(mark);
        RowMarkEdit->setVisible(!mark.isEmpty());
        EditButton1->setVisible(!mark.isEmpty());
    };

    PayInfoTabItem = new QWidget;
    auto *p = new QVBoxLayout(PayInfoTabItem);
    PayListView = new TListView(PayInfoTabItem);
    PayListView->ApplyStyle(TWinStylesDataModule::ListStyle(Options && Options->KassaClassicStyle()));
    PayListView->SetCanSwipeDelete(false);
    PayListView->ItemAppearance().SetItemHeight(60);
    PayListView->ItemAppearance().SetHeaderHeight(48);
    SlipMemo = new QPlainTextEdit(PayInfoTabItem);
    SlipMemo->setReadOnly(true);
    SlipMemo->hide();
    p->addWidget(PayListView, 1);
    p->addWidget(SlipMemo, 1);
    MainTabControl->addWidget(PayInfoTabItem);
    PayListView->OnItemClick = [this](QObject *, TListViewItem *item) {
        const int i = item ? item->Tag : -1;
        const QString slip = i >= 0 && i < aCheck.PayList.Count() ? aCheck.PayList[i]->SlipCheque : QString();
        SlipMemo->setPlainText(slip);
        SlipMemo->setVisible(!slip.isEmpty());
    };
    connect(PayListButton, &QPushButton::clicked, this, [this] { PayListButtonClick(); });
}

void TKassaArhivForm::setRowAppearance()
{
    TListItemAppearance &a = ArhivListView->ItemAppearance();
    a.Clear();
    auto text = [&](const char *name, double w, double x, double y, bool trailing) {
        TListItemText *t = a.AddText(QString::fromLatin1(name));
        t->Width = w;
        t->Height = 24;
        t->PlaceOffset = QPointF(x, y);
        t->Align = trailing ? TListItemAlign::Trailing : TListItemAlign::Leading;
        t->Trimming = TTextTrimming::Character;
    };
    text("DateText", 180, 8, 4, false);
    text("NumberText", 80, 196, 4, false);
    text("TypeText", 200, 280, 4, false);
    text("StatusText", 140, 490, 4, false);
    text("KassirText", 260, 8, 28, false);
    text("PayTypeText", 200, 280, 28, false);
    text("RRNText", 200, 490, 28, false);
    text("SummaText", 340, -8, 4, true);
    text("FRStatusText", 240, -8, 28, true);
    text("EGAISStatusText", 240, -8, 52, true);
    addImage(a, "FRStatusImage", -252, 28, true);
    addImage(a, "EGAISStatusImage", -252, 52, true);
    a.SetItemHeight(ItemHeight);
    a.SetHeaderHeight(48);
}

void TKassaArhivForm::UpdateFRSerialList()
{
    const QSignalBlocker block(FRComboBox);
    FRSerialList.clear();
    DBKassaDataModule->GetArhivFRSerialList(FRSerialList);
    if (FRSerialList.size() > 102)
        FRSerialList.resize(102);
    FRComboBox->clear();
    FRComboBox->addItem(QStringLiteral("Все"));
    int selected = 0;
    for (size_t i = 0; i < FRSerialList.size(); ++i) {
        const TFRSerial &s = FRSerialList[i];
        QString text = s.FRSerialNumber;
        if (!s.FNSerialNumber.isEmpty())
            text += QStringLiteral(" / ") + s.FNSerialNumber;
        if (s.FRSerialNumber == Options->FRSerialNumber() && s.FNSerialNumber == Options->FNSerialNumber()) {
            text = QStringLiteral("*Основной: ") + text;
            selected = int(i) + 1;
        } else if (s.FRSerialNumber == Options->FRSerialNumber2() && s.FNSerialNumber == Options->FNSerialNumber2()) {
            text = QStringLiteral("*Второй: ") + text;
        }
        FRComboBox->addItem(text);
    }
    FRComboBox->setCurrentIndex(selected);
}

TFRSerial TKassaArhivForm::SelectedFRSerial() const
{
    const int i = FRComboBox->currentIndex();
    return i >= 1 && size_t(i) <= FRSerialList.size() ? FRSerialList[size_t(i) - 1] : TFRSerial();
}

void TKassaArhivForm::SetSmenaNumber(int value)
{
    fSmenaNumber = value;
    const QString text = value < 1 ? QString() : QString::number(value);
    if (SmenaEdit->text() == text)
        SmenaSpinBoxChange();
    else
        SmenaEdit->setText(text);
}

void TKassaArhivForm::SmenaSpinBoxChange()
{
    const QString text = SmenaEdit->text().trimmed();
    if (text.isEmpty()) {
        fSmenaNumber = -1;
    } else {
        bool ok = false;
        const int n = text.toInt(&ok);
        if (!ok) {
            SmenaEdit->setText(QStringLiteral("1"));
            return;
        }
        fSmenaNumber = n;
    }
    updateSmenaMarks();
    FillArhiv(fSmenaNumber, fCheckStatus);
}

void TKassaArhivForm::FRComboBoxChange()
{
    if (FRComboBox->currentIndex() >= 1) {
        SetSmenaNumber(DBKassaDataModule->GetLastSmenaNum(SelectedFRSerial()));
        return;
    }
    SmenaSpinBoxChange();
}

void TKassaArhivForm::NumberFilterChange()
{
    const QString text = NumberFilterEdit->text();
    bool ok = false;
    text.toInt(&ok);
    if (!text.isEmpty() && !ok) {
        const int n = leadingNumber(text);
        NumberFilterEdit->setText(QString::number(n));
        return;
    }
    FillArhiv(fSmenaNumber, fCheckStatus);
}

void TKassaArhivForm::SmenaVKButtonClick()
{
    auto *query = new TMyInputQuery({QStringLiteral("Введите номер:")}, {QString()}, this, TProc());
    QPointer<TMyInputQuery> dialog(query);
    query->OKProc = [this, dialog] {
        bool ok = false;
        const int n = dialog ? dialog->GetValue(0).trimmed().toInt(&ok) : 0;
        if (ok)
            SetSmenaNumber(n);
    };
    query->ShowDialog(false, true);
}

void TKassaArhivForm::DateFilterButtonClick()
{
    auto *query = new TMyPeriodQuery(QStringLiteral("Введите дату фильтра"), true, QDate::currentDate(),
                                     QDate::currentDate(), this, TProc());
    QPointer<TMyPeriodQuery> dialog(query);
    query->OKProc = [this, dialog] {
        if (dialog)
            SetDateFilter(dialog->FromDateEdit->date());
    };
    query->ShowMe();
}

void TKassaArhivForm::SetDateFilter(const QDate &date)
{
    fDateFilter = date;
    DateFilterButton->hide();
    DateFilterEdit->show();
    {
        const QSignalBlocker block(DateFilterEdit);
        DateFilterEdit->setDate(date);
    }
    // A day is looked for in every shift.
    fSmenaNumber = -1;
    {
        const QSignalBlocker block(SmenaEdit);
        SmenaEdit->clear();
    }
    FillArhiv(-1, fCheckStatus);
}

void TKassaArhivForm::FillArhiv(int Smena, TCheckStatus Status)
{
    ChecksQuery.reset();
    ArhivListView->Items().Clear();
    prevSmenaCod = 0;
    m_queryHasRows = false;
    const QString number = NumberFilterEdit->text();
    const bool byNumber = !number.isEmpty();
    const bool byPay = inChoise && fPayMethod >= 0;
    const bool byDate = fDateFilter.isValid();
    const db::SqlCondition &filter = Filters[(byPay ? 1 : 0) | (byNumber ? 2 : 0) | (byDate ? 4 : 0)];
    try {
        ChecksQuery = std::make_unique<db::Query>(
            DBKassaDataModule->GetCheckListQuery(SelectedFRSerial(), Smena, Status, true, filter));
        if (byNumber)
            ChecksQuery->bind("DocNumber", number.toInt());
        if (byPay)
            ChecksQuery->bind("PayMethod", fPayMethod);
        if (byDate) {
            ChecksQuery->bind("DateFrom", QDateTime(fDateFilter, QTime(0, 0)));
            ChecksQuery->bind("DateTo", QDateTime(fDateFilter, QTime(23, 59, 59, 999)));
        }
        m_queryHasRows = ChecksQuery->next();
    } catch (const std::exception &e) {
        ChecksQuery.reset();
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("TKassaArhivForm.FillArhiv"));
    }
    ArhivListViewPainting();
    ArhivListView->update();
}

void TKassaArhivForm::AddNextCheck()
{
    if (!ChecksQuery || !m_queryHasRows)
        return;
    db::Query &q = *ChecksQuery;
    const int smena = q["Smena"].toInt();
    const int type = q["CheckTypeCod"].toInt();
    if (smena != prevSmenaCod) {
        TListViewItem *header = ArhivListView->Items().Add();
        header->SetPurpose(TListItemPurpose::Header);
        header->SetText(QStringLiteral("Смена: ") + QString::number(smena));
        prevSmenaCod = smena;
    }
    if (!inChoise || pickable(type)) {
        TListViewItem *item = ArhivListView->Items().Add();
        item->Tag = q["Cod"].toInt();
        item->SetData(QStringLiteral("DateText"), q["DocDate"].toDateTime().toString(QStringLiteral("dd.MM.yy HH:mm:ss")));
        item->SetData(QStringLiteral("KassirText"), q["Kassir"].toString());
        item->SetData(QStringLiteral("TypeText"), CheckTypeDisplayName(TCheckType(type)));
        auto colour = [item](const char *name, const QColor &c) {
            if (auto *t = item->Find<TListItemText>(QString::fromLatin1(name)))
                t->TextColor = c;
        };
        const TArhivColours &c = Colours();
        if (type == ctReturn)
            colour("TypeText", c.red);
        else if (type == ctOpenBottle)
            colour("TypeText", c.grey);
        if (type != ctOpenSession && type != ctCloseSession) {
            item->SetData(QStringLiteral("NumberText"), q["DocNumber"].toString());
            const int status = q["StatusCod"].toInt();
            struct S { const char *text; QColor colour; };
            const S statuses[] = {{"Новый", c.grey}, {"Отменен", c.red}, {"Закрыт", c.green},
                                  {"Отложен", c.aqua}, {"", QColor()}, {"Обслуживание", c.blue}};
            if (status >= 0 && status <= 5 && status != 4) {
                item->SetData(QStringLiteral("StatusText"), QString::fromUtf8(statuses[status].text));
                colour("StatusText", statuses[status].colour);
            }
            if (status == csInOrder)
                item->SetData(QStringLiteral("PayTypeText"), QStringLiteral("Стол № ") + q["OrderNumber"].toString());
            if (status == csDone && type != ctOpenBottle) {
                item->SetData(QStringLiteral("PayTypeText"), q["PayCount"].toInt() >= 2
                                                                 ? QStringLiteral("СМЕШАННАЯ")
                                                                 : Options->GetPayMethodName(q["PayMethod"].toInt()));
                const QString rrn = q["RRN"].toString();
                if (!rrn.isEmpty())
                    item->SetData(QStringLiteral("RRNText"), QStringLiteral("RRN=") + rrn);
            }
            if (q["Sended"].toBool()) {
                item->SetData(QStringLiteral("EGAISStatusText"), QStringLiteral("Отправлен в ЕГАИС"));
                item->SetData(QStringLiteral("EGAISStatusImage"), 0);
            }
            if (type != ctOpenBottle) {
                item->SetData(QStringLiteral("SummaText"), money(q["Summa"].toDouble()) + QStringLiteral(" / cтрок: ") +
                                                               q["RowsCount"].toString());
                const bool printed = q["FRPrinted"].toBool();
                item->SetData(QStringLiteral("FRStatusText"),
                              printed ? QStringLiteral("Пробит на ФР") : QStringLiteral("НЕ пробит на ФР"));
                item->SetData(QStringLiteral("FRStatusImage"), printed ? 0 : 1);
            }
        }
    }
    m_queryHasRows = q.next();
}

void TKassaArhivForm::ArhivListViewPainting()
{
    if (m_filling || !ChecksQuery || !m_queryHasRows)
        return;
    m_filling = true;
    // Rows are read only while the end of the list is in view.
    const double limit = ArhivListView->LocalRect().height() + 10;
    auto lastBottom = [this] {
        const int count = ArhivListView->ItemCount();
        return count == 0 ? -1.0 : ArhivListView->GetItemRect(count - 1).bottom();
    };
    try {
        ArhivListView->BeginUpdate();
        while (ChecksQuery && m_queryHasRows && lastBottom() <= limit)
            AddNextCheck();
        ArhivListView->EndUpdate();
    } catch (const std::exception &e) {
        ArhivListView->EndUpdate();
        ChecksQuery.reset();
        m_queryHasRows = false;
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("TKassaArhivForm.FillArhiv"));
    }
    m_filling = false;
}

void TKassaArhivForm::ArhivListViewItemClick(TListViewItem *item)
{
    if (!item || item->Purpose() == TListItemPurpose::Header || inChoise)
        return;
    FillCheckInfo(item->Tag);
}

void TKassaArhivForm::FillCheckInfo(int Cod)
{
    aCheck.Clear();
    if (!DBKassaDataModule->LoadCheck(Cod, aCheck, QStringLiteral("111"), false))
        return;
    if (!aCheck.Response.isEmpty())
        TKassaXMLDataModule::GetCheckResult(aCheck.Response, aCheck.url, aCheck.sign);
    RowMarkEdit->clear();
    RowMarkEdit->hide();
    EditButton1->hide();
    if (aCheck.CheckType == ctOpenSession || aCheck.CheckType == ctCloseSession)
        return;
    int live = 0;
    for (const auto &row : aCheck.Rows)
        live += row->Deleted ? 0 : 1;
    CheckNumberLabel->setText(QStringLiteral("Смена: ") + QString::number(aCheck.Smena) + QStringLiteral(". Чек: ") +
                              QString::number(aCheck.DocNumber) + u' ' +
                              aCheck.DocDate.toString(QStringLiteral("dd.MM.yy HH:mm")));
    SummaLabel->setText(QStringLiteral("Сумма: ") + aCheck.Summa().toString(2) + QStringLiteral(" Строк: ") +
                        QString::number(live));
    PinPadDataLabel->setText(aCheck.AuthCode.isEmpty()
                                 ? QString()
                                 : QStringLiteral("Данные электронной оплаты (RRN): ") + aCheck.RRN);
    static const char *const statuses[] = {"Новый", "Сторнирован", "Закрыт", "Отложен", "", "Обслуживание"};
    const QString kind = aCheck.CheckType == ctReturn ? QStringLiteral("Возврат.  Статус: ")
                                                      : QStringLiteral("Продажа. Статус: ");
    StatusLabel->setText(kind + QString::fromUtf8(statuses[qBound(0, int(aCheck.Status), 5)])
                         + (aCheck.EGAISAnswerLost() ? QStringLiteral(". ЕГАИС: ") + TCheck::EGAISAnswerLostText()
                                                     : QString()));
    QRCheckBox->setChecked(aCheck.QRPrinted);
    SendedCheckBox->setChecked(aCheck.SendedEGAIS);
    SendedCRPTCheckBox->setChecked(aCheck.SendedCRPT);
    FRCheckBox->setChecked(aCheck.FRPrinted);
    CheckLinkLabel->setVisible(!aCheck.Response.isEmpty());
    bool paid = false;
    for (const auto &pay : aCheck.PayList)
        paid = paid || pay->Paid;
    DeleteCheckButton->setVisible(!aCheck.SendedEGAIS && !aCheck.SendedCRPT && !paid &&
                                  (aCheck.CheckType == ctOpenBottle || aCheck.Status == csLayOff));

    RowsListView->Items().Clear();
    TListViewItem *header = RowsListView->Items().Add();
    header->SetPurpose(TListItemPurpose::Header);
    header->SetText(QStringLiteral("Строки"));
    for (size_t i = 0; i < aCheck.Rows.size(); ++i) {
        const TCheckRow &row = *aCheck.Rows[i];
        TListViewItem *item = RowsListView->Items().Add();
        item->Tag = int(i);
        item->SetData(QStringLiteral("NameText"), row.ProductName.isEmpty() ? row.Product.ShortName : row.ProductName);
        item->SetData(QStringLiteral("MarkText"), row.AM);
        item->SetData(QStringLiteral("Text4"), row.AM.isEmpty() ? row.Barcode : row.Barcode + QStringLiteral(" // ") + row.AM);
        item->SetData(QStringLiteral("Text2"), QString::number(row.Order));
        item->SetData(QStringLiteral("DepartmentText"), QStringLiteral("Отдел: ") + QString::number(row.Department) +
                                                            QStringLiteral(" / ") + Options->GetNalogName(row.Nalog));
        item->SetData(QStringLiteral("PriceText"), row.Summa().toString(2));
        QString detail = QString::number(row.Quantity(), 'g', 12) + QStringLiteral(" * ") + row.Price().toString(2);
        if (row.DiscountSumma() > Currency())
            detail += QStringLiteral(" - ") + row.DiscountSumma().toString(2);
        item->SetData(QStringLiteral("Text6"), detail + QStringLiteral(" ="));
        if (row.Deleted) {
            item->SetData(QStringLiteral("Deleted"), true);
            item->SetData(QStringLiteral("DeletedImage"), 9);
            if (auto *t = item->Find<TListItemText>(QStringLiteral("NameText")))
                t->TextColor = Colours().grey;
        }
    }
    MainTabControl->setCurrentWidget(CheckInfoTabItem);
}

void TKassaArhivForm::PayListButtonClick()
{
    PayListView->Items().Clear();
    TListViewItem *header = PayListView->Items().Add();
    header->SetPurpose(TListItemPurpose::Header);
    header->SetText(QStringLiteral("Способы оплаты чека"));
    for (int i = 0; i < aCheck.PayList.Count(); ++i) {
        const TPay &pay = *aCheck.PayList[i];
        TListViewItem *item = PayListView->Items().Add();
        item->Tag = i;
        item->SetText(QString::number(pay.PayMethod) + QStringLiteral(": ") + Options->GetPayMethodName(pay.PayMethod));
        item->SetDetail(pay.Summa.toString(2));
    }
    SlipMemo->hide();
    MainTabControl->setCurrentWidget(PayInfoTabItem);
}

void TKassaArhivForm::MainTabControlChange()
{
    const bool list = MainTabControl->currentWidget() == ListTabItem;
    HeaderLabel->setText(list ? QStringLiteral("Архив операций") : QStringLiteral("Информация о чеке"));
    SmenaLayout->setVisible(list);
    FRComboBox->setVisible(list);
    FRLabel->setVisible(list);
    if (MainTabControl->currentWidget() != CheckInfoTabItem)
        DeleteCheckButton->hide();
    if (!list && OperationsMultiView)
        OperationsMultiView->hide();
}

void TKassaArhivForm::BackButtonClick()
{
    if (MainTabControl->currentWidget() == PayInfoTabItem)
        MainTabControl->setCurrentWidget(CheckInfoTabItem);
    else if (MainTabControl->currentWidget() == CheckInfoTabItem)
        MainTabControl->setCurrentWidget(ListTabItem);
    else
        close();
}

void TKassaArhivForm::choose()
{
    TListViewItem *item = ArhivListView->Selected();
    if (!item || item->Purpose() == TListItemPurpose::Header)
        return;
    if (m_chosen)
        *m_chosen = item->Tag;
    close();
}

void TKassaArhivForm::selectStep(int step)
{
    const int count = ArhivListView->ItemCount();
    if (count == 0)
        return;
    auto header = [this](int i) { return ArhivListView->Items().Item(i)->Purpose() == TListItemPurpose::Header; };
    int i = ArhivListView->ItemIndex();
    if (step > 0 && i < 0)
        i = 0;
    else if (step > 0 && i < count - 1)
        ++i;
    else if (step < 0 && i > 0)
        --i;
    else
        return;
    // Shift headers are not receipts: step over one unless it is at the end.
    if (header(i)) {
        if (step > 0 && i < count - 1)
            ++i;
        else if (step < 0 && i > 0)
            --i;
        else
            return;
    }
    ArhivListView->SetItemIndex(i);
    ArhivListView->ScrollTo(i);
}

void TKassaArhivForm::FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)
{
    const bool list = MainTabControl->currentWidget() == ListTabItem;
    if ((Key == 27 || Key == 137) && OperationsMultiView->isVisible()) {
        OperationsMultiView->hide();
    } else if (Key == 27 || Key == 137) {
        BackButtonClick();
    } else if (list) {
        const int count = ArhivListView->ItemCount();
        switch (Key) {
        case 13:
            if (TListViewItem *item = ArhivListView->Selected()) {
                if (inChoise)
                    choose();
                else
                    ArhivListViewItemClick(item);
            }
            break;
        case 38: if (ArhivListView->ItemIndex() > 0) selectStep(-1); break;
        case 40: selectStep(1); break;
        case 36: if (count >= 2) ArhivListView->SetItemIndex(0); break;
        case 35: if (count >= 2) ArhivListView->SetItemIndex(count - 1); break;
        case 112: if (!inChoise) InfoButtonClick(); break;
        case 113: if (!inChoise) OperationsButtonClick(); break;
        case 117: DateFilterButtonClick(); break;
        case 116: if (SmenaLayout->isVisible()) SmenaVKButtonClick(); break;
        case 37: if (fSmenaNumber > 0) SetSmenaNumber(fSmenaNumber - 1); break;
        case 39: SetSmenaNumber(fSmenaNumber + 1); break;
        case 8: NumberFilterEdit->setText(NumberFilterEdit->text().chopped(qMin<qsizetype>(1, NumberFilterEdit->text().size()))); break;
        default:
            if (!KeyChar.isNull() && KeyChar.isPrint())
                NumberFilterEdit->setText(NumberFilterEdit->text() + KeyChar);
        }
    }
    Key = 0;
    KeyChar = QChar();
}

void TKassaArhivForm::ShowArhiv(int Smena)
{
    SetSmenaNumber(Smena);
    RunModal(this);
}

bool TKassaArhivForm::GetCheck(TCheck &Check, TCheckStatus Status, int PayMethod)
{
    MainTabControl->setCurrentWidget(ListTabItem);
    inChoise = true;
    BottomPanel->show();
    InfoButton->hide();
    OperationsButton->hide();
    fCheckStatus = Status;
    fPayMethod = PayMethod;
    if (Status == csLayOff) {
        const QSignalBlocker block(FRComboBox);
        FRComboBox->setCurrentIndex(0);
        StatusComboBox->hide();
        StatusFilterLabel->hide();
    }
    SetSmenaNumber(-1);
    int chosen = -1;
    m_chosen = &chosen;
    QPointer<TKassaArhivForm> guard(this);
    RunModal(this);
    if (guard) {
        m_chosen = nullptr;
        ChecksQuery.reset();
    }
    if (chosen < 0)
        return false;
    return DBKassaDataModule->LoadCheck(chosen, Check, QStringLiteral("111"), false);
}
