#include "edi/ui/editttnform.h"

#include "backoffice/restdoc.h"
#include "backoffice/ui/stockwidgets.h"
#include "core/barcodeutils.h"
#include "core/keymap.h"
#include "core/log.h"
#include "core/net/neterror.h"
#include "core/settings/options.h"
#include "core/ui/modalloop.h"
#include "core/ui/uiutils.h"
#include "core/ui/waitframe.h"
#include "core/userinteraction.h"
#include "core/utils.h"
#include "edi/edidbdatamodule.h"
#include "edi/edimain.h"
#include "edi/ui/edicolors.h"
#include "egais/workplace/ui/checkmarkframe.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listitemimage.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

using ediui::Green;
using ediui::Red;
const QString Tag = QStringLiteral("EDITTNForm");

// A number with at most `decimals` places and no trailing zeros ("0.##").
QString num(double v, int decimals)
{
    QString s = QString::number(v, 'f', decimals);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    return s == QStringLiteral("-0") ? QStringLiteral("0") : s;
}

QString rub(Currency v) { return num(v.toDouble(), 2) + QStringLiteral(" руб."); }

QString longDate(const QDateTime &d)
{
    return QLocale(QLocale::Russian).toString(d.date(), QStringLiteral("dd-MMMM-yyyy"));
}

std::optional<double> parseNumber(QString text)
{
    text = text.trimmed().replace(u',', u'.');
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString goodsName(const TRestDocRow &row)
{
    return row.Product.FullName.isEmpty() ? row.Product.ShortName : row.Product.FullName;
}

QString colored(const QString &text, QRgb argb)
{
    return QStringLiteral("<span style=\"color:%1\">%2</span>").arg(ediui::Readable(argb).name(), text.toHtmlEscaped());
}

QWidget *group(const QString &title, QVBoxLayout *&inner, QWidget *parent)
{
    auto *g = new QWidget(parent);
    inner = new QVBoxLayout(g);
    inner->setContentsMargins(0, 4, 0, 4);
    inner->addWidget(stockui::label(title, g, TTextRole::Title));
    return g;
}

// Only a PDF goes to the viewer: the file's name and type come from the server.
bool isPdf(const QString &fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-";
}

} // namespace

TEDITTNForm::TEDITTNForm(TEDIDBDataModule &aDB, QWidget *parent)
    : TBaseForm(parent), m_db(aDB), fPacket(std::make_unique<TEDIPacket>()), fTTN(std::make_unique<TRestDoc>())
{
    setObjectName(QStringLiteral("EDITTNForm"));
    setWindowTitle(QStringLiteral("Накладная"));
    HeaderLabel->setText(QStringLiteral("Накладная"));

    CheckMarksButton = stockui::touchButton(QStringLiteral("Проверка марок"), "CheckMarksButton", this);
    AcceptButton = stockui::touchButton(QStringLiteral("Подтвердить-отклонить"), "AcceptButton", this);
    InfoButton = stockui::touchButton(QStringLiteral("Инфо"), "InfoButton", this);
    DeleteDocButton = stockui::touchButton(QStringLiteral("Удалить"), "DeleteDocButton", this);
    for (QPushButton *b : {CheckMarksButton, AcceptButton, InfoButton, DeleteDocButton})
        AddToolBarButton(b);

    MainTabControl = new QStackedWidget(ClientArea());
    MainTabControl->setObjectName(QStringLiteral("MainTabControl"));
    ClientLayout()->addWidget(MainTabControl, 1);
    buildMainPage();
    buildRowsPages();
    buildDecisionPage();

    HistoryTabItem = new QWidget;
    auto *historyLayout = new QVBoxLayout(HistoryTabItem);
    HistoryListView = stockui::newList(HistoryTabItem, "HistoryListView");
    {
        TListItemAppearance &a = HistoryListView->ItemAppearance();
        a.Clear();
        stockui::addText(a, "Text", 8, 2, 0, false);
        stockui::addText(a, "DetailText1", 8, 28, 0, false);
        stockui::addText(a, "DetailText2", 8, 50, 0, false);
        stockui::addText(a, "DetailText3", 8, 72, 0, false);
        a.SetItemHeight(98);
    }
    historyLayout->addWidget(HistoryListView);
    MainTabControl->addWidget(HistoryTabItem);

    ContentTabItem = new QWidget;
    auto *contentLayout = new QVBoxLayout(ContentTabItem);
    ContentMemo = new QPlainTextEdit(ContentTabItem);
    ContentMemo->setObjectName(QStringLiteral("ContentMemo"));
    ContentMemo->setReadOnly(true);
    contentLayout->addWidget(ContentMemo);
    MainTabControl->addWidget(ContentTabItem);

    connect(CheckMarksButton, &QPushButton::clicked, this, &TEDITTNForm::CheckMarksClick);
    connect(AcceptButton, &QPushButton::clicked, this, &TEDITTNForm::ShowDecision);
    connect(InfoButton, &QPushButton::clicked, this, &TEDITTNForm::ShowContent);
    connect(DeleteDocButton, &QPushButton::clicked, this, &TEDITTNForm::DeleteClick);
    connect(MainTabControl, &QStackedWidget::currentChanged, this, &TEDITTNForm::updateButtons);
    updateButtons();
}

TEDITTNForm::~TEDITTNForm()
{
    for (TListView *l : {RowsListView, MarksListView, HistoryListView}) {
        l->OnItemClick = nullptr;
        l->OnItemClickEx = nullptr;
    }
}

void TEDITTNForm::buildMainPage()
{
    MainTabItem = new QWidget;
    auto *outer = new QVBoxLayout(MainTabItem);
    auto *scroll = new QScrollArea(MainTabItem);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    QVBoxLayout *g = nullptr;
    auto lbl = [page](const char *name) {
        QLabel *l = stockui::label(QString(), page);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };

    v->addWidget(group(QStringLiteral("Данные документа:"), g, page));
    NumberLabel = lbl("NumberLabel");
    IDLabel = lbl("IDLabel");
    IDLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    g->addWidget(NumberLabel);
    g->addWidget(IDLabel);

    v->addWidget(group(QStringLiteral("Отправитель:"), g, page));
    SenderNameLabel = lbl("SenderNameLabel");
    SenderInfoLabel = lbl("SenderInfoLabel");
    g->addWidget(SenderNameLabel);
    g->addWidget(SenderInfoLabel);

    RecipientGroup = group(QStringLiteral("Получатель"), g, page);
    v->addWidget(RecipientGroup);
    RecipientNameLabel = lbl("RecipientNameLabel");
    RecipientInfoLabel = lbl("RecipientInfoLabel");
    g->addWidget(RecipientNameLabel);
    g->addWidget(RecipientInfoLabel);

    GoodsGroup = group(QStringLiteral("Товар (нажмите, чтобы перейти к строкам)"), g, page);
    v->addWidget(GoodsGroup);
    RowsCountLabel = lbl("RowsCountLabel");
    SummaLabel = lbl("SummaLabel");
    DiffLabel = lbl("DiffLabel");
    g->addWidget(RowsCountLabel);
    g->addWidget(SummaLabel);
    g->addWidget(DiffLabel);
    GotoRowsButton = stockui::touchButton(QStringLiteral("Перейти к строкам"), "GotoRowsButton", page);
    g->addWidget(GotoRowsButton);

    v->addWidget(group(QStringLiteral("Статус документа (нажмите, чтобы просмотреть историю статуса)"), g, page));
    StatusButton = stockui::touchButton(QString(), "StatusButton", page);
    StatusButton->setFlat(true);
    StatusLabel = lbl("StatusLabel");
    StatusLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *statusLayout = new QHBoxLayout(StatusButton);
    statusLayout->setContentsMargins(8, 0, 8, 0);
    statusLayout->addWidget(StatusLabel);
    g->addWidget(StatusButton);
    auto *actions = new QHBoxLayout;
    UpdateStatusButton = stockui::touchButton(QStringLiteral("Обновить статус"), "UpdateStatusButton", page);
    HistoryButton = stockui::touchButton(QStringLiteral("История изменений документа"), "HistoryButton", page);
    PrintFormButton = stockui::touchButton(QStringLiteral("Получить печатную форму"), "PrintFormButton", page);
    for (QPushButton *b : {UpdateStatusButton, HistoryButton, PrintFormButton})
        actions->addWidget(b);
    g->addLayout(actions);

    LoadPointLabel = lbl("LoadPointLabel");
    UnLoadPointLabel = lbl("UnLoadPointLabel");
    v->addWidget(LoadPointLabel);
    v->addWidget(UnLoadPointLabel);
    v->addStretch(1);
    scroll->setWidget(page);
    outer->addWidget(scroll);
    MainTabControl->addWidget(MainTabItem);

    connect(GotoRowsButton, &QPushButton::clicked, this, &TEDITTNForm::ShowRows);
    connect(StatusButton, &QPushButton::clicked, this, &TEDITTNForm::ShowHistory);
    connect(HistoryButton, &QPushButton::clicked, this, &TEDITTNForm::ShowHistory);
    connect(UpdateStatusButton, &QPushButton::clicked, this, &TEDITTNForm::UpdateStatusClick);
    connect(PrintFormButton, &QPushButton::clicked, this, &TEDITTNForm::PrintFormClick);
}

void TEDITTNForm::buildRowsPages()
{
    RowsTabItem = new QWidget;
    auto *rowsLayout = new QVBoxLayout(RowsTabItem);
    RowsListView = stockui::newList(RowsTabItem, "RowsListView");
    {
        TListItemAppearance &a = RowsListView->ItemAppearance();
        a.Clear();
        a.Clear(TListItemPurpose::Header);
        a.AddText(QStringLiteral("Text"), TListItemPurpose::Header);
        a.SetHeaderHeight(stockui::TouchHeight);
        stockui::addText(a, "NameText", 44, 2, 0, false);
        stockui::addText(a, "Detail1Text", 44, 28, 0, false);
        stockui::addText(a, "Detail2Text", 44, 50, 0, false);
        stockui::addText(a, "QuantityText", 44, 72, 0, false);
        stockui::addText(a, "MarksText", 300, 72, 200, false);
        stockui::addImage(a, "StatusImage", 4, 30);
        a.SetItemHeight(100);
    }
    rowsLayout->addWidget(RowsListView);
    MainTabControl->addWidget(RowsTabItem);
    RowsListView->OnItemClick = [this](QObject *, TListViewItem *item) {
        if (item && item->Purpose() == TListItemPurpose::None)
            OpenRow(item->Tag);
    };

    RowTabItem = new QWidget;
    auto *v = new QVBoxLayout(RowTabItem);
    v->addWidget(stockui::label(QStringLiteral("Информация о строке (считайте штрихкод для создания товара на кассе)"),
                                RowTabItem, TTextRole::Title));
    auto line = [this, v](const QString &caption, QWidget *value) {
        auto *h = new QHBoxLayout;
        h->addWidget(stockui::label(caption, RowTabItem));
        h->addWidget(value, 1);
        v->addLayout(h);
    };
    QuantityLabel = stockui::label(QString(), RowTabItem);
    QuantityLabel->setObjectName(QStringLiteral("QuantityLabel"));
    line(QStringLiteral("Количество:"), QuantityLabel);

    auto *realPanel = new QWidget(RowTabItem);
    auto *real = new QHBoxLayout(realPanel);
    real->setContentsMargins(0, 0, 0, 0);
    RealQuantityPanel = new QWidget(realPanel);
    auto *edit = new QHBoxLayout(RealQuantityPanel);
    edit->setContentsMargins(0, 0, 0, 0);
    MinusButton = stockui::touchButton(QStringLiteral("−"), "MinusButton", RealQuantityPanel);
    RealQuantityEdit = new QLineEdit(RealQuantityPanel);
    RealQuantityEdit->setObjectName(QStringLiteral("RealQuantityEdit"));
    RealQuantityEdit->setMinimumHeight(stockui::TouchHeight);
    PlusButton = stockui::touchButton(QStringLiteral("+"), "PlusButton", RealQuantityPanel);
    InputQuantityButton = stockui::touchButton(QStringLiteral("Ввести"), "InputQuantityButton", RealQuantityPanel);
    for (QPushButton *b : {MinusButton, PlusButton})
        b->setMinimumWidth(stockui::TouchHeight);
    edit->addWidget(MinusButton);
    edit->addWidget(RealQuantityEdit, 1);
    edit->addWidget(PlusButton);
    edit->addWidget(InputQuantityButton);
    RealQuantityText = stockui::label(QString(), realPanel);
    RealQuantityText->setObjectName(QStringLiteral("RealQuantityText"));
    real->addWidget(RealQuantityPanel, 1);
    real->addWidget(RealQuantityText, 1);
    line(QStringLiteral("Количество фактическое:"), realPanel);
    SaveQuantityButton = stockui::touchButton(QStringLiteral("Сохранить и подтвердить количество"), "SaveQuantityButton", RowTabItem);
    v->addWidget(SaveQuantityButton);
    PriceLabel = stockui::label(QString(), RowTabItem);
    PriceLabel->setObjectName(QStringLiteral("PriceLabel"));
    line(QStringLiteral("Цена:"), PriceLabel);
    RowSumLabel = stockui::label(QString(), RowTabItem);
    RowSumLabel->setObjectName(QStringLiteral("RowSumLabel"));
    line(QStringLiteral("Сумма:"), RowSumLabel);
    RowMarksLine = new QWidget(RowTabItem);
    auto *marksLine = new QHBoxLayout(RowMarksLine);
    marksLine->setContentsMargins(0, 0, 0, 0);
    RowMarksLabel = stockui::label(QString(), RowMarksLine);
    RowMarksLabel->setObjectName(QStringLiteral("RowMarksLabel"));
    MarksButton = stockui::touchButton(QStringLiteral("Марки"), "MarksButton", RowMarksLine);
    marksLine->addWidget(RowMarksLabel, 1);
    marksLine->addWidget(MarksButton);
    v->addWidget(RowMarksLine);
    v->addWidget(stockui::label(QStringLiteral("Информация о товаре"), RowTabItem, TTextRole::Title));
    ProductNameLabel = stockui::label(QString(), RowTabItem);
    ProductNameLabel->setObjectName(QStringLiteral("ProductNameLabel"));
    v->addWidget(ProductNameLabel);
    v->addStretch(1);
    MainTabControl->addWidget(RowTabItem);

    connect(MinusButton, &QPushButton::clicked, this, [this] {
        if (fRow)
            SetRealQuantity(fRow->RealQuantity - 1);
    });
    connect(PlusButton, &QPushButton::clicked, this, [this] {
        if (fRow)
            SetRealQuantity(fRow->RealQuantity + 1);
    });
    connect(InputQuantityButton, &QPushButton::clicked, this, &TEDITTNForm::InputQuantityClick);
    connect(SaveQuantityButton, &QPushButton::clicked, this, &TEDITTNForm::SaveQuantityClick);
    connect(MarksButton, &QPushButton::clicked, this, &TEDITTNForm::ShowRowMarks);
    connect(RealQuantityEdit, &QLineEdit::editingFinished, this, [this] {
        if (!fRow)
            return;
        if (auto v = parseNumber(RealQuantityEdit->text()))
            SetRealQuantity(*v);
        else
            RealQuantityEdit->setText(num(fRow->RealQuantity, 3));
    });

    MarksTabItem = new QWidget;
    auto *m = new QVBoxLayout(MarksTabItem);
    m->addWidget(stockui::label(QStringLiteral("Считывайте марки с продукции с помощью сканера"), MarksTabItem));
    MarksListView = stockui::newList(MarksTabItem, "MarksListView");
    {
        TListItemAppearance &a = MarksListView->ItemAppearance();
        a.Clear();
        a.Clear(TListItemPurpose::Header);
        a.AddText(QStringLiteral("Text"), TListItemPurpose::Header);
        a.SetHeaderHeight(stockui::TouchHeight);
        a.SetFooterHeight(8);
        stockui::addText(a, "Text", 44, 8, 0, false);
        stockui::addImage(a, "Image", 4, 8);
        stockui::addImage(a, "DeleteImage", 0, 8);
        a.SetItemHeight(stockui::TouchHeight);
    }
    MarksListView->OnUpdateObjects = [this](QObject *, TListViewItem *item) {
        if (!item)
            return;
        const double w = MarksListView->LocalRect().width();
        if (auto *d = item->FindDrawable(QStringLiteral("DeleteImage")))
            d->PlaceOffset = QPointF(std::max(0.0, w - 44), 8);
        if (auto *d = item->FindDrawable(QStringLiteral("Text")))
            d->Width = std::max(40.0, w - 96);
    };
    MarksListView->OnItemClickEx = [this](QObject *, int index, const QPointF &, TListItemDrawable *object) {
        if (!fRow || index < 0 || index >= MarksListView->ItemCount())
            return;
        TListViewItem *item = MarksListView->Items().Item(index);
        if (!item || !item->HasData(QStringLiteral("Index")))
            return;
        const int mark = item->Data(QStringLiteral("Index")).toInt();
        if (mark < 0 || mark >= int(fRow->Marks.size()))
            return;
        if (object && object->Name == QStringLiteral("DeleteImage")) {
            fRow->Marks[mark].Checked = false;
            if (Options->NeedCheckTTN())
                fRow->RealQuantity = fRow->CheckedMarks();
            fillMarks();
        } else {
            MarkCopyEdit->setText(fRow->Marks[mark].Mark);
        }
    };
    m->addWidget(MarksListView, 1);
    MarkCopyEdit = new QLineEdit(MarksTabItem);
    MarkCopyEdit->setObjectName(QStringLiteral("MarkCopyEdit"));
    MarkCopyEdit->setReadOnly(true);
    MarkCopyEdit->setMinimumHeight(stockui::TouchHeight);
    m->addWidget(MarkCopyEdit);
    MainTabControl->addWidget(MarksTabItem);

    for (TListView *l : {RowsListView}) {
        l->OnUpdateObjects = [l](QObject *, TListViewItem *item) {
            if (!item)
                return;
            const double w = l->LocalRect().width();
            for (const char *n : {"NameText", "Detail1Text", "Detail2Text", "QuantityText"})
                if (auto *d = item->FindDrawable(QString::fromLatin1(n)))
                    d->Width = std::max(40.0, (n == std::string_view("QuantityText") ? w / 2 : w) - 54);
            if (auto *d = item->FindDrawable(QStringLiteral("MarksText"))) {
                d->PlaceOffset = QPointF(w / 2, 72);
                d->Width = std::max(40.0, w / 2 - 10);
            }
        };
    }
}

void TEDITTNForm::buildDecisionPage()
{
    DecisionTabItem = new QWidget;
    auto *v = new QVBoxLayout(DecisionTabItem);
    v->addWidget(stockui::label(QStringLiteral("Подтвердить или отклонить?"), DecisionTabItem, TTextRole::Title));
    m_choices = new QButtonGroup(this);
    auto radio = [this, v](const QString &text, const char *name) {
        auto *r = new QRadioButton(text, DecisionTabItem);
        r->setObjectName(QString::fromLatin1(name));
        r->setMinimumHeight(stockui::TouchHeight);
        m_choices->addButton(r);
        v->addWidget(r);
        return r;
    };
    AcceptRadio = radio(QStringLiteral("Я подтверждаю поступление"), "AcceptRadio");
    RefuseRadio = radio(QStringLiteral("Я отказываюсь от поступления в полном объеме"), "RefuseRadio");
    CorrectionRadio = radio(QStringLiteral("Запросить уточнение с комментарием"), "CorrectionRadio");
    v->addWidget(stockui::label(QStringLiteral("Ваш комментарий"), DecisionTabItem));
    CommentMemo = new QPlainTextEdit(DecisionTabItem);
    CommentMemo->setObjectName(QStringLiteral("CommentMemo"));
    v->addWidget(CommentMemo, 1);
    SendButton = stockui::touchButton(QStringLiteral("Отправить"), "SendButton", DecisionTabItem);
    v->addWidget(SendButton);
    MainTabControl->addWidget(DecisionTabItem);
    connect(m_choices, &QButtonGroup::buttonToggled, this, [this](QAbstractButton *, bool on) {
        if (on)
            choiceChanged();
    });
    connect(SendButton, &QPushButton::clicked, this, &TEDITTNForm::SendDecision);
}

void TEDITTNForm::ShowTTNInfo(int aTTNCod, std::function<void()> aOnClose)
{
    if (aOnClose)
        fonCloseFrame = std::move(aOnClose);
    LoadTTN(aTTNCod);
    RunModal(this);
}

void TEDITTNForm::LoadTTN(int aTTNCod)
{
    fTTNCod = aTTNCod;
    fPacket = std::make_unique<TEDIPacket>();
    fTTN = std::make_unique<TRestDoc>();
    fRow = nullptr;
    if (CheckMarkFrame)
        CheckMarkFrame->TTN = fTTN.get();
    bool loaded = false;
    try {
        loaded = m_db.LoadPacket(fTTNCod, *fPacket);
    } catch (const std::exception &e) {
        Log().Error(QString::fromUtf8(e.what()), Tag);
    }
    if (!loaded)
        UserInteraction().Message(QStringLiteral("Ошибка загрузки документа № ") + QString::number(fTTNCod));
    EDI = CreateEDIOperator(fPacket->EDIOperator);

    bool waybill = EDIDocTypeIsWaybill(fPacket->DocType);
    if (waybill) {
        try {
            EDI->ParseTTN(*fPacket, *fTTN);
            // Nothing is compared yet: no row has a recorded difference.
            for (auto &row : fTTN->Rows)
                row->RealQuantity = -1;
        } catch (const std::exception &e) {
            waybill = false;
            fTTN = std::make_unique<TRestDoc>();
            if (CheckMarkFrame)
                CheckMarkFrame->TTN = fTTN.get();
            UserInteraction().Message(QString::fromUtf8(e.what()));
        }
    }
    if (waybill)
        showWaybill();
    else
        showDocument();
    HeaderLabel->setText(TEDIDocTypeName(fPacket->DocType));
    MainTabControl->setCurrentWidget(MainTabItem);
    updateButtons();
}

void TEDITTNForm::showWaybill()
{
    const TRestDoc &d = *fTTN;
    NumberLabel->setText((d.TTNNumber.isEmpty() ? QString() : QStringLiteral("№ ") + d.TTNNumber) + QStringLiteral(" от ") +
                         longDate(d.TTNDate));
    IDLabel->setText(QStringLiteral("id = ") + fPacket->id);
    RowsCountLabel->setText(QStringLiteral("Строк: ") + QString::number(d.Rows.size()) + QStringLiteral(". Кол-во: ") +
                            num(d.Quantity(), 4) + QStringLiteral(" шт."));
    SummaLabel->setText(QStringLiteral("Сумма: ") + rub(d.Summa()));
    int diff = 0;
    for (const auto &row : d.Rows)
        if (row->RealQuantity >= 0 && row->RealQuantity != row->Quantity)
            ++diff;
    DiffLabel->setText(QStringLiteral("Расхождения: ") + QString::number(diff));
    LoadPointLabel->setText(QStringLiteral("Грузотправитель: ") + d.LoadPoint);
    UnLoadPointLabel->setText(QStringLiteral("Грузополучатель: ") + d.UnLoadPoint);
    StatusLabel->setText(fPacket->DocStatusName.isEmpty() ? TEDIDocIncommingStatusName(fPacket->DocStatus)
                                                          : fPacket->DocStatusName);
    SenderNameLabel->setText(d.supplier.Name());
    SenderInfoLabel->setText(QStringLiteral("ИНН: ") + d.supplier.INN + QStringLiteral(" id: ") + d.supplier.EDI_ID);
    RecipientNameLabel->setText(d.recipient.Name());
    RecipientInfoLabel->setText(QStringLiteral("ИНН: ") + d.recipient.INN + QStringLiteral(" id: ") + d.recipient.EDI_ID);
    GoodsGroup->show();
    LoadPointLabel->show();
    UnLoadPointLabel->show();
}

void TEDITTNForm::showDocument()
{
    NumberLabel->setText((fPacket->DocNumber.isEmpty() ? QString() : QStringLiteral("№ ") + fPacket->DocNumber) +
                         QStringLiteral(" от ") + longDate(fPacket->DocDate));
    IDLabel->setText(QStringLiteral("id = ") + fPacket->id);
    StatusLabel->setText(TEDIDocIncommingStatusName(fPacket->DocStatus));
    SenderNameLabel->setText(fPacket->Contragent.Name() + QStringLiteral(" ИНН: ") + fPacket->Contragent.INN);
    SenderInfoLabel->setText(fPacket->Contragent.EDI_ID);
    RecipientNameLabel->clear();
    RecipientInfoLabel->clear();
    GoodsGroup->hide();
    LoadPointLabel->hide();
    UnLoadPointLabel->hide();
}

void TEDITTNForm::updateButtons()
{
    QWidget *page = MainTabControl->currentWidget();
    AcceptButton->setVisible(fPacket->CanAccept() && page != DecisionTabItem && page != RowTabItem && page != MarksTabItem);
    CheckMarksButton->setVisible(fPacket->PacketType == edtIncomming && (page == RowsTabItem || page == RowTabItem));
    // Deleting is a matter of the whole document: only its main page offers it.
    DeleteDocButton->setVisible(page == MainTabItem);
}

void TEDITTNForm::ShowRows()
{
    fillRows();
    MainTabControl->setCurrentWidget(RowsTabItem);
}

void TEDITTNForm::fillRows()
{
    const int selected = RowsListView->ItemIndex();
    const double scroll = RowsListView->ScrollViewPos();
    RowsListView->BeginUpdate();
    RowsListView->Items().Clear();
    TListViewItem *header = RowsListView->Items().Add();
    header->SetPurpose(TListItemPurpose::Header);
    header->Tag = -1;
    header->SetText(QStringLiteral("Строки документа (считайте акцизную марку или код с коробки для проверки)"));
    for (size_t i = 0; i < fTTN->Rows.size(); ++i) {
        const TRestDocRow &row = *fTTN->Rows[i];
        TListViewItem *item = RowsListView->Items().Add();
        item->Tag = int(i);
        item->SetText(goodsName(row));
        item->SetData(QStringLiteral("NameText"), goodsName(row));
        item->SetData(QStringLiteral("Detail1Text"), QStringLiteral("цена: ") + rub(row.PriceZak) +
                                                         QStringLiteral(".  Сумма: ") + rub(row.SummaZak()));
        item->SetData(QStringLiteral("Detail2Text"), QStringLiteral("кол-во поставщика:  ") + num(row.Quantity, 3));
        const bool differs = row.RealQuantity >= 0 && row.RealQuantity != row.Quantity;
        item->SetData(QStringLiteral("QuantityText"), differs ? num(row.RealQuantity, 3) + QStringLiteral(" из ") +
                                                                    num(row.Quantity, 3)
                                                              : num(row.Quantity, 3));
        if (auto *t = item->Find<TListItemText>(QStringLiteral("QuantityText")))
            t->TextColor = differs ? ediui::Readable(Red) : QColor();
        if (row.WithMarks()) {
            const bool all = row.CheckedMarks() == int(row.Marks.size());
            item->SetData(QStringLiteral("MarksText"), QStringLiteral("Марок: ") + QString::number(row.CheckedMarks()) +
                                                           QStringLiteral(" из ") + QString::number(row.Marks.size()));
            if (auto *t = item->Find<TListItemText>(QStringLiteral("MarksText")))
                t->TextColor = ediui::Readable(all ? Green : Red);
        }
        // The marking made here shows too: the row was compared on this screen.
        if (row.Checked || row.fChecked)
            item->SetData(QStringLiteral("StatusImage"), 0);
    }
    RowsListView->EndUpdate();
    if (selected >= 0 && selected < RowsListView->ItemCount())
        RowsListView->SetItemIndex(selected);
    RowsListView->SetScrollViewPos(scroll);
}

void TEDITTNForm::OpenRow(int aIndex)
{
    if (aIndex < 0 || aIndex >= int(fTTN->Rows.size())) {
        UserInteraction().Message(QStringLiteral("Ошибка открытия строки. Индекс более допустимого"));
        return;
    }
    fRow = fTTN->Rows[aIndex].get();
    fillRow();
    MainTabControl->setCurrentWidget(RowTabItem);
}

void TEDITTNForm::fillRow()
{
    if (!fRow)
        return;
    TRestDocRow &row = *fRow;
    PriceLabel->setText(rub(row.PriceZak));
    QuantityLabel->setText(num(row.Quantity, 3));
    RowSumLabel->setText(rub(RoundedRowSum(row.Quantity, row.PriceZak)));
    SetRealQuantity(row.RealQuantity > -1 ? row.RealQuantity : row.Quantity);
    RowMarksLine->setVisible(row.WithMarks());
    if (row.WithMarks())
        RowMarksLabel->setText(QStringLiteral("Марок проверено: ") + QString::number(row.CheckedMarks()) +
                               QStringLiteral(" из ") + QString::number(row.Marks.size()));
    const bool marksDecide = row.WithMarks() && Options->NeedCheckTTNNewMarks();
    RealQuantityPanel->setVisible(!marksDecide);
    SaveQuantityButton->setVisible(!marksDecide);
    RealQuantityText->setVisible(marksDecide);
    if (marksDecide)
        RealQuantityText->setText(colored(num(row.RealQuantity, 3), row.RealQuantity != row.Quantity ? Red : Green));
    ProductNameLabel->setText(goodsName(row));
}

void TEDITTNForm::SetRealQuantity(double aValue)
{
    if (!fRow)
        return;
    const double v = std::clamp(aValue, 0.0, std::max(0.0, fRow->Quantity));
    fRow->RealQuantity = v;
    RealQuantityEdit->setText(num(v, 3));
}

void TEDITTNForm::InputQuantityClick()
{
    if (!fRow)
        return;
    const auto text = UserInteraction().InputText(QStringLiteral("Введите фактически полученное количество этого товара:"), QString());
    if (!text)
        return;
    if (auto v = parseNumber(*text))
        SetRealQuantity(*v);
}

void TEDITTNForm::SaveQuantityClick()
{
    if (!fRow)
        return;
    const auto v = parseNumber(RealQuantityEdit->text());
    if (!v)
        return;
    SetRealQuantity(*v);
    if (fRow->RealQuantity == fRow->Quantity)
        fRow->RealQuantity = -1;
    fRow->SetChecked(true);
    BackButtonClick();
}

void TEDITTNForm::ShowRowMarks()
{
    fillMarks();
    MarksListView->SetScrollViewPos(0);
    MainTabControl->setCurrentWidget(MarksTabItem);
}

void TEDITTNForm::fillMarks()
{
    MarkCopyEdit->clear();
    MarksListView->BeginUpdate();
    MarksListView->Items().Clear();
    if (fRow) {
        QString box;
        bool first = true;
        for (size_t i = 0; i < fRow->Marks.size(); ++i) {
            const BackU::TCRPTMark &m = fRow->Marks[i];
            if (first || m.BoxId != box) {
                if (!first)
                    MarksListView->Items().Add()->SetPurpose(TListItemPurpose::Footer);
                TListViewItem *h = MarksListView->Items().Add();
                h->SetPurpose(TListItemPurpose::Header);
                h->SetText(m.BoxId);
                box = m.BoxId;
                first = false;
            }
            TListViewItem *item = MarksListView->Items().Add();
            item->SetText(QString::number(i + 1) + QStringLiteral(". ") + m.Mark);
            item->SetData(QStringLiteral("Index"), int(i));
            if (m.Checked)
                item->SetData(QStringLiteral("Image"), 0);
            item->SetData(QStringLiteral("DeleteImage"), 1);
        }
    }
    MarksListView->EndUpdate();
}

void TEDITTNForm::refreshPage()
{
    QWidget *page = MainTabControl->currentWidget();
    if (page == RowsTabItem)
        fillRows();
    else if (page == RowTabItem)
        fillRow();
    else if (page == MarksTabItem)
        fillMarks();
}

void TEDITTNForm::ShowHistory()
{
    HistoryListView->BeginUpdate();
    HistoryListView->Items().Clear();
    for (const auto &doc : fPacket->Documents) {
        TListViewItem *item = HistoryListView->Items().Add();
        item->Tag = doc->Cod;
        const QString text = TEDIDocTypeName(doc->DocType) + QStringLiteral(" № ") + doc->DocNumber +
                             QStringLiteral(" от ") + doc->DocDate.toString(QStringLiteral("dd-MM-yyyy"));
        item->SetText(text);
        item->SetData(QStringLiteral("Text"), text);
        item->SetData(QStringLiteral("DetailText1"), TEDIDocIncommingStatusName(doc->DocStatus));
        item->SetData(QStringLiteral("DetailText2"), doc->id);
        item->SetData(QStringLiteral("DetailText3"), QStringLiteral("Дата обработки: ") +
                                                         doc->processed_at.toString(QStringLiteral("dd-MM-yyyy hh:mm")));
    }
    HistoryListView->EndUpdate();
    MainTabControl->setCurrentWidget(HistoryTabItem);
}

void TEDITTNForm::ShowContent()
{
    ContentMemo->setPlainText(fPacket->Content);
    MainTabControl->setCurrentWidget(ContentTabItem);
}

void TEDITTNForm::onReceiveData(const QString &aData)
{
    Log().Info(QStringLiteral("Считана марка:") + aData, QStringLiteral("EDITTNForm.onReceiveData"));
    QString code = aData;
    code.remove(u'\r').remove(u'\n').remove(u' ');
    GetBarcodeType(code);
    QWidget *page = MainTabControl->currentWidget();
    if (code.isEmpty() || (page != RowsTabItem && page != RowTabItem && page != MarksTabItem))
        return;
    checkMark(code);
}

void TEDITTNForm::checkMark(const QString &aCode)
{
    if (!fTTN->isMarkPresent(aCode)) {
        showMark(aCode, QStringLiteral("Данной марки нет в накладной"), true);
        return;
    }
    QWidget *page = MainTabControl->currentWidget();
    if (page == RowTabItem || page == MarksTabItem) {
        if (!fRow || !fRow->isMarkPresent(aCode)) {
            showMark(aCode, QStringLiteral("Данной марки нет в этой строке"), true);
            return;
        }
        processRow(*fRow, aCode);
        refreshPage();
        return;
    }
    for (size_t i = 0; i < fTTN->Rows.size(); ++i) {
        TRestDocRow &row = *fTTN->Rows[i];
        if (row.WithMarks() && row.isMarkPresent(aCode)) {
            processRow(row, aCode);
            fillRows();
            RowsListView->SetItemIndex(int(i) + 1);   // after the header item
            return;
        }
    }
    showMark(aCode, QStringLiteral("В накладной не найден товар по считанной марке"), true);
}

void TEDITTNForm::processRow(TRestDocRow &aRow, const QString &aCode)
{
    // A scan may carry a tail after the stored code: it is checked when every
    // stored code inside it is.
    bool found = false, allChecked = true;
    for (const BackU::TCRPTMark &m : aRow.Marks)
        if (!m.Mark.isEmpty() && aCode.contains(m.Mark)) {
            found = true;
            allChecked = allChecked && m.Checked;
        }
    if (aRow.isMarkChecked(aCode) || (found && allChecked)) {
        showMark(aCode, QStringLiteral("Марка уже прошла проверку: ") + goodsName(aRow), true);
        return;
    }
    aRow.AddMark(aCode, true);
    if (Options->NeedCheckTTN() || (aRow.WithMarks() && Options->NeedCheckTTNNewMarks()))
        aRow.RealQuantity = aRow.CheckedMarks();
    if (aRow.Quantity == aRow.CheckedMarks())
        aRow.SetChecked(true);
    showMark(aCode, goodsName(aRow) + QStringLiteral(" ") + aRow.Product.Capacity, false);
}

void TEDITTNForm::showMark(const QString &aCode, const QString &aText, bool aError)
{
    if (!CheckMarkFrame)
        CheckMarkFrame = new TCheckMarkFrame(this);
    CheckMarkFrame->TTN = fTTN.get();
    if (aError)
        CheckMarkFrame->ShowError(aCode, aText);
    else
        CheckMarkFrame->ShowMark(aCode, aText);
}

void TEDITTNForm::CheckMarksClick()
{
    showMark(QString(), QStringLiteral("Для проверки корректности марок в накладной, считывайте сканером код марки или код упаковки"),
             false);
}

void TEDITTNForm::BackButtonClick()
{
    if (CheckMarkFrame && CheckMarkFrame->isVisible()) {
        CheckMarkFrame->hide();
        return;
    }
    QWidget *page = MainTabControl->currentWidget();
    if (page == RowsTabItem) {
        RowsListView->Items().Clear();
        showWaybill();
        MainTabControl->setCurrentWidget(MainTabItem);
    } else if (page == RowTabItem) {
        ShowRows();
    } else if (page == MarksTabItem) {
        fillRow();
        MainTabControl->setCurrentWidget(RowTabItem);
    } else if (page == MainTabItem) {
        close();
    } else {
        MainTabControl->setCurrentWidget(MainTabItem);
    }
}

void TEDITTNForm::keyPressEvent(QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const QString text = event->text().toLower();
    const bool ctrlV = ctrl && (event->key() == Qt::Key_V || event->key() == 0x41C || event->key() == 0x43C ||
                                text == QStringLiteral("v") || text == QStringLiteral("м"));
    const bool shiftInsert = event->key() == Qt::Key_Insert && (event->modifiers() & Qt::ShiftModifier);
    if (ctrlV || shiftInsert) {
        event->accept();
        onReceiveData(GetClipboardText());
        return;
    }
    TBaseForm::keyPressEvent(event);
    event->accept();   // every key is the screen's
}

void TEDITTNForm::FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)
{
    const int key = Key;
    const QChar ch = KeyChar;
    Key = 0;
    KeyChar = QChar();
    if (key == vk::Escape || key == vk::HardwareBack) {
        BackButtonClick();
    } else if (key == vk::Insert && (Shift & Qt::ShiftModifier)) {
        onReceiveData(GetClipboardText());
    } else if (key == vk::Return) {
        if (!InputText.isEmpty()) {
            const QString data = InputText;
            InputText.clear();
            onReceiveData(data);
        }
    } else if (!ch.isNull()) {
        InputText += ch;
    }
}

void TEDITTNForm::ShowDecision()
{
    AcceptRadio->setText(QStringLiteral("Я подтверждаю поступление"));
    m_choices->setExclusive(false);
    for (QAbstractButton *b : m_choices->buttons())
        b->setChecked(false);
    m_choices->setExclusive(true);
    CommentMemo->clear();
    SendButton->hide();
    MainTabControl->setCurrentWidget(DecisionTabItem);
}

void TEDITTNForm::choiceChanged()
{
    if (AcceptRadio->isChecked())
        CommentMemo->setPlainText(QStringLiteral("Принимаем продукцию"));
    else if (CorrectionRadio->isChecked())
        CommentMemo->setPlainText(QStringLiteral("Необходима корректировка документа"));
    else
        CommentMemo->setPlainText(QStringLiteral("Отказываемся от принятия продукции"));
    SendButton->setVisible(m_choices->checkedButton() != nullptr);
}

bool TEDITTNForm::refreshPacket()
{
    TEDIPacketList list;
    TEDIRequestDocsFilter filter;
    filter.DocumentID = fPacket->id;
    const bool ok = EDI->GetDocs(fPacket->PacketType, filter, list);
    if (!ok)
        return false;
    if (!list.empty()) {
        m_db.SavePacketList(list);
        m_db.LoadPacket(fTTNCod, *fPacket);
    }
    return true;
}

void TEDITTNForm::SendDecision()
{
    if (m_sending || !m_choices->checkedButton() || !EDI)
        return;
    const bool accept = AcceptRadio->isChecked();
    const bool correction = CorrectionRadio->isChecked();
    const QString comment = CommentMemo->toPlainText();
    if (!accept) {
        const QString question = correction ? QStringLiteral("Отправить поставщику запрос на корректировку накладной?")
                                            : QStringLiteral("Вы уверены что хотите полностью отказаться от всей продукции по накладной?");
        if (UserInteraction().Question(question, {QStringLiteral("OK"), QStringLiteral("Отмена")}) != 0)
            return;
    }
    QPointer<TEDITTNForm> self(this);
    m_sending = true;
    SendButton->setEnabled(false);
    ShowWaitDialog(QStringLiteral("Отправка документа"), true, this);
    bool ok = false;
    QString error;
    bool unknown = false;
    try {
        // After a decision that got no answer, the operator tells first
        // whether it arrived: a signed act is never sent twice.
        if (m_outcomeUnknown) {
            if (!refreshPacket()) {
                error = QStringLiteral("Ошибка: ") + EDI->LastErrorMessage;
            } else if (!fPacket->CanAccept()) {
                error = QStringLiteral("Решение по документу уже получено оператором ЭДО. Статус документа: ") +
                        TEDIDocIncommingStatusName(fPacket->DocStatus);
                m_outcomeUnknown = false;
            }
        }
        if (error.isEmpty()) {
            if (correction)
                ok = EDI->SendRequestCorrectionDoc(*fPacket, comment);
            else
                ok = EDI->AcceptDoc(accept, *fPacket);
            m_outcomeUnknown = false;
            if (!ok)
                error = QStringLiteral("Ошибка: ") + EDI->LastErrorMessage;
        }
    } catch (const TNetError &e) {
        unknown = true;
        m_outcomeUnknown = true;
        Log().Error(QString::fromUtf8(e.what()), Tag);
        error = QStringLiteral("Нет ответа оператора ЭДО: неизвестно, получено ли решение по документу. "
                               "Обновите статус документа перед повторной отправкой");
    } catch (const std::exception &e) {
        error = QStringLiteral("Ошибка: ") + QString::fromUtf8(e.what());
    }
    CloseWaitDialog();
    if (ok) {
        fPacket->DocStatus = correction ? edsSpecified : accept ? edsSigned : edsRejected;
        try {
            m_db.SavePacket(*fPacket);
        } catch (const std::exception &e) {
            Log().Error(QString::fromUtf8(e.what()), Tag);
        }
        UserInteraction().Message(QStringLiteral("Документ успешно отправлен"));
        if (!self)
            return;
        finish();
        return;
    }
    Q_UNUSED(unknown);
    UserInteraction().Message(error);
    if (!self)
        return;
    m_sending = false;
    SendButton->setEnabled(true);
    if (!fPacket->CanAccept()) {
        showWaybill();
        MainTabControl->setCurrentWidget(MainTabItem);
        updateButtons();
    }
}

void TEDITTNForm::finish()
{
    std::function<void()> onClose = fonCloseFrame;
    close();
    if (onClose)
        onClose();
}

void TEDITTNForm::UpdateStatusClick()
{
    if (!EDI)
        return;
    QString error;
    bool ok = false;
    ShowWaitDialog(QStringLiteral("Получение документа от Оператора ЭДО"), true, this);
    try {
        ok = refreshPacket();
        if (!ok)
            error = QStringLiteral("Ошибка обновления статуса: ") + EDI->LastErrorMessage;
    } catch (const TNetError &e) {
        error = QStringLiteral("Нет ответа оператора ЭДО: ") + QString::fromUtf8(e.what());
    } catch (const std::exception &e) {
        error = QStringLiteral("Ошибка обновления статуса: ") + QString::fromUtf8(e.what());
    }
    CloseWaitDialog();
    if (ok) {
        m_outcomeUnknown = false;
        LoadTTN(fTTNCod);
    } else {
        UserInteraction().Message(error);
    }
}

void TEDITTNForm::PrintFormClick()
{
    if (!EDI)
        return;
    QString file = QDir(QDir::tempPath()).filePath(QStringLiteral("ediTempFile.pdf"));
    QString answer;
    ShowWaitDialog(QStringLiteral("Получение документа от Оператора ЭДО"), true, this);
    try {
        if (EDI->GetDocPrintForm(*fPacket, file)) {
            if (isPdf(file)) {
                // The viewer goes by the name: a PDF is opened as one.
                if (!file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
                    const QString pdf = QDir(QDir::tempPath()).filePath(QStringLiteral("ediTempFile.pdf"));
                    QFile::remove(pdf);
                    if (!QFile::rename(file, pdf))
                        throw std::runtime_error("не удалось сохранить файл");
                    file = pdf;
                }
                RunProgram(file);
                answer = QStringLiteral("Документ открыт во внешней программе просмотра файлов");
            } else {
                QFile::remove(file);
                answer = QStringLiteral("Ошибка получения печатной формы документа: получен файл не в формате PDF");
            }
        } else {
            answer = QStringLiteral("Ошибка получения печатной формы документа: ") + EDI->LastErrorMessage;
        }
    } catch (const std::exception &e) {
        answer = QStringLiteral("Ошибка получения печатной формы документа: ") + QString::fromUtf8(e.what());
    }
    CloseWaitDialog();
    UserInteraction().Message(answer);
}

void TEDITTNForm::DeleteClick()
{
    if (UserInteraction().Question(QStringLiteral("Вы действительно хотите удалить документ?"),
                                   {QStringLiteral("OK"), QStringLiteral("Отмена")}) != 0)
        return;
    try {
        m_db.DeleteDoc(fPacket->id);
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка удаления: "), e, Tag);
        return;
    }
    finish();
}
