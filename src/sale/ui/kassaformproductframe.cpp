#include "sale/ui/kassaformproductframe.h"

#include "catalog/dbkassadatamodule.h"
#include "core/barcodeutils.h"
#include "core/keymap.h"
#include "core/settings/options.h"
#include "core/ui/touchfont.h"
#include "core/utils.h"
#include "sale/checkviewtext.h"
#include "sale/salecontroller.h"
#include "sale/ui/kassaform.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

bool readDot(const QString &text, Currency &value)
{
    return !text.contains(QLatin1Char(',')) && Currency::tryParse(text, value);
}

} // namespace

TKassaFormProductFrame::TKassaFormProductFrame(TKassaForm &form, QWidget *parent) : TKassaFormBaseFrame(form, parent)
{
    setObjectName(QStringLiteral("KassaFormProductFrame"));
    auto *main = new QVBoxLayout(this);
    ProductInfoLabel = new QLabel(QStringLiteral("Ввод информации о товаре"), this);
    ProductInfoLabel->setAlignment(Qt::AlignCenter);
    SetTextRole(ProductInfoLabel, TTextRole::Title, true);
    main->addWidget(ProductInfoLabel);
    MessageLabel = new QLabel(this);
    MessageLabel->setObjectName(QStringLiteral("MessageLabel"));
    MessageLabel->setStyleSheet(QStringLiteral("color: #b22222;"));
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
    row(QStringLiteral("Маркировка:"), AMEdit);
    row(QStringLiteral("Наименование:"), ProductNameMemo);
    row(QStringLiteral("Штрихкод:"), BarcodeEdit);
    info->addRow(FreePriceSwitch);
    main->addLayout(info);
    main->addStretch(1);

    auto *types = new QHBoxLayout;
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
    connect(AlcButton, &QPushButton::clicked, this, [this] { setType(ptAlcohol); });
    connect(NoAMButton, &QPushButton::clicked, this, [this] { setType(ptBeer); });
    connect(NotAlcButton, &QPushButton::clicked, this, [this] { setType(ptNotAlcohol); });
    main->addLayout(types);

    auto *price = new QHBoxLayout;
    auto *quantityCaption = new QLabel(QStringLiteral("Количество (F7)"), this);
    SetTextRole(quantityCaption, TTextRole::Body);
    QuantityEdit = new QLineEdit(this);
    QuantityEdit->setObjectName(QStringLiteral("QuantityEdit"));
    QuantityEdit->setAlignment(Qt::AlignCenter);
    QuantityEdit->setMinimumHeight(56);
    QuantityEdit->setFocusPolicy(Qt::ClickFocus);
    SetTextRole(QuantityEdit, TTextRole::Title);
    PriceHeaderLabel = new QLabel(QStringLiteral("Введите цену и нажмите ВВОД"), this);
    SetTextRole(PriceHeaderLabel, TTextRole::Body);
    PriceEnterLabel = new QLabel(QStringLiteral("0.00"), this);
    PriceEnterLabel->setObjectName(QStringLiteral("PriceEnterLabel"));
    PriceEnterLabel->setStyleSheet(QStringLiteral("color: #d00000;"));
    SetTextRole(PriceEnterLabel, TTextRole::Title, true);
    price->addWidget(quantityCaption);
    price->addWidget(QuantityEdit);
    price->addStretch(1);
    price->addWidget(PriceHeaderLabel);
    price->addWidget(PriceEnterLabel);
    main->addLayout(price);
}

void TKassaFormProductFrame::ShowInformMessage(const QString &Text)
{
    MessageLabel->setText(Text);
}

void TKassaFormProductFrame::Show()
{
    if (KassaForm.Sale().Row)
        fRow.Assign(*KassaForm.Sale().Row);
    FillRowEditor();
    valueFirstEdit = true;
}

void TKassaFormProductFrame::FillRowEditor()
{
    const TProduct &p = fRow.Product;
    AMEdit->setText(fRow.AM);
    ProductNameMemo->setText(p.ShortName.isEmpty() ? fRow.ProductName : p.ShortName);
    BarcodeEdit->setText(fRow.Barcode);
    FreePriceSwitch->setChecked(p.FreePrice);
    PriceEnterLabel->setText(fRow.Price().toString(2));
    QuantityEdit->setText(CheckViewText::Quantity(fRow.Quantity() > 0 ? fRow.Quantity() : 1));
    AlcButton->setChecked(p.ProductType() == ptAlcohol);
    NoAMButton->setChecked(p.ProductType() == ptBeer);
    NotAlcButton->setChecked(p.ProductType() == ptNotAlcohol);
    NotAlcButton->setEnabled(p.Cod != -1);
}

void TKassaFormProductFrame::setType(TProductTypes type)
{
    fRow.Product.SetProductType(type);
    AlcButton->setChecked(type == ptAlcohol);
    NoAMButton->setChecked(type == ptBeer);
    NotAlcButton->setChecked(type == ptNotAlcohol);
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
    if (name != p.ShortName || p.Cod == 0) {
        p.ShortName = name;
        if (p.FullName.isEmpty())
            p.FullName = name;
        if (p.Cod != -1 && DBKassaDataModule) {
            if (p.Cod == 0 && p.Price.isZero())
                p.Price = fRow.Price();
            p.Cod = DBKassaDataModule->SaveProduct(p, false);
            DBKassaDataModule->SaveProductAlcCodes(p);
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
