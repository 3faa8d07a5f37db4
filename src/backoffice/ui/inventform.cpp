#include "backoffice/ui/inventform.h"

#include "backoffice/ui/stockwidgets.h"

#include "backoffice/dbbackdatamodule.h"
#include "catalog/dbkassadatamodule.h"
#include "catalog/ui/kassaspravform.h"
#include "core/datetimeutils.h"
#include "core/db/query.h"
#include "core/log.h"
#include "report/reportdatamodule.h"
#include "core/settings/options.h"
#include "core/ui/mainuiservices.h"
#include "core/ui/touchfont.h"
#include "core/ui/winstylesdatamodule.h"
#include "core/userinteraction.h"
#include "core/utils.h"
#include "fiscal/scanerthread.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listitemimage.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace stockui;

TInventForm::ProductPicker TInventForm::GetProduct = [](const QString &caption, TProduct &product,
                                                        const QString &searchText) {
    auto *form = new TKassaSpravForm;
    return form->GetProduct(caption, product, false, searchText);
};

TInventForm::ProductPicker TInventForm::GetGroupProduct = [](const QString &caption, TProduct &product,
                                                             const QString &searchText) {
    auto *form = new TKassaSpravForm;
    return form->GetGroupProduct(caption, product, searchText);
};

std::function<bool(QString &)> TInventForm::SaveFileDialog = [](QString &fileName) {
    return SelectFile(true, fileName, QStringLiteral("*.csv"));
};

std::function<void(const QString &, const QVariantMap &, QWidget *)> TInventForm::PreviewReport =
    [](const QString &templateName, const QVariantMap &variables, QWidget *owner) {
        TReportDataModule report;
        if (!report.LoadReport(templateName)) {
            UserInteraction().Message(QStringLiteral("Не найден шаблон отчета ") + templateName);
            return;
        }
        for (auto it = variables.cbegin(); it != variables.cend(); ++it)
            report.AddVariable(it.key(), it.value().toString());
        report.PrintLoadedReport(true, owner);
    };

TInventForm::TInventForm(QWidget *parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("InventForm"));
    setWindowTitle(QStringLiteral("Инвентаризация"));
    HeaderLabel->setText(QStringLiteral("Инвентаризация в магазине"));
    if (parent)
        setWindowFlag(Qt::Window);
    DeleteButton = new QPushButton(QStringLiteral("Удалить"));
    DeleteButton->setObjectName(QStringLiteral("DeleteButton"));
    DeleteButton->setMinimumSize(TouchHeight, TouchButtonHeight);
    DeleteButton->setFocusPolicy(Qt::NoFocus);
    AddToolBarButton(DeleteButton);

    MainTabControl = new QStackedWidget(this);
    ClientLayout()->addWidget(MainTabControl, 1);
    buildListPage();
    buildInfoPage();
    buildRowsPage();
    buildRowPage();
    MessageLabel = label(QString(), this);
    MessageLabel->setObjectName(QStringLiteral("MessageLabel"));
    MessageLabel->setStyleSheet(QStringLiteral("color: #DC143C;"));
    ClientLayout()->addWidget(MessageLabel);

    connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteButtonClick(); });
    connect(MainTabControl, &QStackedWidget::currentChanged, this, [this] { MainTabControlChange(); });
    RouteKeysFrom(InventsListView);
    RouteKeysFrom(InventRowsListView);

    DBBackDataModule = std::make_unique<TDBBackDataModule>();
    try {
        DBBackDataModule->ConnectDB(false);
        m_connected = true;
    } catch (const std::exception &e) {
        // The screen still opens; what needs the database tells its error.
        ShowFailure(QStringLiteral("Ошибка подключения к базе данных: "), e, QStringLiteral("InventForm"));
    }
    DeleteButton->hide();
    MainTabControl->setCurrentWidget(StartTabItem);
    UpdateInventsList();
}

TInventForm::~TInventForm()
{
    InventsListView->OnPainting = nullptr;
    InventRowsListView->OnPainting = nullptr;
}

void TInventForm::buildListPage()
{
    StartTabItem = new QWidget(MainTabControl);
    auto *v = new QVBoxLayout(StartTabItem);
    v->setContentsMargins(0, 0, 0, 0);
    InventsListView = newList(StartTabItem, "InventsListView");
    InventsListView->SetSearchVisible(true);
    TListItemAppearance &a = InventsListView->ItemAppearance();
    a.Clear();
    addText(a, "Text", 52, 4, 500, false);
    addText(a, "Detail1Text", 52, 28, 500, false);
    addText(a, "Detail2Text", 52, 52, 600, false);
    addImage(a, "StatusImage", 8, 24);
    a.SetItemHeight(80);
    v->addWidget(InventsListView, 1);
    auto *bar = new QHBoxLayout;
    NewInventButton = touchButton(QStringLiteral("Новая"), "NewInventButton", StartTabItem);
    PrintRestsButton = touchButton(QStringLiteral("Печать остатков"), "PrintRestsButton", StartTabItem);
    bar->addWidget(NewInventButton);
    bar->addWidget(PrintRestsButton);
    bar->addStretch();
    v->addLayout(bar);
    MainTabControl->addWidget(StartTabItem);
    InventsListView->OnPainting = [this](QObject *) { InventsListViewPainting(); };
    InventsListView->OnItemClick = [this](QObject *, TListViewItem *item) {
        if (item)
            OpenInvent(item->Tag);
    };
    connect(NewInventButton, &QPushButton::clicked, this, [this] { NewInventButtonClick(); });
    connect(PrintRestsButton, &QPushButton::clicked, this, [this] { PrintRestsButtonClick(); });
}

void TInventForm::buildInfoPage()
{
    InventTabItem = new QWidget(MainTabControl);
    auto *v = new QVBoxLayout(InventTabItem);
    InventNumLabel = label(QString(), InventTabItem, TTextRole::Title);
    InventNumLabel->setObjectName(QStringLiteral("InventNumLabel"));
    v->addWidget(InventNumLabel);
    AcceptedCheckBox = new QCheckBox(QStringLiteral("Инвентаризация зафиксирована"), InventTabItem);
    AcceptedCheckBox->setObjectName(QStringLiteral("AcceptedCheckBox"));
    AcceptedCheckBox->setEnabled(false);
    AcceptedCheckBox->setMinimumHeight(TouchHeight);
    SetTextRole(AcceptedCheckBox, TTextRole::Body);
    v->addWidget(AcceptedCheckBox);
    SaveRestsButton = touchButton(QStringLiteral("Зафиксировать остаток"), "SaveRestsButton", InventTabItem);
    SaveRestsButton->setProperty("role", QStringLiteral("ok"));
    v->addWidget(SaveRestsButton, 0, Qt::AlignLeft);
    v->addWidget(label(QStringLiteral("Комментарий"), InventTabItem));
    NotesEdit = new QLineEdit(InventTabItem);
    NotesEdit->setObjectName(QStringLiteral("NotesEdit"));
    NotesEdit->setMinimumHeight(TouchHeight);
    SetTextRole(NotesEdit, TTextRole::Body);
    v->addWidget(NotesEdit);
    GotoRowsListBoxItem =
        touchButton(QStringLiteral("Перейти к строкам инвентаризации"), "GotoRowsListBoxItem", InventTabItem);
    PrintListBoxItem =
        touchButton(QStringLiteral("Печать результатов инвентаризации"), "PrintListBoxItem", InventTabItem);
    SendOfficeListBoxItem = touchButton(QStringLiteral("Отправить данные в офис"), "SendOfficeListBoxItem", InventTabItem);
    SaveCSVListBoxItem =
        touchButton(QStringLiteral("Выгрузить данные инвeнтаризации в CSV"), "SaveCSVListBoxItem", InventTabItem);
    CopyInventListBoxItem = touchButton(QStringLiteral("Копировать инвентаризацию"), "CopyInventListBoxItem", InventTabItem);
    for (QPushButton *b : {GotoRowsListBoxItem, PrintListBoxItem, SendOfficeListBoxItem, SaveCSVListBoxItem,
                           CopyInventListBoxItem})
        v->addWidget(b);
    v->addStretch();
    MainTabControl->addWidget(InventTabItem);
    connect(PrintListBoxItem, &QPushButton::clicked, this, [this] { PrintListBoxItemClick(); });
    connect(SaveRestsButton, &QPushButton::clicked, this, [this] { SaveRestsButtonClick(); });
    connect(GotoRowsListBoxItem, &QPushButton::clicked, this, [this] { GotoRowsListBoxItemClick(); });
    connect(SendOfficeListBoxItem, &QPushButton::clicked, this, [this] { SendInventToOffice(); });
    connect(SaveCSVListBoxItem, &QPushButton::clicked, this, [this] { SaveCSVListBoxItemClick(); });
    connect(CopyInventListBoxItem, &QPushButton::clicked, this, [this] { CopyInventListBoxItemClick(); });
}

void TInventForm::buildRowsPage()
{
    RowsTabItem = new QWidget(MainTabControl);
    auto *v = new QVBoxLayout(RowsTabItem);
    v->setContentsMargins(0, 0, 0, 0);
    auto *filters = new QHBoxLayout;
    AllRadioButton = new QRadioButton(QStringLiteral("Все товары"), RowsTabItem);
    AllRadioButton->setObjectName(QStringLiteral("AllRadioButton"));
    PlusRadioButton = new QRadioButton(QStringLiteral("К постановке "), RowsTabItem);
    PlusRadioButton->setObjectName(QStringLiteral("PlusRadioButton"));
    MinusRadioButton = new QRadioButton(QStringLiteral("К списанию"), RowsTabItem);
    MinusRadioButton->setObjectName(QStringLiteral("MinusRadioButton"));
    for (QRadioButton *r : {AllRadioButton, PlusRadioButton, MinusRadioButton}) {
        r->setMinimumHeight(TouchHeight);
        r->setFocusPolicy(Qt::NoFocus);
        SetTextRole(r, TTextRole::Body);
        filters->addWidget(r);
    }
    filters->addStretch();
    SearchRowsButton = touchButton(QStringLiteral("Поиск"), "SearchRowsButton", RowsTabItem);
    filters->addWidget(SearchRowsButton);
    v->addLayout(filters);
    InventRowsListView = newList(RowsTabItem, "InventRowsListView");
    TListItemAppearance &a = InventRowsListView->ItemAppearance();
    a.Clear();
    addText(a, "Text", 52, 4, 500, false);
    addText(a, "SupplierText", 52, 38, 300, false);
    addText(a, "PriceText", -8, 4, 100, true);
    addText(a, "QuantityText", -8, 38, 180, true);
    addText(a, "RealQuantityText", -200, 38, 180, true);
    addText(a, "DiffText", -390, 38, 120, true);
    addImage(a, "Image", 8, 18);
    a.AddText(QStringLiteral("Text"), TListItemPurpose::Header);
    a.SetItemHeight(70);
    a.SetHeaderHeight(TouchHeight);
    v->addWidget(InventRowsListView, 1);
    RowsToolBar = new QWidget(RowsTabItem);
    RowsToolBar->setObjectName(QStringLiteral("RowsToolBar"));
    auto *bar = new QHBoxLayout(RowsToolBar);
    AddProductButton = touchButton(QStringLiteral("Добавить строку"), "AddProductButton", RowsToolBar);
    AddRestsButton = touchButton(QStringLiteral("Изменить строки"), "AddRestsButton", RowsToolBar);
    AddGroupCornerButton = touchButton(QStringLiteral("Добавить группу"), "AddGroupCornerButton", RowsToolBar);
    NewProductButton = touchButton(QStringLiteral("Новый товар"), "NewProductButton", RowsToolBar);
    for (QPushButton *b : {AddProductButton, AddRestsButton, AddGroupCornerButton, NewProductButton})
        bar->addWidget(b);
    bar->addStretch();
    // The new-product wizard is not part of this screen yet.
    NewProductButton->hide();
    v->addWidget(RowsToolBar);
    MainTabControl->addWidget(RowsTabItem);

    InventRowsListView->OnPainting = [this](QObject *) { InventRowsListViewPainting(); };
    InventRowsListView->OnUpdateObjects = [this](QObject *, TListViewItem *item) {
        if (auto *t = item->Find<TListItemText>(QStringLiteral("Text")))
            if (item->Purpose() == TListItemPurpose::None)
                t->Width = std::max(100.0, InventRowsListView->LocalRect().width() - 110);
    };
    InventRowsListView->OnItemClick = [this](QObject *, TListViewItem *item) { InventRowsListViewItemClick(item); };
    connect(AllRadioButton, &QRadioButton::clicked, this, [this] { ShowInventRows(0, -1); });
    connect(MinusRadioButton, &QRadioButton::clicked, this, [this] { ShowInventRows(1, -1); });
    connect(PlusRadioButton, &QRadioButton::clicked, this, [this] { ShowInventRows(2, -1); });
    connect(SearchRowsButton, &QPushButton::clicked, this,
            [this] { InventRowsListView->SetSearchVisible(!InventRowsListView->SearchVisible()); });
    connect(AddProductButton, &QPushButton::clicked, this, [this] { AddProductButtonClick(); });
    connect(AddRestsButton, &QPushButton::clicked, this, [this] { AddRestsButtonClick(); });
    connect(AddGroupCornerButton, &QPushButton::clicked, this, [this] { AddGroupCornerButtonClick(); });
}

void TInventForm::buildRowPage()
{
    RowTabItem = new QWidget(MainTabControl);
    auto *v = new QVBoxLayout(RowTabItem);
    v->addWidget(label(QStringLiteral("Информация о товаре"), RowTabItem, TTextRole::Title));
    auto *product = new QHBoxLayout;
    ChoiseProductButton = touchButton(QStringLiteral("Выбрать товар"), "ChoiseProductButton", RowTabItem);
    ProductInfoLabel = label(QString(), RowTabItem);
    ProductInfoLabel->setObjectName(QStringLiteral("ProductInfoLabel"));
    product->addWidget(ChoiseProductButton);
    product->addWidget(ProductInfoLabel, 1);
    v->addLayout(product);
    v->addWidget(label(QStringLiteral("Текущий остаток"), RowTabItem, TTextRole::Title));
    RowCountListBoxItem = label(QString(), RowTabItem);
    RowCountListBoxItem->setObjectName(QStringLiteral("RowCountListBoxItem"));
    v->addWidget(RowCountListBoxItem);
    v->addWidget(label(QStringLiteral("Фактический остаток"), RowTabItem, TTextRole::Title));
    auto *count = new QHBoxLayout;
    RealQuantityEdit = new QLineEdit(RowTabItem);
    RealQuantityEdit->setObjectName(QStringLiteral("RealQuantityEdit"));
    RealQuantityEdit->setMinimumHeight(TouchHeight);
    SetTextRole(RealQuantityEdit, TTextRole::Key);
    SetFaktButton = touchButton(QStringLiteral("="), "SetFaktButton", RowTabItem);
    SetFaktButton->setMinimumWidth(TouchHeight);
    Button1 = touchButton(QStringLiteral("..."), "Button1", RowTabItem);
    Button1->setMinimumWidth(TouchHeight);
    count->addWidget(RealQuantityEdit, 1);
    count->addWidget(SetFaktButton);
    count->addWidget(Button1);
    v->addLayout(count);
    SaveRowListBoxItem = touchButton(QStringLiteral("Сохранить"), "SaveRowListBoxItem", RowTabItem);
    SaveRowListBoxItem->setProperty("role", QStringLiteral("ok"));
    v->addWidget(SaveRowListBoxItem, 0, Qt::AlignRight);
    v->addStretch();
    MainTabControl->addWidget(RowTabItem);
    connect(ChoiseProductButton, &QPushButton::clicked, this, [this] { ChoiseProductButtonClick(); });
    connect(SetFaktButton, &QPushButton::clicked, this, [this] {
        if (Row)
            RealQuantityEdit->setText(QString::number(Row->Quantity, 'f', 3));
    });
    connect(Button1, &QPushButton::clicked, this, [this] {
        const std::optional<QString> text = UserInteraction().InputText(QStringLiteral("Введите количество:"), QString());
        double value = 0;
        if (text && TryStrToFloatAnySep(*text, value))
            RealQuantityEdit->setText(*text);
    });
    connect(SaveRowListBoxItem, &QPushButton::clicked, this, [this] { SaveRowListBoxItemClick(); });
}

void TInventForm::showEvent(QShowEvent *event)
{
    TBaseForm::showEvent(event);
    takeScanner();
}

void TInventForm::takeScanner()
{
    if (ScanerThread) {
        ScanerThread->SetOnReceiveData([this](const QString &data) { onReceiveData(data); });
        ScanerThread->SetOnError([this](const QString &message) { onScanerError(message); });
    }
}

bool TInventForm::pick(const ProductPicker &picker, const QString &caption, TProduct &product, const QString &search)
{
    if (!picker)
        return false;
    // The picker takes the scanner while it is open; it comes back here either way.
    const bool chosen = picker(caption, product, search);
    if (isVisible())
        takeScanner();
    return chosen;
}

void TInventForm::hideEvent(QHideEvent *event)
{
    if (ScanerThread) {
        ScanerThread->SetOnReceiveData(nullptr);
        ScanerThread->SetOnError(nullptr);
    }
    TBaseForm::hideEvent(event);
}

void TInventForm::onScanerError(const QString &Message)
{
    UserInteraction().Message(QStringLiteral("Ошибка подключения сканера штрихкодов!\r\nСообщение: ") + Message);
}

// ---- the inventories list

void TInventForm::UpdateInventsList()
{
    InventsListRows.clear();
    m_listNext = 0;
    InventsListView->Items().Clear();
    if (!m_connected)
        return;
    try {
        db::Query q = DBBackDataModule->GetInventsQuery();
        while (q.next())
            InventsListRows.push_back({q["Cod"].toInt(), q["DocDate"].toDateTime(), q["AcceptDate"].toDateTime(),
                                       q["Accepted"].toBool(), q["Notes"].toString()});
    } catch (const std::exception &e) {
        InventsListRows.clear();
        ShowFailure(QStringLiteral("Ошибка чтения списка инвентаризаций: "), e, QStringLiteral("InventForm"));
    }
    InventsListView->update();
}

bool TInventForm::AddInventsListItem()
{
    if (m_listNext >= InventsListRows.size())
        return false;
    const TListRow &r = InventsListRows[m_listNext++];
    TListViewItem *item = InventsListView->Items().Add();
    item->Tag = r.Cod;
    item->SetData(QStringLiteral("Text"),
                  QStringLiteral("№ ") + QString::number(r.Cod) + QStringLiteral(" от ") + dateText(r.DocDate));
    item->SetData(QStringLiteral("StatusImage"), r.Accepted ? 0 : 1);
    item->SetData(QStringLiteral("Detail1Text"),
                  QStringLiteral("Остатки зафиксированы: ") +
                      (r.Accepted ? r.AcceptDate.toString(QStringLiteral("dd/MM/yyyy hh:mm")) : QStringLiteral("НЕТ")));
    item->SetData(QStringLiteral("Detail2Text"), r.Notes);
    return true;
}

void TInventForm::InventsListViewPainting()
{
    if (m_fillingList || m_listNext >= InventsListRows.size())
        return;
    m_fillingList = true;
    stockui::fillWhileInView(InventsListView, [this] { return AddInventsListItem(); });
    m_fillingList = false;
}

void TInventForm::NewInventButtonClick()
{
    TInvent invent;
    invent.DocDate = DateTimeUtils::Now();
    try {
        DBBackDataModule->SaveInvent(invent, false);
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка сохранения: "), e, QStringLiteral("InventForm"));
        return;
    }
    UpdateInventsList();
    OpenInvent(invent.Cod);
    MainTabControl->setCurrentWidget(RowsTabItem);
}

void TInventForm::OpenInvent(int Cod)
{
    Row = nullptr;
    m_newRow.reset();
    Invent = std::make_unique<TInvent>();
    try {
        DBBackDataModule->LoadInvent(Cod, *Invent, false);
        for (auto &row : Invent->Rows) {
            DBKassaDataModule->LoadProduct(row->Product.Cod, row->Product);
            DBKassaDataModule->LoadProductPrices(row->Product);
        }
    } catch (const std::exception &e) {
        Invent.reset();
        ShowFailure(QStringLiteral("Ошибка чтения инвентаризации: "), e, QStringLiteral("InventForm"));
        return;
    }
    if (MainTabControl->currentWidget() == InventTabItem)
        MainTabControlChange();
    else
        MainTabControl->setCurrentWidget(InventTabItem);
}

// ---- pages

void TInventForm::MainTabControlChange()
{
    QWidget *page = MainTabControl->currentWidget();
    const bool open = Invent != nullptr;
    const bool accepted = open && Invent->Accepted;
    DeleteButton->setVisible(open && !accepted && (page == InventTabItem || page == RowTabItem));
    MessageLabel->clear();
    LastMark.clear();
    if (page == StartTabItem) {
        Row = nullptr;
        m_newRow.reset();
        Invent.reset();
        UpdateInventsList();
    } else if (page == InventTabItem) {
        ShowInventInfo();
    } else if (page == RowsTabItem) {
        RowsToolBar->setVisible(!accepted);
        ShowInventRows(0, -1);
        InventRowsListView->setFocus();
    } else if (page == RowTabItem) {
        ChoiseProductButton->setEnabled(Row && Row->Product.Cod == 0);
        ShowRowInfo();
    }
}

void TInventForm::ShowInventInfo()
{
    if (!Invent)
        return;
    InventNumLabel->setText(QStringLiteral("Инвентаризация № ") + QString::number(Invent->Cod) + QStringLiteral(" от ") +
                            dateText(Invent->DocDate));
    NotesEdit->setText(Invent->Notes);
    AcceptedCheckBox->setChecked(Invent->Accepted);
    SaveRestsButton->setVisible(!Invent->Accepted);
}

void TInventForm::PrintRestsButtonClick()
{
    if (PreviewReport)
        PreviewReport(QStringLiteral("PREDEF/Rests.fr3"), {}, this);
}

void TInventForm::PrintListBoxItemClick()
{
    if (Invent && PreviewReport)
        PreviewReport(QStringLiteral("PREDEF/InventResult.fr3"), {{QStringLiteral("DocNumber"), Invent->Cod}}, this);
}

void TInventForm::GotoRowsListBoxItemClick()
{
    MainTabControl->setCurrentWidget(RowsTabItem);
}

void TInventForm::BackButtonClick()
{
    QWidget *page = MainTabControl->currentWidget();
    if (page == StartTabItem) {
        close();
    } else if (page == RowTabItem) {
        MainTabControl->setCurrentWidget(RowsTabItem);
    } else if (page == RowsTabItem) {
        MainTabControl->setCurrentWidget(InventTabItem);
    } else if (page == InventTabItem) {
        if (Invent) {
            Invent->Notes = NotesEdit->text();
            if (!saveInvent(false))
                return;
        }
        MainTabControl->setCurrentWidget(StartTabItem);
    } else {
        MainTabControl->setCurrentWidget(StartTabItem);
    }
}

bool TInventForm::saveInvent(bool SaveRows)
{
    try {
        DBBackDataModule->SaveInvent(*Invent, SaveRows);
        return true;
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка сохранения: "), e, QStringLiteral("InventForm"));
        return false;
    }
}

void TInventForm::DeleteButtonClick()
{
    if (!Invent || Invent->Accepted)
        return;
    const QStringList okCancel{QStringLiteral("OK"), QStringLiteral("Отмена")};
    QWidget *page = MainTabControl->currentWidget();
    try {
        if (page == RowTabItem && Row) {
            if (UserInteraction().Question(QStringLiteral("Удалить строку из инвентаризации?"), okCancel) != 0)
                return;
            const int index = rowIndex(Row);
            if (index >= 0) {
                DBBackDataModule->InventDeleteRow(*Row);
                Invent->Rows.erase(Invent->Rows.begin() + index);
            }
            Row = nullptr;
            m_newRow.reset();
            MainTabControl->setCurrentWidget(RowsTabItem);
        } else if (page == InventTabItem) {
            if (UserInteraction().Question(QStringLiteral("Удалить всю инвентаризацию безвозвратно?"), okCancel) != 0)
                return;
            DBBackDataModule->InventDelete(Invent->Cod);
            MainTabControl->setCurrentWidget(StartTabItem);
        }
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка удаления: "), e, QStringLiteral("InventForm"));
    }
}

void TInventForm::CopyInventListBoxItemClick()
{
    if (!Invent)
        return;
    TInvent copy;
    copy.Assign(*Invent);
    copy.DocDate = DateTimeUtils::Now();
    try {
        DBBackDataModule->SaveInvent(copy, true);
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка сохранения: "), e, QStringLiteral("InventForm"));
        return;
    }
    UserInteraction().Message(QStringLiteral("Сделана копия инвентаризации"));
    BackButtonClick();
}
