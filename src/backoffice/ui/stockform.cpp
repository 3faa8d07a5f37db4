/*
 * Supplies the common frame of stock document screens: a stack of pages for list, header, rows and
 * row, with scanning, keys, deletion and navigation between them. A derived form builds its pages
 * with the helpers here and then calls startStock, which connects the signals and opens the
 * database. Codes from the scanner thread, typed keys and the clipboard meet in onReceiveData,
 * which looks up the product and hands it to the derived form's takeScan. The scanner thread has a
 * single receiver, so the form takes it when shown, releases it when hidden and takes it back
 * after a picker or wizard.
 */
#include "backoffice/ui/stockform.h"

#include "backoffice/dbbackdatamodule.h"
#include "backoffice/stockscan.h"
#include "backoffice/ui/stockwidgets.h"
#include "catalog/dbkassadatamodule.h"
#include "catalog/ui/kassaspravform.h"
#include "catalog/ui/productcreatemasterform.h"
#include "core/settings/options.h"
#include "core/keymap.h"
#include "core/ui/touchfont.h"
#include "core/ui/uiutils.h"
#include "core/ui/widgetuserinteraction.h"
#include "core/userinteraction.h"
#include "fiscal/scanerthread.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listview.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <utility>

using namespace stockui;

std::function<void(TProduct &, std::function<void()>, std::function<void()>, QWidget *)> TStockForm::CreateProduct =
    [](TProduct &product, std::function<void()> ok, std::function<void()> cancel, QWidget *owner) {
        auto *wizard = new TProductCreateMasterForm(owner);
        // The wizard takes the scanner while it is open; ok and cancel give it back.
        if (ScanerThread)
            ScanerThread->SetOnReceiveData([wizard](const QString &data) { wizard->onReceiveData(data); });
        wizard->GetProduct(QString(), product, std::move(ok), std::move(cancel));
    };

bool TStockForm::ChooseProduct(const QString &caption, TProduct &product, const QString &searchText)
{
    auto *form = new TKassaSpravForm;
    return form->GetProduct(caption, product, false, searchText);
}

TStockForm::TStockForm(QWidget *parent, const QString &name, const QString &title, const QString &header)
    : TBaseForm(parent)
{
    setObjectName(name);
    setWindowTitle(title);
    HeaderLabel->setText(header);
    // A widget with a parent would otherwise be drawn inside it; the flag makes the form a window
    // of its own while the parent still owns it.
    if (parent)
        setWindowFlag(Qt::Window);
    DeleteButton = new QPushButton(QStringLiteral("Удалить"));
    DeleteButton->setObjectName(QStringLiteral("DeleteButton"));
    DeleteButton->setMinimumSize(TouchHeight, TouchButtonHeight);
    // Without focus, pressing the button leaves the keyboard focus in the field being edited.
    DeleteButton->setFocusPolicy(Qt::NoFocus);
    AddToolBarButton(DeleteButton);
    MainTabControl = new QStackedWidget(this);
    ClientLayout()->addWidget(MainTabControl, 1);
}

TStockForm::~TStockForm() = default;

// Has to run after the pages are built, because it uses both lists and StartTabItem. Page changes
// are not handled before this call, as the signal is connected here.
void TStockForm::startStock(TListView *list, TListView *rows)
{
    connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteButtonClick(); });
    connect(MainTabControl, &QStackedWidget::currentChanged, this, [this] { MainTabControlChange(); });
    RouteKeysFrom(list);
    RouteKeysFrom(rows);
    // A scan typed into a field (the counted quantity, a search box) is the
    // page's scan, never the field's text.
    TakeTypedScans([this](const QString &code) { onReceiveData(code); });
    DBBackDataModule = std::make_unique<TDBBackDataModule>();
    try {
        DBBackDataModule->ConnectDB(false);
        // Set only once ConnectDB has returned. Without it readList leaves the list empty and does
        // not query.
        m_connected = true;
    } catch (const std::exception &e) {
        // The screen still opens; what needs the database tells its error.
        ShowFailure(QStringLiteral("Ошибка подключения к базе данных: "), e, objectName());
    }
    DeleteButton->hide();
    MainTabControl->setCurrentWidget(StartTabItem);
}

// Creates the page and stores it in the caller's pointer, so the member is valid for whatever is
// built on it next. With flush the content reaches the page's edges.
QVBoxLayout *TStockForm::addPage(QWidget *&page, bool flush)
{
    page = new QWidget(MainTabControl);
    auto *v = new QVBoxLayout(page);
    if (flush)
        v->setContentsMargins(0, 0, 0, 0);
    MainTabControl->addWidget(page);
    return v;
}

void TStockForm::addListBar(QVBoxLayout *v, QPushButton *first, std::initializer_list<QPushButton *> more)
{
    auto *bar = new QHBoxLayout;
    PrintRestsButton = touchButton(QStringLiteral("Печать остатков"), "PrintRestsButton", StartTabItem,
                                   [this] { PrintRestsButtonClick(); });
    bar->addWidget(first);
    bar->addWidget(PrintRestsButton);
    addButtons(bar, more);
    v->addLayout(bar);
}

void TStockForm::addFixing(QVBoxLayout *v, QWidget *page, const QString &fixedText, const QString &fixText)
{
    AcceptedCheckBox = fixedBox(fixedText, page);
    v->addWidget(AcceptedCheckBox);
    SaveRestsButton = okButton(fixText, "SaveRestsButton", page, [this] { SaveRestsButtonClick(); });
    v->addWidget(SaveRestsButton, 0, Qt::AlignLeft);
}

void TStockForm::addProductRow(QVBoxLayout *v)
{
    v->addWidget(label(QStringLiteral("Информация о товаре"), RowTabItem, TTextRole::Title));
    auto *product = new QHBoxLayout;
    ChoiseProductButton = touchButton(QStringLiteral("Выбрать товар"), "ChoiseProductButton", RowTabItem);
    ProductInfoLabel = namedLabel("ProductInfoLabel", RowTabItem);
    product->addWidget(ChoiseProductButton);
    product->addWidget(ProductInfoLabel, 1);
    v->addLayout(product);
}

void TStockForm::showInfoPage()
{
    // The stack sends no signal when the page asked for is already current, so its change handler
    // is called directly to refresh the header for another document.
    if (MainTabControl->currentWidget() == infoPage())
        MainTabControlChange();
    else
        MainTabControl->setCurrentWidget(infoPage());
}

// Reads the data rows and empties the visible list; the items are added later, in portions, by
// fillList. m_listNext starts again at 0 so that filling begins with the first row.
void TStockForm::readList(TListView *list, const std::function<void()> &clearRows,
                          const std::function<void()> &readRows, const QString &failure)
{
    clearRows();
    m_listNext = 0;
    list->Items().Clear();
    if (!m_connected)
        return;
    try {
        readRows();
    } catch (const std::exception &e) {
        // Reading may have failed halfway, so the rows read so far are dropped and the list stays
        // empty instead of showing part of the data.
        clearRows();
        ShowFailure(failure, e, objectName());
    }
    list->update();
}

void TStockForm::fillList(TListView *list, std::size_t rows, const std::function<bool()> &AddItem)
{
    // Adding items can lead back into this method, and the flag turns such a nested call away.
    // m_listNext is only compared here, not advanced; once it reaches rows there is nothing left
    // to add.
    if (m_fillingList || m_listNext >= rows)
        return;
    m_fillingList = true;
    fillWhileInView(list, AddItem);
    m_fillingList = false;
}

// ---- the scanner

void TStockForm::showEvent(QShowEvent *event)
{
    TBaseForm::showEvent(event);
    NewProductButton->setVisible(Options->CanAddNewProduct());
    takeScanner();
}

// Lets the wizard fill card and stores it on confirmation. The callbacks hold card by reference,
// so it has to live until one of them has run, and current() is asked before card is touched.
void TStockForm::createProduct(TProduct &card, const std::function<bool()> &current, bool withAlcCodes,
                               std::function<void()> cancelled)
{
    if (!CreateProduct)
        return;
    CreateProduct(
        card,
        [this, &card, current, withAlcCodes] {
            // The scanner is taken back first, so the form can scan again even when the result is
            // then discarded.
            takeScanner();
            // Another row may have become current meanwhile.
            if (!current())
                return;
            try {
                DBKassaDataModule->SaveProduct(card, false);
                if (withAlcCodes)
                    DBKassaDataModule->SaveProductAlcCodes(card);
            } catch (const std::exception &e) {
                ShowFailure(QStringLiteral("Ошибка сохранения товара: "), e, objectName());
                return;
            }
            MainTabControl->setCurrentWidget(RowTabItem);
            // If the row page was already current, the switch sends no signal, so the row is shown
            // directly. The test skips this when the page change ended on another page.
            if (MainTabControl->currentWidget() == RowTabItem)
                ShowRowInfo();
        },
        [this, cancelled = std::move(cancelled)] {
            takeScanner();
            if (cancelled)
                cancelled();
        },
        this);
}

// The handlers hold a pointer to this form, so they are removed when it leaves the screen.
void TStockForm::hideEvent(QHideEvent *event)
{
    if (ScanerThread) {
        ScanerThread->SetOnReceiveData(nullptr);
        ScanerThread->SetOnError(nullptr);
    }
    TBaseForm::hideEvent(event);
}

void TStockForm::takeScanner()
{
    if (ScanerThread) {
        ScanerThread->SetOnReceiveData([this](const QString &data) { onReceiveData(data); });
        ScanerThread->SetOnError([this](const QString &message) { onScanerError(message); });
    }
}

void TStockForm::scannerBack()
{
    // A hidden form has given the scanner up in hideEvent and must not claim it again.
    if (isVisible())
        takeScanner();
}

bool TStockForm::pick(const ProductPicker &picker, const QString &caption, TProduct &product, const QString &search)
{
    // The picker takes the scanner while it is open.
    const bool chosen = picker && picker(caption, product, search);
    scannerBack();
    return chosen;
}

void TStockForm::onScanerError(const QString &Message)
{
    UserInteraction(this).Message(QStringLiteral("Ошибка подключения сканера штрихкодов!\r\nСообщение: ") + Message);
}

void TStockForm::onReceiveData(const QString &aData)
{
    // A complete code makes any characters collected from the keyboard stale; left in place, they
    // would be sent as a code at the next Return.
    LastMark.clear();
    QWidget *page = MainTabControl->currentWidget();
    if (!scanAllowed(page))
        return;
    try {
        TStockScan scan(*DBKassaDataModule);
        TProduct product;
        // Find has three outcomes: an error text to show, a cancelled choice that ends quietly, or
        // a product. The callback lets the user choose from a list for the given code.
        const QString error = scan.Find(aData, product, [this](const QString &code, TProduct &chosen) {
            return pick(productPicker(), QStringLiteral("Выберите товар из списка"), chosen, code);
        });
        if (!error.isEmpty()) {
            UserInteraction(this).Message(error);
            return;
        }
        // Runs inside the try, so errors from the derived form's saving are reported here too.
        // product is local, and takeScan must copy what it keeps.
        if (!scan.Cancelled())
            takeScan(page, scan, product);
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка обработки кода: "), e, objectName());
    }
}

// ---- pages and keys

void TStockForm::BackButtonClick()
{
    QWidget *page = MainTabControl->currentWidget();
    if (page == StartTabItem) {
        close();
    } else if (page == RowTabItem) {
        MainTabControl->setCurrentWidget(RowsTabItem);
    } else if (page == RowsTabItem) {
        MainTabControl->setCurrentWidget(infoPage());
    } else if (page == infoPage()) {
        if (leaveInfoPage())
            MainTabControl->setCurrentWidget(StartTabItem);
    } else {
        MainTabControl->setCurrentWidget(StartTabItem);
    }
}

// Closing from the header page asks leaveInfoPage just as the back button does; the other pages do
// not hold the form open.
bool TStockForm::FormClose()
{
    return MainTabControl->currentWidget() != infoPage() || leaveInfoPage();
}

void TStockForm::DeleteButtonClick()
{
    if (!editable())
        return;
    const QStringList okCancel{QStringLiteral("OK"), QStringLiteral("Отмена")};
    QWidget *page = MainTabControl->currentWidget();
    try {
        if (page == RowTabItem) {
            // The answer is an index into okCancel, so 0 is "OK" and everything else leaves the
            // data alone.
            if (UserInteraction(this).Question(deleteQuestion(true), okCancel) != 0)
                return;
            deleteRow();
            // The page changes after the deletion, so a failure leaves the user on the row or
            // document that could not be deleted.
            MainTabControl->setCurrentWidget(RowsTabItem);
        } else if (page == infoPage()) {
            if (UserInteraction(this).Question(deleteQuestion(false), okCancel) != 0)
                return;
            deleteDoc();
            MainTabControl->setCurrentWidget(StartTabItem);
        }
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка удаления: "), e, objectName());
    }
}

void TStockForm::FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)
{
    const int key = Key;
    const QChar ch = KeyChar;
    if (key == vk::Escape || key == vk::HardwareBack) {
        // Zeroing Key and KeyChar marks the key as used, so it is not handled a second time.
        Key = 0;
        KeyChar = QChar();
        BackButtonClick();
        return;
    }
    if (key == vk::Return) {
        Key = 0;
        KeyChar = QChar();
        // A scanner that types its code ends it with Return. Characters 4, 6, 0, 7 and Return
        // reach onReceiveData as "4607"; Return with nothing collected goes to the page's
        // enterKey.
        if (!LastMark.isEmpty())
            onReceiveData(std::exchange(LastMark, QString()));   // taken out: the handler clears LastMark
        else
            enterKey(MainTabControl->currentWidget());
        return;
    }
    if (key == vk::Insert && Shift.testFlag(Qt::ShiftModifier)) {
        Key = 0;
        onReceiveData(GetClipboardText());
        return;
    }
    // Printable characters arrive with a zero Key. They are collected until Return and withheld
    // from further handling.
    if (!ch.isNull() && key == 0 && ch.isPrint()) {
        KeyChar = QChar();
        LastMark += ch;
    }
}
