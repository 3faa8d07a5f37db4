/*
 * Runs a two-step touch wizard that fills in a goods card: step 1 takes a barcode or excise mark,
 * step 2 shows the fields for editing. Data lives in the product behind fProduct, which belongs to
 * the caller once GetProduct or EditProduct has run. ShowProduct copies it into the controls, and
 * ReadControls copies the controls back just before a save or a pick that needs them. Buttons, hot
 * keys and scans end in the same handlers, with onReceiveData as the single entry for codes. The
 * result leaves through one of two callbacks, which Answer calls at most once per run.
 */
#include "catalog/ui/productcreatemasterform.h"

#include "catalog/dbkassadatamodule.h"
#include "catalog/productnames.h"
#include "catalog/ui/kassaspravform.h"
#include "core/barcodeutils.h"
#include "core/keymap.h"
#include "core/settings/options.h"
#include "core/ui/modalloop.h"
#include "core/ui/touchfont.h"
#include "core/ui/uiutils.h"
#include "core/ui/widgetuserinteraction.h"
#include "core/userinteraction.h"
#include "core/utils.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egais.h"
#include "egais/egaisproduct.h"
#include "egais/egaisservice.h"
#include "services/getproductinfothread.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Buttons take no focus, so pressing one leaves the keyboard in the field being typed in. The
// button has no parent here; the layout or toolbar it is added to takes ownership.
QPushButton *button(const QString &text, const char *name)
{
    auto *b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumHeight(TBaseForm::TouchButtonHeight);
    SetTextRole(b, TTextRole::Body);
    return b;
}

} // namespace

// fProduct starts at the form's own m_own, so handlers have a product to write to even before
// GetProduct or EditProduct points it at the caller's.
TProductCreateMasterForm::TProductCreateMasterForm(QWidget *parent) : TBaseForm(parent), fProduct(&m_own)
{
    setObjectName(QStringLiteral("ProductCreateMasterForm"));
    setWindowTitle(QStringLiteral("Создание нового товара"));
    HeaderLabel->setText(QStringLiteral("Создание товара кассы"));
    SaveButton = button(QStringLiteral("Сохранить (ENTER)"), "SaveButton");
    SaveButton->setProperty("role", QStringLiteral("ok"));
    AddToolBarButton(SaveButton);

    InfoLabel = new QLabel;
    InfoLabel->setObjectName(QStringLiteral("InfoLabel"));
    InfoLabel->setContentsMargins(10, 6, 10, 6);
    SetTextRole(InfoLabel, TTextRole::Title);
    ClientLayout()->addWidget(InfoLabel);
    MainTabControl = new QStackedWidget;
    ClientLayout()->addWidget(MainTabControl, 1);

    Step1TabItem = new QWidget;
    auto *s1 = new QVBoxLayout(Step1TabItem);
    auto *code = new QHBoxLayout;
    BarcodeEdit = new QLineEdit;
    BarcodeEdit->setObjectName(QStringLiteral("BarcodeEdit"));
    BarcodeEdit->setMinimumHeight(TouchButtonHeight);
    SetTextRole(BarcodeEdit, TTextRole::Body);
    QPushButton *clear = button(QStringLiteral("X"), "BarcodeClearEditButton");
    GotoStep2Button = button(QStringLiteral("Продолжить(ENTER) >>>"), "GotoStep2Button");
    code->addWidget(BarcodeEdit, 1);
    code->addWidget(clear);
    code->addWidget(GotoStep2Button);
    s1->addLayout(code);
    Step1InfoLabel = new QLabel;
    Step1InfoLabel->setObjectName(QStringLiteral("Step1InfoLabel"));
    Step1InfoLabel->setWordWrap(true);
    s1->addWidget(Step1InfoLabel);
    QPushButton *full = button(QStringLiteral("Подробная карточка товара"), "FullProductEditButton");
    s1->addWidget(full);
    s1->addStretch(1);
    MainTabControl->addWidget(Step1TabItem);

    Step2TabItem = new QWidget;
    auto *g = new QGridLayout(Step2TabItem);
    int row = 0;
    // Adds one captioned row to the four-column grid and stretches its widgets to fill columns 1
    // to 3: a single widget spans all three, a pair takes 1 and 2, a triple one each. The caption
    // is returned so that a row can be hidden whole, as the marking row is.
    auto add = [&](const QString &caption, QWidget *a, QWidget *b = nullptr, QWidget *c = nullptr) {
        auto *label = new QLabel(caption);
        g->addWidget(label, row, 0);
        g->addWidget(a, row, 1, 1, b ? 1 : 3);
        if (b)
            g->addWidget(b, row, 2, 1, c ? 1 : 2);
        if (c)
            g->addWidget(c, row, 3);
        ++row;
        return label;
    };
    auto edit = [](const char *name) {
        auto *e = new QLineEdit;
        e->setObjectName(QString::fromLatin1(name));
        e->setMinimumHeight(TouchButtonHeight);
        SetTextRole(e, TTextRole::Body);
        return e;
    };
    auto toggle = [](const char *name) {
        auto *c = new QCheckBox;
        c->setObjectName(QString::fromLatin1(name));
        c->setMinimumHeight(TouchButtonHeight);
        return c;
    };
    FullNameEdit = edit("FullNameEdit");
    add(QStringLiteral("Наименование"), FullNameEdit);
    HotSwitch = toggle("HotSwitch");
    add(QStringLiteral("Избранный товар (F1)"), HotSwitch);
    ExtCodEdit = edit("ExtCodEdit");
    EnterExtCodeButton = button(QStringLiteral("ВК"), "EnterExtCodeButton");
    add(QStringLiteral("Код товара (F2)"), ExtCodEdit, EnterExtCodeButton);
    WeightSwitch = toggle("WeightSwitch");
    add(QStringLiteral("Весовой / Разливной (F3)"), WeightSwitch);
    GroupNameLabel = new QLabel;
    GroupNameLabel->setObjectName(QStringLiteral("GroupNameLabel"));
    QPushButton *groupPick = button(QStringLiteral("Выбрать"), "GroupChoiseButton");
    GroupChoiseButton = groupPick;
    QPushButton *groupClear = button(QStringLiteral("Очистить"), "ClearGroupButton");
    add(QStringLiteral("Группа номенклатуры (F4)"), GroupNameLabel, groupPick, groupClear);
    PriceEdit = edit("PriceEdit");
    PriceButton = button(QStringLiteral("ВК"), "PriceButton");
    add(QStringLiteral("Цена товара (F9)"), PriceEdit, PriceButton);
    FreePriceSwitch = toggle("FreePriceSwitch");
    add(QStringLiteral("Свободная цена (F7)"), FreePriceSwitch);
    BarcodesLabel = new QLabel;
    BarcodesLabel->setObjectName(QStringLiteral("BarcodesLabel"));
    CreateBarcodeButton = button(QStringLiteral("Создать штрихкод (F5)"), "CreateBarcodeButton");
    add(QStringLiteral("Штихкоды"), BarcodesLabel, CreateBarcodeButton);
    NalogComboBox = new QComboBox;
    NalogComboBox->setObjectName(QStringLiteral("NalogComboBox"));
    NalogComboBox->setMinimumHeight(TouchButtonHeight);
    // The position in this list is what ReadControls stores in Nalog and ShowProduct selects by,
    // so the order of the rates is part of the data.
    QStringList nds;
    Options->FillNDSList(nds);
    NalogComboBox->addItems(nds);
    ChoiseNDSButton = button(QStringLiteral("Выбрать ставку (F6)"), "ChoiseNDSButton");
    add(QStringLiteral("Ставка НДС"), NalogComboBox, ChoiseNDSButton);
    MarkedTypeComboBox = new QComboBox;
    MarkedTypeComboBox->setObjectName(QStringLiteral("MarkedTypeComboBox"));
    MarkedTypeComboBox->setMinimumHeight(TouchButtonHeight);
    // List positions are cast straight to and from TMarkedTypes, so the list has to keep the order
    // of that enum.
    QStringList marked;
    FillMarkedTypeList(marked);
    MarkedTypeComboBox->addItems(marked);
    MarkedTypeButton = button(QStringLiteral("Выбрать маркировку (F8)"), "MarkedTypeButton");
    MarkListBoxItem = add(QStringLiteral("Тип маркировки"), MarkedTypeComboBox, MarkedTypeButton);
    auto *kinds = new QHBoxLayout;
    NoAMButton = button(QStringLiteral("Нет марки (пиво)"), "NoAMButton");
    NotAlcButton = button(QStringLiteral("Не алкоголь"), "NotAlcButton");
    AlcButton = button(QStringLiteral("Алкоголь с маркой"), "AlcButton");
    for (QPushButton *b : {NoAMButton, NotAlcButton, AlcButton}) {
        b->setCheckable(true);
        // The style reads the role property only when it polishes a widget, so the button is
        // unpolished and polished again to repaint in its new state.
        connect(b, &QPushButton::toggled, b, [b](bool on) {
            b->setProperty("role", on ? QVariant(QStringLiteral("ok")) : QVariant());
            b->style()->unpolish(b);
            b->style()->polish(b);
        });
        kinds->addWidget(b);
    }
    ChoiseEGAISButton = button(QStringLiteral("Из справочника ЕГАИС (F12)"), "ChoiseEGAISButton");
    // Position 2 puts the button between the not-alcohol and alcohol ones. It is added after the
    // loop because it opens a picker and must not be checkable like the three kinds.
    kinds->insertWidget(2, ChoiseEGAISButton);
    g->addLayout(kinds, row++, 0, 1, 4);
    g->setRowStretch(row, 1);
    g->setColumnStretch(1, 1);
    MainTabControl->addWidget(Step2TabItem);

    connect(SaveButton, &QPushButton::clicked, this, [this] { SaveButtonClick(); });
    // Typed text takes the same path as a scan, so an empty field moves on to step 2 without a
    // barcode.
    connect(GotoStep2Button, &QPushButton::clicked, this, [this] { onReceiveData(BarcodeEdit->text()); });
    connect(clear, &QPushButton::clicked, BarcodeEdit, &QLineEdit::clear);
    connect(CreateBarcodeButton, &QPushButton::clicked, this, [this] { CreateBarcodeButtonClick(); });
    connect(NoAMButton, &QPushButton::clicked, this, [this] { KindButtonClick(ptBeer); });
    connect(NotAlcButton, &QPushButton::clicked, this, [this] { KindButtonClick(ptNotAlcohol); });
    connect(AlcButton, &QPushButton::clicked, this, [this] { KindButtonClick(ptAlcohol); });
    // The group is written to the product at once, here and in the picker below, because
    // ReadControls does not read it from the label.
    connect(groupClear, &QPushButton::clicked, this, [this] {
        fProduct->GroupCod = 0;
        GroupNameLabel->clear();
    });
    connect(EnterExtCodeButton, &QPushButton::clicked, this, [this] { EnterExtCodeButtonClick(); });
    connect(PriceButton, &QPushButton::clicked, this, [this] { PriceButtonClick(); });
    connect(ChoiseNDSButton, &QPushButton::clicked, this, [this] { ChoiseNDSButtonClick(); });
    connect(MarkedTypeButton, &QPushButton::clicked, this, [this] { MarkedTypeButtonClick(); });
    connect(ChoiseEGAISButton, &QPushButton::clicked, this, [this] { ChoiseEGAISButtonClick(); });
    connect(groupPick, &QPushButton::clicked, this, [this] {
        TProduct group;
        auto *picker = new TKassaSpravForm(this);
        if (picker->GetGroupProduct(QStringLiteral("Выберите группу товара"), group, QString())) {
            fProduct->GroupCod = group.Cod;
            fProduct->GroupName = group.ShortName;
            GroupNameLabel->setText(group.ShortName);
        }
    });
    // The full card edits the same product. When it is accepted the form answers without
    // ReadControls, which would put this form's older field values over the card's.
    connect(full, &QPushButton::clicked, this, [this] {
        auto *sprav = new TKassaSpravForm(this);
        if (sprav->EditProduct(*fProduct)) {
            Answer(true);
            close();
        }
    });
    RouteKeysFrom(BarcodeEdit);
    RouteKeysFrom(FullNameEdit);
    // A code typed into a field is the wizard's scan, never the field's
    // text (a name, a price), nor the Enter that saves the card; a word typed
    // by hand stays.
    TakeTypedScans([this](const QString &code) { onReceiveData(code); });
    Step1();
}

bool TProductCreateMasterForm::OnStep2() const
{
    return MainTabControl->currentWidget() == Step2TabItem;
}

// aProduct is edited in place and must outlive the form's run. The callbacks and the cleared
// m_answered are set before any code is handled, and Step1 comes before onReceiveData, which
// ignores codes while step 2 is showing. A recognised aBarcode therefore opens the form already on
// step 2.
void TProductCreateMasterForm::GetProduct(const QString &aBarcode, TProduct &aProduct, TProc okProc,
                                          TProc CancelProcedure)
{
    fProduct = &aProduct;
    fokProc = std::move(okProc);
    fcancelProc = std::move(CancelProcedure);
    m_answered = false;
    Step1();
    if (!aBarcode.isEmpty())
        onReceiveData(aBarcode);
    RunModal(this);
}

// An existing product skips the scan page. Codes scanned during such a run are dropped, since
// onReceiveData acts on them only in step 1.
void TProductCreateMasterForm::EditProduct(TProduct &aProduct, TProc okProc, TProc CancelProcedure)
{
    fProduct = &aProduct;
    fokProc = std::move(okProc);
    fcancelProc = std::move(CancelProcedure);
    m_answered = false;
    Step2();
    RunModal(this);
}

void TProductCreateMasterForm::Step1()
{
    MainTabControl->setCurrentWidget(Step1TabItem);
    InfoLabel->setText(QStringLiteral("Считайте штрихкод или акцизную марку товара"));
    SaveButton->hide();
    Step1InfoLabel->setText(QStringLiteral("Нажмите \"-> (ENTER)\" для продолжения без штрихкода"));
}

// The controls are filled before the page is switched, so step 2 never appears with the values of
// an earlier product.
void TProductCreateMasterForm::Step2()
{
    ShowProduct();
    MainTabControl->setCurrentWidget(Step2TabItem);
    InfoLabel->setText(QStringLiteral("Укажите наименование и параметры товара"));
    SaveButton->show();
}

// Overwrites the fields with the product's values, so a handler that wants to keep what was typed
// calls ReadControls first. Checking the kind buttons from code emits toggled, which recolours
// them, but not clicked, so KindButtonClick is not run from here.
void TProductCreateMasterForm::ShowProduct()
{
    TProduct &p = *fProduct;
    FullNameEdit->setText(p.Name());
    const TProductTypes kind = p.ProductType();
    NoAMButton->setChecked(kind == ptBeer);
    NotAlcButton->setChecked(kind == ptNotAlcohol);
    AlcButton->setChecked(kind == ptAlcohol);
    MarkListBoxItem->setVisible(kind == ptNotAlcohol);
    MarkedTypeComboBox->setVisible(kind == ptNotAlcohol);
    MarkedTypeButton->setVisible(kind == ptNotAlcohol);
    WeightSwitch->setChecked(p.Weight);
    ExtCodEdit->setText(p.ExtCod);
    HotSwitch->setChecked(p.Hot);
    GroupNameLabel->setText(DBKassaDataModule->GetGroupName(p.GroupCod));
    BarcodesLabel->setText(p.Barcodes.join(QStringLiteral(", ")));
    NalogComboBox->setCurrentIndex(p.Nalog);
    MarkedTypeComboBox->setCurrentIndex(int(p.MarkedType()));
}

// Moves the fields into the product without touching the database. A group takes nothing but its
// name; the goods fields below are left as they were.
void TProductCreateMasterForm::ReadControls()
{
    TProduct &p = *fProduct;
    p.ShortName = FullNameEdit->text();
    if (p.itsGroup)
        return;
    p.Weight = WeightSwitch->isChecked();
    p.ExtCod = ExtCodEdit->text();
    p.Hot = HotSwitch->isChecked();
    p.Nalog = NalogComboBox->currentIndex();
    p.FreePrice = FreePriceSwitch->isChecked();
    // An index of -1 means nothing is selected; it is no enum value, so the product keeps its
    // marking type.
    if (MarkedTypeComboBox->currentIndex() >= 0)
        p.SetMarkedType(TMarkedTypes(MarkedTypeComboBox->currentIndex()));
    // Text that does not parse as a price leaves the old price in place and raises no error.
    Currency price;
    if (TryStrToCurrAnySep(PriceEdit->text().trimmed(), price))
        p.Price = price;
    p.LastEditDate = QDateTime::currentDateTime();
}

// The kind goes to the product at once. All three buttons are set again because a click has
// already flipped the pressed one: pressing the current kind would otherwise leave none checked.
// ShowProduct is not used here, as it would replace unsaved text in the other fields.
void TProductCreateMasterForm::KindButtonClick(TProductTypes kind)
{
    fProduct->SetProductType(kind);
    NoAMButton->setChecked(kind == ptBeer);
    NotAlcButton->setChecked(kind == ptNotAlcohol);
    AlcButton->setChecked(kind == ptAlcohol);
    MarkListBoxItem->setVisible(kind == ptNotAlcohol);
    MarkedTypeComboBox->setVisible(kind == ptNotAlcohol);
    MarkedTypeButton->setVisible(kind == ptNotAlcohol);
}

// The order matters: the callback must find the product filled, and it must be answered before
// close(), whose FormClose would otherwise report a cancel.
void TProductCreateMasterForm::SaveButtonClick()
{
    ReadControls();
    Answer(true);
    close();
}

void TProductCreateMasterForm::Answer(bool ok)
{
    if (m_answered)
        return;
    // Set before the callback runs, so a callback that closes the form cannot cause a second
    // answer through FormClose. An empty callback is skipped.
    m_answered = true;
    if (const TProc &proc = ok ? fokProc : fcancelProc)
        proc();
}

// The typed values are read first, so that they are part of the save and survive the ShowProduct
// at the end. If the save fails the form stays open with them and no barcode is added.
void TProductCreateMasterForm::CreateBarcodeButtonClick()
{
    ReadControls();
    try {
        DBKassaDataModule->SaveProduct(*fProduct, false);
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка сохранения товара: "), e, QStringLiteral("CreateBarcode"));
        return;
    }
    // The free-code rule of the card: a code already on other goods is skipped.
    int64_t n = fProduct->Cod;
    QString code = MakeEAN13(Options->ProductBarcodePrefix(), n);
    while (DBKassaDataModule->GetBarcodeCount(code) > 0)
        code = MakeEAN13(Options->ProductBarcodePrefix(), ++n);
    fProduct->AddBarcode(code);
    ShowProduct();
}

// Asks the cloud about a barcode without holding up the form; the answer arrives later, when step
// 2 is normally already showing.
void TProductCreateMasterForm::StartCloudLookup(const QString &barcode)
{
    // Requests are spaced by at least 6 seconds: 5 seconds after the last one the lookup is
    // quietly skipped, at 6 it goes out. With no valid stored time it goes out as well.
    const QDateTime last =
        Options->ReadDateTime(QStringLiteral("CLOUD"), QStringLiteral("LastCloudProductRequest"), QDateTime());
    if (last.isValid() && last.secsTo(QDateTime::currentDateTime()) < 6)
        return;
    // Bound to the form: a form closed meanwhile receives nothing.
    TGetProductInfoThread::Start(barcode, this, [this](bool found, const TCloudProductInfo &info) {
        if (!found)
            return;
        // The cloud's name is taken only while the name field is empty at the moment the answer
        // comes.
        if (FullNameEdit->text().isEmpty())
            fProduct->ShortName = info.name;
        // Type 2 is treated as beer and brings its alcohol codes along; for other values the
        // product's kind stays as it is.
        if (info.productType == 2) {
            fProduct->SetProductType(ptBeer);
            fProduct->AddAlcCodes(info.AlcCodes);
        }
        ShowProduct();
    });
}

// Sorts a code into barcode, excise mark or neither. The first two lead to step 2 even when no
// goods are found, leaving the user to fill in the card; the last stays on step 1 with a message.
void TProductCreateMasterForm::onReceiveData(const QString &aData)
{
    QString code = aData;
    // Scanners and the clipboard may add line ends or zero characters, which would make a good
    // code fail the checks below. A code made of nothing else counts as empty.
    code.remove(u'\r').remove(u'\n').remove(QChar(0));
    const bool step1 = !OnStep2();
    if (code.isEmpty()) {
        if (step1)
            Step2();
        return;
    }
    // The barcode test comes first, and a valid EAN is never tried as an excise mark.
    const bool ean = IsValidEAN(code);
    const bool mark = !ean && IsAlcoExciseMark(code);
    if (!step1)
        return;
    if (ean) {
        // The cloud is asked only when the local catalogue does not know the barcode and the
        // option allows it.
        if (!DBKassaDataModule->FindByBarcode(code, *fProduct) && Options->UseCloudSprav())
            StartCloudLookup(code);
        // The scanned code is added whether or not the goods were found, so a new card already
        // carries it when step 2 shows it.
        fProduct->AddBarcode(code);
        Step2();
        return;
    }
    if (mark) {
        // Without the shared EGAIS object a temporary one decodes the mark. An empty result falls
        // through to the error message on step 1.
        const QString alcCode = KASSAEGAIS ? KASSAEGAIS->GetAPCodFromAM(code) : TEGAIS().GetAPCodFromAM(code);
        if (!alcCode.isEmpty()) {
            // The shop's own catalogue comes first; the EGAIS database is opened only when the
            // alcohol code is not found there. If that has no such product either, step 2 opens
            // with the product unchanged.
            if (!DBKassaDataModule->FindByAPCode(alcCode, *fProduct)) {
                TEGAISProduct egais;
                TDBEGAISDataModule egaisDB;
                egaisDB.ConnectDB(false);
                if (egaisDB.LoadProduct(alcCode, egais))
                    FillProductFromEGAIS(*fProduct, egais, true, true);
            }
            Step2();
            return;
        }
    }
    // The field is cleared so that the next code does not get appended to the rejected one.
    Step1InfoLabel->setText(QStringLiteral("Не верно указан штрихкод или акцизная марка"));
    BarcodeEdit->clear();
}

void TProductCreateMasterForm::BackButtonClick()
{
    close();
}

// After a save this answer does nothing, because m_answered is already set. Returning true lets
// the close go ahead.
bool TProductCreateMasterForm::FormClose()
{
    // Closed unsaved, by its back key as by its owner or the program's end:
    // the caller hears it is cancelled.
    Answer(false);
    return true;
}

// Handles the keyboard for both steps, with the function keys working only on step 2. Enter saves
// only when the name is filled in.
void TProductCreateMasterForm::FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)
{
    const int key = Key;
    const QChar keyChar = KeyChar;
    // Each key is marked as handled up front, even one that matches no branch, so nothing after
    // this handler acts on it again. The copies above keep the values for the tests below.
    Key = 0;
    KeyChar = QChar();
    const bool step2 = OnStep2();
    // Typed characters and Backspace go to the main field of the current step: the barcode in step
    // 1, the name in step 2.
    QLineEdit *edit = step2 ? FullNameEdit : BarcodeEdit;
    if (key == vk::Escape || key == vk::HardwareBack) {
        BackButtonClick();
    } else if (key == vk::Insert && Shift.testFlag(Qt::ShiftModifier)) {
        onReceiveData(GetClipboardText());
    } else if (key == vk::Return) {
        if (!step2)
            onReceiveData(BarcodeEdit->text());
        else if (!FullNameEdit->text().isEmpty())
            SaveButtonClick();
    } else if (key == vk::Back) {
        QString t = edit->text();
        t.chop(1);
        edit->setText(t);
    } else if (step2 && key == vk::F1) {
        // Function keys are written as offsets from F1, so F1 + 2 is F3 and F1 + 11 is F12; the
        // numbers must agree with the captions on the controls.
        HotSwitch->toggle();
    } else if (step2 && key == vk::F1 + 2) {
        WeightSwitch->toggle();
    } else if (step2 && key == vk::F1 + 6) {
        FreePriceSwitch->toggle();
    } else if (step2 && key == vk::F1 + 4) {
        CreateBarcodeButtonClick();
    } else if (step2 && key == vk::F1 + 1) {
        EnterExtCodeButtonClick();
    } else if (step2 && key == vk::F1 + 3) {
        // The group picker is written inside the button's click handler, so the key presses the
        // button instead of calling a method.
        GroupChoiseButton->click();
    } else if (step2 && key == vk::F1 + 5) {
        ChoiseNDSButtonClick();
    } else if (step2 && key == vk::F1 + 7) {
        MarkedTypeButtonClick();
    } else if (step2 && key == vk::F1 + 8) {
        PriceButtonClick();
    } else if (step2 && key == vk::F1 + 11) {
        ChoiseEGAISButtonClick();
    } else if (step2 && (key == vk::Left || key == vk::Right)) {
        // Left: alcohol -> not alcohol -> beer -> alcohol; Right the other way.
        const TProductTypes order[] = {ptAlcohol, ptNotAlcohol, ptBeer};
        // A kind outside the list counts as alcohol, at position 0.
        int at = 0;
        for (int i = 0; i < 3; ++i)
            if (order[i] == fProduct->ProductType())
                at = i;
        // Adding 2 modulo 3 steps back by one without going negative. From beer, at 2, Left gives
        // 3 % 3 = 0, alcohol, and Right gives 4 % 3 = 1, not alcohol.
        at = key == vk::Left ? (at + 1) % 3 : (at + 2) % 3;
        KindButtonClick(order[at]);
    } else if (!keyChar.isNull() && key == 0) {
        // Only plain characters, which come with no key code, reach this branch; unassigned
        // special keys are dropped.
        edit->setText(edit->text() + keyChar);
    }
}

// The input goes into the field only and reaches the product with the next ReadControls. If the
// dialog returns no text, the field keeps its value.
void TProductCreateMasterForm::EnterExtCodeButtonClick()
{
    if (const auto text = UserInteraction(this).InputText(QStringLiteral("Введите код товара:"), ExtCodEdit->text()))
        ExtCodEdit->setText(*text);
}

void TProductCreateMasterForm::PriceButtonClick()
{
    if (const auto text = UserInteraction(this).InputText(QStringLiteral("Введите цену товара:"), PriceEdit->text()))
        PriceEdit->setText(*text);
}

void TProductCreateMasterForm::ChoiseNDSButtonClick()
{
    QStringList items;
    for (int i = 0; i < NalogComboBox->count(); ++i)
        items << NalogComboBox->itemText(i);
    // An index outside the list, such as -1, leaves the current rate selected.
    const int index = UserInteraction(this).Choice(QStringLiteral("Выберите ставку налога"), items);
    if (index >= 0 && index < NalogComboBox->count())
        NalogComboBox->setCurrentIndex(index);
}

void TProductCreateMasterForm::MarkedTypeButtonClick()
{
    // F8 calls this method directly, even while the button is hidden, so visibility is checked
    // here. The button shows only for the not-alcohol kind, so beer is turned away too.
    if (!MarkedTypeButton->isVisible())
        return;   // alcohol has no marking type
    QStringList items;
    for (int i = 0; i < MarkedTypeComboBox->count(); ++i)
        items << MarkedTypeComboBox->itemText(i);
    const int index = UserInteraction(this).Choice(QStringLiteral("Выберите тип маркировки"), items);
    if (index >= 0 && index < MarkedTypeComboBox->count())
        MarkedTypeComboBox->setCurrentIndex(index);
}

// The fields are read only after a product has been picked, so a cancelled pick changes nothing.
// They are read before the EGAIS data is filled in, so that the picked values win over the typed
// ones and the other typed values survive ShowProduct.
void TProductCreateMasterForm::ChoiseEGAISButtonClick()
{
    TEGAISProduct egais;
    if (!CatalogEGAISReference().PickProduct(this, egais, true))
        return;
    ReadControls();
    FillProductFromEGAIS(*fProduct, egais, true, true);
    ShowProduct();
}
