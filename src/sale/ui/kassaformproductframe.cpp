#include "sale/ui/kassaformproductframe.h"

#include "catalog/dbkassadatamodule.h"
#include "catalog/productnames.h"
#include "catalog/ui/kassaspravform.h"
#include "catalog/userrights.h"
#include "core/ui/widgetuserinteraction.h"
#include "egais/egaisproduct.h"
#include "egais/egaisservice.h"
#include "fiscal/scanerthread.h"
#include "services/getproductinfothread.h"
#include "core/userinteraction.h"
#include "sale/saleports.h"
#include "core/barcodeutils.h"
#include "core/keymap.h"
#include "core/settings/options.h"
#include "core/ui/texttone.h"
#include "core/ui/touchfont.h"
#include "core/ui/wraprowlayout.h"
#include "core/utils.h"
#include "sale/checkviewtext.h"
#include "sale/salecontroller.h"
#include "sale/ui/kassaform.h"
#include "core/ui/valuelabel.h"

#include <algorithm>

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

bool readDot(const QString &text, Currency &value)
{
    return !text.contains(QLatin1Char(',')) && Currency::tryParse(text, value);
}

} // namespace

// A scroll area whose viewport may stop short of its foot, so that the line
// there is not cut across.
class TFieldsScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    void SetFoot(int gap)
    {
        if (gap != m_gap) {
            m_gap = gap;
            setViewportMargins(0, 0, 0, gap);
        }
    }
    int Foot() const { return m_gap; }

private:
    int m_gap = 0;
};

TKassaFormProductFrame::TKassaFormProductFrame(TKassaForm &form, QWidget *parent) : TKassaFormBaseFrame(form, parent)
{
    setObjectName(QStringLiteral("KassaFormProductFrame"));
    auto *main = new QVBoxLayout(this);
    ProductInfoLabel = new QLabel(QStringLiteral("Ввод информации о товаре"), this);
    ProductInfoLabel->setAlignment(Qt::AlignCenter);
    SetTextRole(ProductInfoLabel, TTextRole::Title, true);
    main->addWidget(ProductInfoLabel);
    MessageLabel = new TValueLabel(this, 2);
    MessageLabel->setObjectName(QStringLiteral("MessageLabel"));
    SetTextTone(MessageLabel, TTextTone::Refusal);
    SetTextRole(MessageLabel, TTextRole::Body);
    main->addWidget(MessageLabel);

    auto *info = new QFormLayout;
    AMEdit = new QLineEdit(this);
    AMEdit->setReadOnly(true);
    ProductNameMemo = new QLineEdit(this);
    ProductNameMemo->setObjectName(QStringLiteral("ProductNameMemo"));
    BarcodeEdit = new QLineEdit(this);
    BarcodeEdit->setReadOnly(true);
    FreePriceSwitch = new QCheckBox(QStringLiteral("Свободная цена"), this);
    for (QWidget *w : std::initializer_list<QWidget *>{AMEdit, ProductNameMemo, BarcodeEdit, FreePriceSwitch}) {
        w->setMinimumHeight(48);
        SetTextRole(w, TTextRole::Body);
    }
    auto row = [&](const QString &caption, QWidget *w) {
        auto *l = new QLabel(caption, this);
        SetTextRole(l, TTextRole::Body);
        info->addRow(l, w);
    };
    auto touch = [this](const QString &text, const char *name) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setMinimumHeight(56);
        b->setFocusPolicy(Qt::NoFocus);
        SetTextRole(b, TTextRole::Body);
        return b;
    };
    ProductEditPanel = new QWidget(this);
    // Wide captions beside the keypad: what a 1024 px screen has no room for goes to a second line.
    auto *edit = new TWrapRowLayout(ProductEditPanel, 6, 6);
    edit->setContentsMargins(0, 0, 0, 0);
    ChangeNameButton = touch(QStringLiteral("Изменить наименование (F1)"), "ChangeNameButton");
    EditProductButton = touch(QStringLiteral("Карточка товара (F2)"), "EditProductButton");
    ChoiseEGAISButton = touch(QStringLiteral("Из справочника ЕГАИС"), "ChoiseEGAISButton");
    for (QPushButton *b : {ChangeNameButton, EditProductButton, ChoiseEGAISButton})
        edit->addWidget(b);

    // The fields scroll: a 1024x768 screen leaves the form less height than its rows need
    // once the buttons above wrap, and squeezed rows would lie over one another.
    auto *fields = new QWidget(this);
    fields->setObjectName(QStringLiteral("ProductFieldsPanel"));
    // The wrapped key rows scroll with the fields: on a 1024 px screen each takes two lines,
    // more than a 1024x697 window has beside the fields.
    auto *column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(ProductEditPanel);
    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    column->addLayout(body);
    row(QStringLiteral("Маркировка:"), AMEdit);
    row(QStringLiteral("Наименование:"), ProductNameMemo);
    row(QStringLiteral("Штрихкод:"), BarcodeEdit);
    MarkedTypeLayout = new QWidget(this);
    auto *marked = new QHBoxLayout(MarkedTypeLayout);
    marked->setContentsMargins(0, 0, 0, 0);
    auto *markedCaption = new QLabel(QStringLiteral("Тип маркировки:"), MarkedTypeLayout);
    SetTextRole(markedCaption, TTextRole::Body);
    MarkedTypeLabel = new QLabel(MarkedTypeLayout);
    MarkedTypeLabel->setObjectName(QStringLiteral("MarkedTypeLabel"));
    SetTextRole(MarkedTypeLabel, TTextRole::Body);
    MarkedTypeButton = touch(QStringLiteral("Сменить"), "MarkedTypeButton");
    marked->addWidget(markedCaption);
    marked->addWidget(MarkedTypeLabel, 1);
    marked->addWidget(MarkedTypeButton);
    info->addRow(MarkedTypeLayout);
    FreePriceLayout = FreePriceSwitch;
    info->addRow(FreePriceSwitch);
    body->addLayout(info, 1);

    GetProductInfoCalloutPanel = new QWidget(this);
    GetProductInfoCalloutPanel->setObjectName(QStringLiteral("GetProductInfoCalloutPanel"));
    GetProductInfoCalloutPanel->setMinimumWidth(260);
    auto *callout = new QVBoxLayout(GetProductInfoCalloutPanel);
    auto *cloudCaption = new QLabel(QStringLiteral("Облачный справочник"), GetProductInfoCalloutPanel);
    SetTextRole(cloudCaption, TTextRole::Body, true);
    GetProductInfoLabel = new TValueLabel(QStringLiteral("Ждите. Поиск наименования"), GetProductInfoCalloutPanel);
    GetProductInfoLabel->setObjectName(QStringLiteral("GetProductInfoLabel"));
    GetProductInfoLabel->setWordWrap(true);
    SetTextRole(GetProductInfoLabel, TTextRole::Body);
    GetProductInfoAniIndicator = new QProgressBar(GetProductInfoCalloutPanel);
    GetProductInfoAniIndicator->setTextVisible(false);
    GetProductInfoAniIndicator->setMaximumHeight(12);
    callout->addWidget(cloudCaption);
    callout->addWidget(GetProductInfoLabel);
    callout->addWidget(GetProductInfoAniIndicator);
    callout->addStretch(1);
    body->addWidget(GetProductInfoCalloutPanel);
    GetProductInfoCalloutPanel->hide();
    auto *scroll = new TFieldsScrollArea(this);
    m_scroll = scroll;
    m_fields = fields;
    scroll->setObjectName(QStringLiteral("ProductFieldsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(fields);
    scroll->viewport()->setAutoFillBackground(false);
    fields->setAutoFillBackground(false);
    // The fields lose height when the top bar wraps (the clock came, a long cashier's
    // name) or the window shrinks: the name, the field typed in, stays in view.
    // The whole field, not only its text cursor as ensureWidgetVisible would.
    connect(scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this, scroll, fields] {
        QScrollBar *bar = scroll->verticalScrollBar();
        // The bar that came takes its width from the view: the fields follow,
        // so none of them (the cloud's answer at the right) lies under it.
        if (fields->width() > scroll->viewport()->width())
            fields->resize(std::max(scroll->viewport()->width(), fields->minimumSizeHint().width()), fields->height());
        const int top = ProductNameMemo->mapTo(fields, QPoint(0, 0)).y();
        const int bottom = top + ProductNameMemo->height();
        // The barcode under the name is shown with it where the view has room
        // for both: the new card's code is what the cashier checks.
        const int need = BarcodeEdit->isVisibleTo(fields)
                             ? std::max(bottom, BarcodeEdit->mapTo(fields, QPoint(0, BarcodeEdit->height())).y())
                             : bottom;
        const int height = scroll->viewport()->height() + scroll->Foot();
        if (top < bar->value()) {
            bar->setValue(top);
        } else if (need > bar->value() + height) {
            // From the top of a whole line, the name's or one above it.
            int value = top;
            for (const auto &line : fieldLines())
                if (line.first >= need - height && line.first < value)
                    value = line.first;
            bar->setValue(value);
        }
        fitWholeLines();
    });
    connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { fitWholeLines(); });
    main->addWidget(scroll);
    main->addStretch(1);
    connect(ChangeNameButton, &QPushButton::clicked, this, [this] { ChangeNameButtonClick(); });
    connect(EditProductButton, &QPushButton::clicked, this, [this] { EditProductButtonClick(); });
    connect(ChoiseEGAISButton, &QPushButton::clicked, this, [this] { ChoiseEGAISButtonClick(); });
    connect(MarkedTypeButton, &QPushButton::clicked, this, [this] { MarkedTypeButtonClick(); });

    ProductTypePanel = new QWidget(this);
    auto *types = new TWrapRowLayout(ProductTypePanel, 6, 6);
    types->setContentsMargins(0, 0, 0, 0);
    auto *typeCaption = new QLabel(QStringLiteral("Укажите тип товара"), this);
    SetTextRole(typeCaption, TTextRole::Body);
    types->addWidget(typeCaption);
    AlcButton = new QPushButton(QStringLiteral("Алкоголь с маркой"), this);
    NoAMButton = new QPushButton(QStringLiteral("Нет марки (пиво)"), this);
    NotAlcButton = new QPushButton(QStringLiteral("Не алкоголь"), this);
    for (QPushButton *b : {AlcButton, NoAMButton, NotAlcButton}) {
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setMinimumHeight(56);
        b->setFocusPolicy(Qt::NoFocus);
        SetTextRole(b, TTextRole::Body);
        types->addWidget(b);
    }
    // Below the fields, not scrolled with them: the kind chosen (alcohol
    // with a mark, at first) stays in view while the name is typed.
    main->insertWidget(main->indexOf(scroll) + 1, ProductTypePanel);
    connect(AlcButton, &QPushButton::clicked, this, [this] { setType(ptAlcohol); });
    connect(NoAMButton, &QPushButton::clicked, this, [this] { setType(ptBeer); });
    connect(NotAlcButton, &QPushButton::clicked, this, [this] { setType(ptNotAlcohol); });
    // Enter in the name ends the name edit, not the row.
    ProductNameMemo->installEventFilter(this);

    auto *price = new QHBoxLayout;
    auto *quantityCaption = new QLabel(QStringLiteral("Количество (F7)"), this);
    SetTextRole(quantityCaption, TTextRole::Body);
    quantityCaption->setWordWrap(true);
    QuantityEdit = new QLineEdit(this);
    QuantityEdit->setObjectName(QStringLiteral("QuantityEdit"));
    QuantityEdit->setAlignment(Qt::AlignCenter);
    QuantityEdit->setMinimumHeight(56);
    QuantityEdit->setFocusPolicy(Qt::ClickFocus);
    SetTextRole(QuantityEdit, TTextRole::Title);
    PriceHeaderLabel = new QLabel(QStringLiteral("Введите цену и нажмите ВВОД"), this);
    SetTextRole(PriceHeaderLabel, TTextRole::Body);
    // Beside the on-screen keypad a 1024 px screen has no room for one line.
    PriceHeaderLabel->setWordWrap(true);
    PriceHeaderLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A typed price is a value: its length never widens the sale window.
    // Up to five-digit roubles it shows whole; a longer one ends in "…".
    PriceEnterLabel = new TValueLabel(QStringLiteral("0.00"), this, 1);
    PriceEnterLabel->setObjectName(QStringLiteral("PriceEnterLabel"));
    PriceEnterLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetTextTone(PriceEnterLabel, TTextTone::Refusal);
    SetTextRole(PriceEnterLabel, TTextRole::Title, true);
    PriceEnterLabel->setMinimumWidth(PriceEnterLabel->fontMetrics().horizontalAdvance(QStringLiteral("99999.99")) + 4);
    SetQuantityButton = touch(QStringLiteral("..."), "SetQuantityButton");
    QuantityDownButton = touch(QStringLiteral("-"), "QuantityDownButton");
    QuantityUpButton = touch(QStringLiteral("+"), "QuantityUpButton");
    SetRowDiscountButton = touch(QStringLiteral("Скидка %"), "SetRowDiscountButton");
    for (QPushButton *b : {SetQuantityButton, QuantityDownButton, QuantityUpButton}) {
        b->setMinimumWidth(56);
        // One sign each: the style's side padding would push the row past a 1024 px screen.
        b->setStyleSheet(QStringLiteral("padding: 0;"));
    }
    price->addWidget(quantityCaption);
    price->addWidget(SetQuantityButton);
    price->addWidget(QuantityDownButton);
    price->addWidget(QuantityEdit);
    price->addWidget(QuantityUpButton);
    price->addStretch(1);
    // The caption over the price, not beside it: with a price in the tens of
    // thousands and "Скидка 10% (F8)" the row still fits a 1024 px screen.
    auto *priceColumn = new QVBoxLayout;
    priceColumn->setSpacing(0);
    priceColumn->addWidget(PriceHeaderLabel);
    priceColumn->addWidget(PriceEnterLabel);
    price->addLayout(priceColumn);
    price->addWidget(SetRowDiscountButton);
    auto pressKey = [this](int key) {
        QChar ch;
        FrameKeyDown(key, ch, Qt::NoModifier);
    };
    connect(SetQuantityButton, &QPushButton::clicked, this, [this] { SetQuantityButtonClick(); });
    connect(QuantityUpButton, &QPushButton::clicked, this, [pressKey] { pressKey(vk::Up); });
    connect(QuantityDownButton, &QPushButton::clicked, this, [pressKey] { pressKey(vk::Down); });
    connect(SetRowDiscountButton, &QPushButton::clicked, this, [this] { SetRowDiscountButtonClick(); });
    main->addLayout(price);
}

void TKassaFormProductFrame::ShowInformMessage(const QString &Text)
{
    MessageLabel->setText(Text);
}

void TKassaFormProductFrame::Show()
{
    if (KassaForm.Sale().Row) {
        fRow.Assign(*KassaForm.Sale().Row);
        fRow.Product.Cod = KassaForm.Sale().Row->Product.Cod;
    }
    FillRowEditor();
    valueFirstEdit = true;
    startNameRequest();
}

QList<QPair<int, int>> TKassaFormProductFrame::fieldLines() const
{
    QList<QPair<int, int>> lines;
    for (QWidget *w : std::initializer_list<QWidget *>{ChangeNameButton, EditProductButton, ChoiseEGAISButton, AMEdit,
                                                        ProductNameMemo, BarcodeEdit, MarkedTypeButton, FreePriceSwitch}) {
        if (!w->isVisibleTo(m_fields))
            continue;
        const int top = w->mapTo(m_fields, QPoint(0, 0)).y();
        lines.append({top, top + w->height()});
    }
    std::sort(lines.begin(), lines.end());
    QList<QPair<int, int>> merged;
    for (const auto &line : lines) {
        if (!merged.isEmpty() && line.first < merged.last().second)
            merged.last().second = std::max(merged.last().second, line.second);
        else
            merged.append(line);
    }
    return merged;
}

void TKassaFormProductFrame::fitWholeLines()
{
    const int height = m_scroll->height() - 2 * m_scroll->frameWidth();
    const int foot = m_scroll->verticalScrollBar()->value() + height;
    int gap = 0;
    if (m_fields->height() > height) {
        for (const auto &line : fieldLines())
            if (line.first < foot && line.second > foot)
                gap = foot - line.first;
    }
    // A view of less than one line keeps what it can show.
    if (height - gap < 48)
        gap = 0;
    m_scroll->SetFoot(gap);
}

void TKassaFormProductFrame::startNameRequest()
{
    if (!fRow.Product.Name().isEmpty() || fRow.Barcode.isEmpty() || !Options->UseCloudSprav()
        || !Options->CanAddNewProduct() || !IsValidEAN(fRow.Barcode)) {
        GetProductInfoCalloutPanel->hide();
        return;
    }
    GetProductInfoCalloutPanel->show();
    const QDateTime last =
        Options->ReadDateTime(QStringLiteral("CLOUD"), QStringLiteral("LastCloudProductRequest"), QDateTime());
    if (last.isValid() && last.secsTo(QDateTime::currentDateTime()) < 6) {
        GetProductInfoAniIndicator->setRange(0, 1);
        GetProductInfoAniIndicator->hide();
        GetProductInfoLabel->setText(QStringLiteral("Разрешен 1 запрос в 5 сек!"));
        return;
    }
    GetProductInfoAniIndicator->setRange(0, 0);
    GetProductInfoAniIndicator->show();
    GetProductInfoLabel->setText(QStringLiteral("Запрос наименования"));
    // Bound to the frame: a frame left meanwhile receives nothing.
    TGetProductInfoThread::Start(fRow.Barcode, this,
                                 [this](bool found, const TCloudProductInfo &info) { ProductInfoReceived(found, info); });
}

void TKassaFormProductFrame::ProductInfoReceived(bool Found, const TCloudProductInfo &Info)
{
    GetProductInfoAniIndicator->setRange(0, 1);
    GetProductInfoAniIndicator->hide();
    GetProductInfoCalloutPanel->show();
    if (!Found || Info.name.isEmpty()) {
        GetProductInfoLabel->setText(QStringLiteral("Нет данных или связи с сервером"));
        return;
    }
    if (!fRow.Product.Name().isEmpty())
        return;
    // Typed edits stay: only the name and the kind come from the answer.
    const QString price = PriceEnterLabel->text();
    const QString quantity = QuantityEdit->text();
    fRow.Product.ShortName = Info.name;
    fRow.ProductName = Info.name;
    if (Info.productType == 2) {
        fRow.Product.SetProductType(ptBeer);
        fRow.Product.AddAlcCodes(Info.AlcCodes);
    }
    GetProductInfoLabel->setText(QStringLiteral("Наименование получено"));
    FillRowEditor();
    PriceEnterLabel->setText(price);
    QuantityEdit->setText(quantity);
}

void TKassaFormProductFrame::ChangeNameButtonClick()
{
    if (ProductNameMemo->hasFocus())
        setFocus();
    else
        ProductNameMemo->setFocus();
}

void TKassaFormProductFrame::EditProductButtonClick()
{
    TProduct &p = fRow.Product;
    try {
        if (DBKassaDataModule && p.Cod != -1) {
            p.Cod = DBKassaDataModule->SaveProduct(p, false);
            DBKassaDataModule->SaveProductAlcCodes(p);
        }
    } catch (const std::exception &e) {
        KassaForm.Sale().ShowInfoMessage(QString::fromUtf8(e.what()), true, true);
        return;
    }
    QPointer<TKassaFormProductFrame> self(this);
    QPointer<TKassaSpravForm> card(new TKassaSpravForm(GetParentForm(this)));
    card->setWindowFlag(Qt::Window);
    if (ScanerThread)
        ScanerThread->SetOnReceiveData([card](const QString &code) {
            if (card)
                card->onReceiveData(code);
        });
    TProduct edited;
    edited.Assign(p);
    edited.Cod = p.Cod;
    bool ok = false;
    try {
        ok = card->EditProduct(edited);
    } catch (const std::exception &e) {
        KassaForm.Sale().ShowInfoMessage(QString::fromUtf8(e.what()), true, true);
    }
    if (card)
        card->deleteLater();
    // The sale screen takes the scanner back in every case.
    KassaForm.ReconnectScanner();
    if (!ok || !self)
        return;
    p.Assign(edited);
    p.Cod = edited.Cod;
    if (!p.Price.isZero())
        fRow.SetPrice(p.Price);
    FillRowEditor();
    valueFirstEdit = true;
}

void TKassaFormProductFrame::ChoiseEGAISButtonClick()
{
    ApplyRowEditor();
    ChooseEGAISProduct();
}

void TKassaFormProductFrame::ChooseEGAISProduct()
{
    QString alcCode;
    ISaleEGAISData *egais = KassaForm.Sale().EGAISData();
    if (!egais || !KassaForm.PickEGAISProduct(alcCode))
        return;
    TEGAISProduct chosen;
    if (!egais->LoadProduct(alcCode, chosen))
        return;
    const QString price = PriceEnterLabel->text();
    FillProductFromEGAIS(fRow.Product, chosen, true, true);
    m_egaisChosen = true;
    fRow.ProductName = fRow.Product.Name();
    FillRowEditor();
    PriceEnterLabel->setText(price);
}

namespace {

// "0.##" with '.' whatever the locale.
QString shortNumber(double value)
{
    QString t = QString::number(value, 'f', 2);
    while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.'))))
        t.chop(1);
    return t;
}

} // namespace

bool TKassaFormProductFrame::discountAllowed() const
{
    return Options->UseManualDiscount() && UserHasRight(&TUser::ManualDiscount) && !fRow.Product.RestrictDiscount;
}

void TKassaFormProductFrame::EditProductNameButtonClick()
{
    const std::optional<QString> name =
        KassaForm.InputText(QStringLiteral("Введите наименование товара"), ProductNameMemo->text());
    if (!name)
        return;
    // The typed price and quantity survive the refresh.
    const QString price = PriceEnterLabel->text();
    const QString quantity = QuantityEdit->text();
    fRow.Product.ShortName = *name;
    fRow.ProductName = *name;
    FillRowEditor();
    PriceEnterLabel->setText(price);
    QuantityEdit->setText(quantity);
}

void TKassaFormProductFrame::SetQuantityButtonClick()
{
    const std::optional<QString> typed =
        UserInteraction(this).InputQuantity(QStringLiteral("Введите количество:"), QuantityEdit->text());
    bool ok = false;
    const double q = typed ? typed->trimmed().toDouble(&ok) : 0;
    if (ok && !typed->contains(QLatin1Char(',')))
        QuantityEdit->setText(CheckViewText::Quantity(q));
}

void TKassaFormProductFrame::SetRowDiscountButtonClick()
{
    if (!discountAllowed())
        return;
    const std::optional<QString> typed = KassaForm.InputText(QStringLiteral("Введите % скидки на строку чека"), QString());
    Currency percent;
    if (!typed || !TryStrToCurrAnySep(*typed, percent))
        return;
    fRow.SetDiscountProc(percent.toDouble());
    SetRowDiscountButton->setText(QStringLiteral("Скидка ") + shortNumber(fRow.DiscountProc()) + QStringLiteral("% (F8)"));
}

void TKassaFormProductFrame::MarkedTypeButtonClick()
{
    QStringList names;
    FillMarkedTypeList(names);
    const int chosen = UserInteraction(this).Choice(QStringLiteral("Выберите тип маркировки товара"), names);
    if (chosen < 0 || chosen >= names.size())
        return;
    fRow.Product.SetMarkedType(TMarkedTypes(chosen));
    MarkedTypeLabel->setText(names[chosen]);
}

void TKassaFormProductFrame::FillRowEditor()
{
    const TProduct &p = fRow.Product;
    AMEdit->setText(fRow.AM);
    ProductNameMemo->setText(p.ShortName.isEmpty() ? fRow.ProductName : p.ShortName);
    BarcodeEdit->setText(fRow.Barcode);
    FreePriceSwitch->setChecked(p.FreePrice);
    PriceEnterLabel->setText(!Options->ShowOldPrice() && (Options->AlwaisEnterPrice() || p.FreePrice)
                                 ? QStringLiteral("0.00")
                                 : fRow.Price().toString(2));
    QuantityEdit->setText(CheckViewText::Quantity(fRow.Quantity() > 0 ? fRow.Quantity() : 1));
    AlcButton->setChecked(p.ProductType() == ptAlcohol);
    NoAMButton->setChecked(p.ProductType() == ptBeer);
    NotAlcButton->setChecked(p.ProductType() == ptNotAlcohol);
    NotAlcButton->setEnabled(p.Cod != -1);
    ProductNameMemo->setReadOnly((!Options->ExchangeCanEditImportedProduct() && !p.ExchangeCod.isEmpty())
                                 || !UserHasRight(&TUser::EditProduct));
    ProductTypePanel->setVisible(Options->CanAddNewProduct() && p.Cod == 0);
    const bool editable = p.Cod != -1 && UserHasRight(&TUser::EditProduct)
                          && (Options->ExchangeCanEditImportedProduct() || p.ExchangeCod.isEmpty());
    ProductEditPanel->setVisible(editable);
    SetRowDiscountButton->setVisible(discountAllowed());
    SetRowDiscountButton->setText(QStringLiteral("Скидка ") + shortNumber(fRow.DiscountProc()) + QStringLiteral("% (F8)"));
    PriceHeaderLabel->setVisible(Options->CanEditPrice());
    FreePriceLayout->setVisible(editable);
    QStringList names;
    FillMarkedTypeList(names);
    const int marked = int(p.MarkedType());
    MarkedTypeLabel->setText(marked >= 0 && marked < names.size() ? names[marked] : QString());
    ApplyTypeButtons();
}

void TKassaFormProductFrame::ApplyTypeButtons()
{
    const TProductTypes t = fRow.Product.ProductType();
    ChoiseEGAISButton->setVisible(t != ptNotAlcohol);
    MarkedTypeLayout->setVisible(!ProductEditPanel->isHidden() && t == ptNotAlcohol && Options->UseMarkir());
}

void TKassaFormProductFrame::setType(TProductTypes type)
{
    fRow.Product.SetProductType(type);
    // The item type goes to the register as the line's payment object: goods
    // that are not alcohol are not excise goods (alcohol and beer read 2 anyway).
    fRow.Product.fItemType = type == ptNotAlcohol ? 1 : 2;
    AlcButton->setChecked(type == ptAlcohol);
    NoAMButton->setChecked(type == ptBeer);
    NotAlcButton->setChecked(type == ptNotAlcohol);
    ApplyTypeButtons();
}

bool TKassaFormProductFrame::priceEditable() const
{
    return Options->CanEditPrice() || fRow.Product.FreePrice;
}

bool TKassaFormProductFrame::ApplyRowEditor()
{
    TProduct &p = fRow.Product;
    TSaleController &sale = KassaForm.Sale();
    if (p.Cod == 0 && !Options->isProductTypeCreateAccepted(p.ProductType())) {
        sale.ShowInfoMessage(QStringLiteral("Данный тип товара не разрешено создавать настройками программы"), true, true);
        return false;
    }
    const bool priceLocked = !p.FreePrice
                             && (!Options->CanEditPrice()
                                 || (!Options->ExchangeCanEditImportedProduct() && !p.ExchangeCod.isEmpty()));
    if (!priceLocked) {
        const QString text = PriceEnterLabel->text();
        if (IsValidEAN(text)) {
            sale.ShowInfoMessage(QStringLiteral("Вы считали штрихкод товара! Введите цену!"), true, true);
            PriceEnterLabel->clear();
            return false;
        }
        Currency price;
        if (!readDot(text, price) || price < Currency() || (price.isZero() && !p.ZeroPrice)) {
            PriceEnterLabel->clear();
            return false;
        }
        const Currency max = Options->KassaMaxSumm();
        if (max > Currency() && price > max) {
            sale.ShowInfoMessage(QStringLiteral("Цена товара превышает максимальную сумму по чеку"), true, true);
            PriceEnterLabel->clear();
            return false;
        }
        fRow.SetPrice(price);
    }
    const QString name = ProductNameMemo->text().trimmed();
    if (name.isEmpty()) {
        sale.ShowInfoMessage(QStringLiteral("Введите наименование товара"), true, true);
        ProductNameMemo->setFocus();
        return false;
    }
    p.FreePrice = FreePriceSwitch->isChecked();
    if (name != p.ShortName || p.Cod == 0 || m_egaisChosen) {
        // Put back on a failed save, so the next Enter saves again.
        const QString shortName = p.ShortName, fullName = p.FullName;
        const Currency price = p.Price;
        p.ShortName = name;
        if (p.FullName.isEmpty())
            p.FullName = name;
        if (p.Cod != -1 && DBKassaDataModule) {
            if (p.Cod == 0 && p.Price.isZero())
                p.Price = fRow.Price();
            try {
                p.Cod = DBKassaDataModule->SaveProduct(p, false);
                DBKassaDataModule->SaveProductAlcCodes(p);
            } catch (const std::exception &e) {
                // The editor stays open with the row as it was typed.
                p.ShortName = shortName;
                p.FullName = fullName;
                p.Price = price;
                ShowFailure(QStringLiteral("Ошибка сохранения товара: "), e, QStringLiteral("RowEditor"));
                return false;
            }
        }
    }
    fRow.ProductName = name;
    double q = 0;
    if (TryStrToFloatAnySep(QuantityEdit->text(), q) && q != fRow.Quantity()) {
        sale.setQuantityForNextRow = 0;
        fRow.SetQuantity(q);
    }
    if (!sale.Row)
        sale.Row = std::make_unique<TCheckRow>();
    sale.Row->Assign(fRow);
    sale.Row->Product.Cod = fRow.Product.Cod;
    return true;
}

void TKassaFormProductFrame::FrameKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers)
{
    TSaleController &sale = KassaForm.Sale();
    if (Key == vk::Return) {
        if (sale.FRList && sale.FRList->isReadOnly()) {
            sale.ShowInfoMessage(
                QStringLiteral("Чек пробит или отправлен в ЕГАИС!\r\nНельзя редактировать чек. Закройте или отмените его"),
                true, true);
            return;
        }
        const TProduct &p = fRow.Product;
        if (Options->CanAddNewProduct() && UserHasRight(&TUser::EditProduct) && Options->UseEGAIS()
            && Options->SendBeerInEGAIS() && p.itsBeer() && p.AlcCodes.isEmpty()
            && KassaForm.AskYesNo(QStringLiteral(
                "Внимание!\r\nДля товара не указан код в ЕГАИС. Необходимо указать товар в ЕГАИС, чтобы происходило "
                "автоматическое списание остатка из ЕГАИС.\r\nВыбрать товар из справочника ЕГАИС сейчас?")))
            ChooseEGAISProduct();
        if (!ApplyRowEditor())
            return;
        const TCheckRow &row = *sale.Row;
        const QString code = row.Product.Cod == 0 && !row.AM.isEmpty() ? row.AM : row.Barcode;
        KassaForm.ShowRowsTab();
        if (!code.isEmpty())
            sale.ProcessInputData(code, false, true, false, false);
        else
            sale.AddRow(sale.Row.get(), true);
        return;
    }
    const bool alcohol = fRow.Product.ProductType() == ptAlcohol;
    if (Key == vk::Up || Key == vk::Down) {
        if (alcohol)
            return;
        bool ok = false;
        double q = QuantityEdit->text().toDouble(&ok);
        if (!ok)
            return;
        q += Key == vk::Up ? 1 : -1;
        if (q <= 0)
            q = 1;
        QuantityEdit->setText(CheckViewText::Quantity(q));
        return;
    }
    if (Key == vk::F1) {
        ChangeNameButtonClick();
        return;
    }
    if (Key == vk::F1 + 1) {
        if (!ProductEditPanel->isHidden())
            EditProductButtonClick();
        return;
    }
    if (Key == vk::F1 + 3) {
        EditProductNameButtonClick();
        return;
    }
    if (Key == vk::F1 + 6) {
        SetQuantityButtonClick();
        return;
    }
    if (Key == vk::F1 + 7) {
        SetRowDiscountButtonClick();
        return;
    }
    if (Key == vk::Left || Key == vk::Right) {
        const TProductTypes t = fRow.Product.ProductType();
        // Alc -> NotAlc -> NoAM -> Alc to the left; the other way to the right.
        if (Key == vk::Left)
            setType(t == ptAlcohol ? ptNotAlcohol : t == ptNotAlcohol ? ptBeer : ptAlcohol);
        else
            setType(t == ptAlcohol ? ptBeer : t == ptBeer ? ptNotAlcohol : ptAlcohol);
        return;
    }
    if (!priceEditable())
        return;
    QChar ch = KeyChar == QLatin1Char(',') ? QLatin1Char('.') : KeyChar;
    if (Key == vk::Back) {
        QString t = PriceEnterLabel->text();
        t.chop(1);
        PriceEnterLabel->setText(t);
        valueFirstEdit = false;
    } else if (Key == vk::Delete) {
        PriceEnterLabel->clear();
    } else if (Key == 0 && (ch.isDigit() || ch == QLatin1Char('.'))) {
        const QString candidate = valueFirstEdit ? QString(ch) : PriceEnterLabel->text() + ch;
        Currency v;
        if (readDot(candidate, v) || candidate == QLatin1String("."))
            PriceEnterLabel->setText(candidate);
        valueFirstEdit = false;
    }
}

bool TKassaFormProductFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ProductNameMemo && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ChangeNameButtonClick();
            return true;
        }
    }
    return TKassaFormBaseFrame::eventFilter(watched, event);
}
