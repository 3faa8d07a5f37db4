// The four lists of the EGAIS workplace: loading, filters and lazy rows.
#include "egais/workplace/ui/egaismainform.h"

#include "catalog/user.h"
#include "catalog/userrights.h"
#include "core/barcodeutils.h"
#include "core/settings/options.h"
#include "core/userinteraction.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egais.h"
#include "egais/egaisdocs.h"
#include "egais/egaisproduct.h"
#include "egais/utm.h"
#include "egais/workplace/ui/egaisdocinfoform.h"
#include "egais/workplace/ui/egaisrestsform.h"
#include "egais/workplace/ui/workplacestandins.h"
#include "egais/workplace/workplaceperiods.h"
#include "egais/workplace/workplacetexts.h"
#include "core/ui/myperiodquery.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QListWidget *MakeList(QWidget *parent, const QString &name)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(name);
    list->setWordWrap(true);
    list->setUniformItemSizes(false);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    return list;
}

// Buttons keep their whole caption; the edits and lists give way.
QPushButton *Button(const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setMinimumHeight(48);
    b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    return b;
}

QString Qty(double v)
{
    return QString::number(v, 'f', 4).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

// One row: the drawables joined for the eye, each kept under its own role.
QListWidgetItem *AddRow(QListWidget *list, const QList<std::pair<QString, QString>> &drawables, quint32 textColor = 0)
{
    auto *item = new QListWidgetItem(list);
    QStringList lines;
    for (const auto &[name, text] : drawables) {
        item->setData(TEGAISMainForm::DrawableRole(name), text);
        if (!text.isEmpty())
            lines << text;
    }
    item->setText(lines.join('\n'));
    item->setData(TEGAISMainForm::DrawableRole(QStringLiteral("TextColor")), textColor);
    if (textColor)
        item->setForeground(QColor::fromRgba(textColor));
    return item;
}

} // namespace

QWidget *TEGAISMainForm::BuildTTNPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *bar = new QHBoxLayout;
    TTNFilterComboBox = new QComboBox(page);
    TTNFilterComboBox->setMinimumHeight(48);
    TTNFilterComboBox->setToolTip(QStringLiteral("Фильтр по статусу документа"));
    TTNFilterComboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    TTNFilterComboBox->setMinimumContentsLength(6);
    TTNFilterComboBox->addItems({QStringLiteral("Новые"), QStringLiteral("Отправленные"), QStringLiteral("Подтвержденные"),
                                 QStringLiteral("Все")});
    bar->addWidget(TTNFilterComboBox, 1);
    TTNPeriodButton = Button(QStringLiteral("Период"), page);
    bar->addWidget(TTNPeriodButton);
    SortTTNButton = Button(QStringLiteral("Обратная сортировка"), page);
    SortTTNButton->setCheckable(true);
    bar->addWidget(SortTTNButton);
    AddTTNButton = Button(QStringLiteral("Операции"), page);
    AddTTNButton->setToolTip(QStringLiteral("Создать новый документ"));
    bar->addWidget(AddTTNButton);
    layout->addLayout(bar);
    UpdateTTNButton = Button(QStringLiteral("Нет пока данных. Нажмите, чтобы обновить"), page);
    UpdateTTNButton->hide();
    layout->addWidget(UpdateTTNButton);
    TTNListView = MakeList(page, QStringLiteral("TTNListView"));
    layout->addWidget(TTNListView, 1);

    connect(TTNFilterComboBox, &QComboBox::currentIndexChanged, this, [this] {
        if (!inStartForm)
            FillDocList();
    });
    connect(SortTTNButton, &QPushButton::toggled, this, [this](bool on) {
        Options->SetTTNSortDescending(on);
        FillDocList();
    });
    connect(AddTTNButton, &QPushButton::clicked, this, [this] { TTNMultiView->setVisible(!TTNMultiView->isVisible()); });
    connect(TTNPeriodButton, &QPushButton::clicked, this, &TEGAISMainForm::TTNPeriodButtonClick);
    connect(UpdateTTNButton, &QPushButton::clicked, this, &TEGAISMainForm::RequestFromUTM);
    connect(TTNListView, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        LeftMultiView->hide();
        if (DocTypesTabControl->currentWidget() == TTNTabItem)
            ShowTTN(item->data(TagRole).toInt());
    });
    connect(TTNListView->verticalScrollBar(), &QScrollBar::valueChanged, this, &TEGAISMainForm::FillMore);
    return page;
}

QWidget *TEGAISMainForm::BuildOtherDocsPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *bar = new QHBoxLayout;
    OtherDocsComboBox = new QComboBox(page);
    OtherDocsComboBox->setMinimumHeight(48);
    OtherDocsComboBox->setToolTip(QStringLiteral("Фильтр по статусу документа"));
    OtherDocsComboBox->addItem(QStringLiteral("Все"), -1);
    for (int type : OutgoingDocTypes())
        OtherDocsComboBox->addItem(QString::fromUtf8(TEGAISDocTypeNames[type]), type);
    bar->addWidget(OtherDocsComboBox, 1);
    AddDocButton = Button(QStringLiteral("Новый документ"), page);
    AddDocButton->setToolTip(QStringLiteral("Создать новый документ"));
    bar->addWidget(AddDocButton);
    layout->addLayout(bar);
    OtherDocsListView = MakeList(page, QStringLiteral("OtherDocsListView"));
    layout->addWidget(OtherDocsListView, 1);
    connect(OtherDocsComboBox, &QComboBox::currentIndexChanged, this, [this] {
        if (!inStartForm)
            FillDocList();
    });
    connect(AddDocButton, &QPushButton::clicked, this, [this] {
        if (Options->UseUsers() && !UserHasRight(&TUser::RestsChangeEGAIS)) {
            UserInteraction().Message(QStringLiteral("Вам запрещено изменять остатки ЕГАИС"));
            return;
        }
        TEGAISRestsAddForm::CreateDocument(EGAIS(), nullptr, true, this);
    });
    connect(OtherDocsListView, &QListWidget::itemClicked, this, &TEGAISMainForm::OtherDocsItemClick);
    connect(OtherDocsListView->verticalScrollBar(), &QScrollBar::valueChanged, this, &TEGAISMainForm::FillMore);
    return page;
}

QWidget *TEGAISMainForm::BuildRestsPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *bar = new QHBoxLayout;
    AllRestsRadioButton = new QRadioButton(QStringLiteral("Все остатки"), page);
    Regists1RestsRadioButton = new QRadioButton(QStringLiteral("На складе"), page);
    Regists2RestsRadioButton = new QRadioButton(QStringLiteral("В магазине"), page);
    MinusRadioButton = new QRadioButton(QStringLiteral("Отрицательные"), page);
    auto *group = new QButtonGroup(page);
    for (QRadioButton *r : {AllRestsRadioButton, Regists1RestsRadioButton, Regists2RestsRadioButton, MinusRadioButton}) {
        r->setMinimumHeight(48);
        r->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        group->addButton(r);
        bar->addWidget(r);
    }
    bar->addStretch(1);
    AllRestsRadioButton->setChecked(true);
    layout->addLayout(bar);
    auto *dates = new QHBoxLayout;
    RestsDateEdit = new QDateEdit(page);
    RestsDateEdit->setMinimumHeight(48);
    RestsDateEdit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    dates->addWidget(RestsDateEdit);
    Register1Label = new QLabel(QStringLiteral("скл: "), page);
    Register2Label = new QLabel(QStringLiteral("маг: "), page);
    for (QLabel *l : {Register1Label, Register2Label}) {
        l->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
        dates->addWidget(l);
    }
    dates->addStretch(1);
    layout->addLayout(dates);
    auto *bar2 = new QHBoxLayout;
    RestsFilterEdit = new QLineEdit(page);
    RestsFilterEdit->setMinimumHeight(48);
    RestsFilterEdit->setPlaceholderText(QStringLiteral("Поиск"));
    bar2->addWidget(RestsFilterEdit, 1);
    UpdateRestsButton = Button(QStringLiteral("Запросить новые остатки"), page);
    UpdateRestsButton->setToolTip(QStringLiteral("Запросить остатки"));
    bar2->addWidget(UpdateRestsButton);
    PartyButton = Button(QStringLiteral("Партии"), page);
    bar2->addWidget(PartyButton);
    AddRestsButton = Button(QStringLiteral("Операции"), page);
    AddRestsButton->setToolTip(QStringLiteral("Новый документ"));
    bar2->addWidget(AddRestsButton);
    layout->addLayout(bar2);
    RestsListView = MakeList(page, QStringLiteral("RestsListView"));
    layout->addWidget(RestsListView, 1);

    auto radio = [this](QRadioButton *r, int registr, bool negative) {
        connect(r, &QRadioButton::toggled, this, [this, registr, negative](bool on) {
            if (on && !inDocsUpdate)
                UpdateRestsList(registr, negative, RestsDateEdit->date());
        });
    };
    radio(AllRestsRadioButton, 0, false);
    radio(Regists1RestsRadioButton, 1, false);
    radio(Regists2RestsRadioButton, 2, false);
    radio(MinusRadioButton, 0, true);
    connect(RestsDateEdit, &QDateEdit::dateChanged, this, [this](const QDate &d) { UpdateRestsList(0, false, d); });
    connect(RestsFilterEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        QString code = text;
        if (GetBarcodeType(code) != btUnknown)
            onReceiveData(code);
        else
            SetRestsFilter(text);
    });
    connect(UpdateRestsButton, &QPushButton::clicked, this, &TEGAISMainForm::UpdateRestsButtonClick);
    connect(PartyButton, &QPushButton::clicked, this, [this] { TEGAISRestsForm::ShowPartyList(EGAIS(), this); });
    connect(AddRestsButton, &QPushButton::clicked, this, [this] { RestsMultiView->setVisible(!RestsMultiView->isVisible()); });
    connect(RestsListView, &QListWidget::itemClicked, this, &TEGAISMainForm::RestsItemClick);
    connect(RestsListView->verticalScrollBar(), &QScrollBar::valueChanged, this, &TEGAISMainForm::FillMore);
    return page;
}

QWidget *TEGAISMainForm::BuildAllDocsPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Фильтр"), page));
    AllDocsFilterComboBox = new QComboBox(page);
    AllDocsFilterComboBox->setMinimumHeight(48);
    AllDocsFilterComboBox->addItem(QStringLiteral("Все"), -1);
    for (int type = 0; type < EGAISDocTypeCount; ++type)
        AllDocsFilterComboBox->addItem(QString::fromUtf8(TEGAISDocTypeNames[type]), type);
    bar->addWidget(AllDocsFilterComboBox, 1);
    layout->addLayout(bar);
    UpdateAllButton = Button(QStringLiteral("Нет данных. Нажмите чтобы обновить"), page);
    UpdateAllButton->hide();
    layout->addWidget(UpdateAllButton);
    AllDocsListView = MakeList(page, QStringLiteral("AllDocsListView"));
    layout->addWidget(AllDocsListView, 1);
    connect(AllDocsFilterComboBox, &QComboBox::currentIndexChanged, this, [this] {
        if (!inStartForm && !inDocsUpdate)
            FillDocList();
    });
    connect(UpdateAllButton, &QPushButton::clicked, this, &TEGAISMainForm::RequestFromUTM);
    connect(AllDocsListView, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const int i = item->data(TagRole).toInt();
        if (i >= 0 && i < int(DOCList->size()))
            TEGAISDocInfoForm::ShowDocInfo(EGAIS(), (*DOCList)[i]->Cod, this);
    });
    return page;
}

QDate TEGAISMainForm::StoredShopRestsDay() const
{
    const QDateTime d = Options->GetRestsDate(m_egais->UTM().fsrarID(), 2);
    return d.isValid() && d.date().year() > 1900 ? d.date() : QDate::currentDate();
}

void TEGAISMainForm::ClearLists()
{
    for (QListWidget *l : {TTNListView, OtherDocsListView, RestsListView, AllDocsListView})
        l->clear();
}

void TEGAISMainForm::DocTypesTabControlChange()
{
    if (inStartForm)
        return;
    inputText.clear();
    ClearLists();
    DocsQuery.reset();
    OtherDocsQuery.reset();
    RestsQuery.reset();
    QWidget *tab = DocTypesTabControl->currentWidget();
    if (tab == RestsTabItem) {
        UpdateRestsList(0, false, StoredShopRestsDay());
        return;
    }
    if (tab != TTNTabItem) {
        AllDocsFilterComboBox->blockSignals(true);
        AllDocsFilterComboBox->setCurrentIndex(0);
        AllDocsFilterComboBox->blockSignals(false);
    }
    FillDocList();
}

void TEGAISMainForm::FillDocList()
{
    if (inDocsUpdate || !m_egais)
        return;
    inDocsUpdate = true;
    DocsQuery.reset();
    RestsQuery.reset();
    OtherDocsQuery.reset();
    m_ttnPeriod.reset();
    DOCList->clear();
    MainTabControl->setCurrentWidget(DocListTabItem);
    const QString id = EGAIS().UTM().fsrarID();
    QWidget *tab = DocTypesTabControl->currentWidget();
    ClearLists();
    try {
        if (tab == AllDocsTabItem) {
            EGAIS().LoadDocs(*DOCList, AllDocsFilterComboBox->currentData().toInt(), -1);
            AllDocsListView->setUpdatesEnabled(false);
            for (int i = 0; i < int(DOCList->size()); ++i) {
                const TEGAISDOC &doc = *(*DOCList)[i];
                QString text = doc.Name() + ' ' + doc.DocDate.toString(QStringLiteral("dd.MM.yy HH:mm")) + ' ' + doc.RegID;
                QString detail3;
                if (doc.DocType == 0) {
                    text += ' ' + doc.DocNum + ' ' + doc.DocDate.toString(QStringLiteral("dd-MM-yyyy"));
                    detail3 = doc.RegID;
                } else if (doc.DocType == 6) {
                    detail3 = doc.Comment;
                }
                AddRow(AllDocsListView, {{"Text", text}, {"Detail1Text", doc.Adres + doc.replyId},
                                         {"Detail2Text", doc.Comment}, {"Detail3Text", detail3}})
                    ->setData(TagRole, i);
            }
            AllDocsListView->setUpdatesEnabled(true);
        } else if (tab == TTNTabItem) {
            DocsQuery.emplace(EGAIS().DBDataModule().GetTTNDocsQuery(id, 0, TTNFilterComboBox->currentIndex(), QDateTime(),
                                                                     QDateTime(), {}, Options->TTNSortDescending()));
            UpdateTTNButton->setVisible(!DocsQuery->next());
            if (UpdateTTNButton->isHidden())
                AddTTNRow();
            else
                DocsQuery.reset();
        } else if (tab == OtherDocTabItem) {
            const int type = OtherDocsComboBox->currentData().toInt();
            OtherDocsQuery.emplace(EGAIS().DBDataModule().GetOtherDocsQuery(
                id, type < 0 ? OutgoingDocTypes() : std::vector<int>{type}));
            if (OtherDocsQuery->next())
                AddOtherDocRow();
            else
                OtherDocsQuery.reset();
        }
    } catch (const std::exception &e) {
        inDocsUpdate = false;
        UserInteraction().Message(QStringLiteral("Ошибка загрузки документов: ") + QString::fromUtf8(e.what()));
        return;
    }
    UpdateAllButton->setVisible(tab == AllDocsTabItem && DOCList->empty());
    inDocsUpdate = false;
    FillMore();
}

// The lazy rows: while the last row's bottom is no more than 10 points below
// the list's visible height, the next record becomes a row.
void TEGAISMainForm::FillMore()
{
    if (inDocsUpdate)
        return;
    auto near = [](QListWidget *list) {
        if (list->count() == 0)
            return true;
        list->doItemsLayout();
        const QRect last = list->visualItemRect(list->item(list->count() - 1));
        return last.bottom() <= list->viewport()->height() + 10;
    };
    while (DocsQuery && near(TTNListView)) {
        if (!DocsQuery->next()) {
            DocsQuery.reset();
            break;
        }
        AddTTNRow();
    }
    while (OtherDocsQuery && near(OtherDocsListView)) {
        if (!OtherDocsQuery->next()) {
            OtherDocsQuery.reset();
            break;
        }
        AddOtherDocRow();
    }
    while (RestsQuery && near(RestsListView)) {
        const int before = RestsListView->count();
        AddRestsRow();
        if (!RestsQuery)
            break;
        if (RestsListView->count() == before)
            continue;
    }
}

void TEGAISMainForm::AddTTNRow()
{
    db::Query &q = *DocsQuery;
    if (m_ttnPeriod && !InPeriod(q["TTNDate"].toDateTime(), {m_ttnPeriod->first, m_ttnPeriod->second}))
        return;
    const int status = q["StatusCod"].toInt();
    const int egais = q["EGAISStatusCod"].toInt();
    auto *item = AddRow(TTNListView,
                        {{"Text", q["TTNNum"].toString() + QStringLiteral(" от ") +
                                      q["TTNDate"].toDateTime().toString(QStringLiteral("dd-MM-yyyy"))},
                         {"Text2", q["ShipperName"].toString() + ' ' + q["INN"].toString() + QStringLiteral(" / ") +
                                       q["KPP"].toString()},
                         {"Text3", QStringLiteral("Сумма: ") + QString::asprintf("%8.2f", q["Summa"].toDouble()) +
                                       QStringLiteral(".   Строк: ") + q["RowCount"].toString() +
                                       QStringLiteral(".   id = ") + q["RegID"].toString()},
                         {"Text4", TTNStatusText(status, egais)}},
                        TTNStatusColor(status, egais));
    item->setData(TagRole, q["Cod"].toInt());
}

void TEGAISMainForm::AddOtherDocRow()
{
    db::Query &q = *OtherDocsQuery;
    const int type = q["DocType"].toInt();
    QString text = type >= 0 && type < EGAISDocTypeCount ? QString::fromUtf8(TEGAISDocTypeNames[type]) : QString();
    const QString comment = q["Comment"].toString();
    if (!comment.isEmpty())
        text += QStringLiteral(". ") + comment;
    QString detail2 = QStringLiteral("  ") + q["RegID"].toString() + QStringLiteral(" / ") + q["replyId"].toString();
    if (!q["TaskID"].toString().isEmpty())
        detail2 += QStringLiteral(" / TaskID: ") + q["TaskID"].toString();
    const int cod = q["Cod"].toInt();
    auto *item = AddRow(OtherDocsListView,
                        {{"Text", text},
                         {"Detail1Text", q["DocNumber"].toString() + QStringLiteral(" от ") +
                                             q["DocDate"].toDateTime().toString(QStringLiteral("dd.MM.yy hh:mm")) +
                                             QStringLiteral("   ") + q["Adres"].toString()},
                         {"Detail2Text", detail2}});
    item->setData(TagRole, cod);
    QFont bold = item->font();
    bold.setBold(true);
    item->setFont(bold);

    TEGAISDOCList answers;
    EGAIS().DBDataModule().LoadTicketList(EGAIS().UTM().fsrarID(), cod, answers, q["replyId"].toString(),
                                          q["RegID"].toString());
    for (const auto &answer : answers) {
        const QString date = answer->DocDate.toString(QStringLiteral("dd.MM.yy hh:mm"));
        const QString task = answer->TaskID.isEmpty() ? QString() : QStringLiteral(" / TaskID: ") + answer->TaskID;
        QString line = QStringLiteral("    -  ") + answer->Name();
        quint32 color = WorkplaceBlue;
        QString d1 = QStringLiteral("       ") + date + ' ' + answer->RegID;
        QString d2;
        if (answer->DocType == 6) {
            bool positive = false;
            if (auto *ticket = dynamic_cast<TEGAISTicket *>(answer.get())) {
                ticket->Parse();
                positive = ticket->TicketResult;
            }
            line += positive ? QStringLiteral(". Подтверждение") : QStringLiteral(". Отказ");
            line += QStringLiteral(". ") + QString(answer->Comment).remove('\n');
            color = positive ? WorkplaceBlue : WorkplaceRed;
            d1 += QStringLiteral("   ") + answer->Adres;
            d2 = QStringLiteral("       ") + answer->Comment + task;
        } else if (answer->DocType == 8) {
            line += QStringLiteral(". ") + answer->Comment;
            color = WorkplaceDefaultColor;
            d1 += task;
        } else if (answer->DocType == 15) {
            line += QStringLiteral(". ") + answer->Comment;
            bool accepts = false;
            QString status, note;
            if (auto *act = dynamic_cast<TEGAISWayBillAct *>(answer.get())) {
                act->Parse();
                accepts = act->IsAccept();
                status = act->StatusText();
                note = act->Note;
            }
            color = accepts ? WorkplaceGreen : WorkplaceRed;
            d2 = QStringLiteral("       ") + status + QStringLiteral(" - ") + note + task;
        } else {
            line += QStringLiteral(". ") + answer->Comment;
        }
        AddRow(OtherDocsListView, {{"Text", line}, {"Detail1Text", d1}, {"Detail2Text", d2}}, color)
            ->setData(TagRole, answer->Cod);
    }
}

void TEGAISMainForm::UpdateRestsList(int Registr, bool NegativeOnly, const QDate &Date)
{
    if (!m_egais)
        return;
    const bool was = inDocsUpdate;
    inDocsUpdate = true;
    RestsDateEdit->blockSignals(true);
    RestsDateEdit->setDate(Date);
    RestsDateEdit->blockSignals(false);
    const QString id = EGAIS().UTM().fsrarID();
    QString l1 = QStringLiteral("скл: "), l2 = QStringLiteral("маг: ");
    if (Date != StoredShopRestsDay()) {
        l1 += Date.toString(QStringLiteral("dd-MM-yy"));
        l2 += Date.toString(QStringLiteral("dd-MM-yy"));
    } else {
        auto stamp = [&](int n) {
            const QDateTime d = Options->GetRestsDate(id, n);
            return d.isValid() && d.date().year() > 1900 ? d.toString(QStringLiteral("dd-MM-yy HH:mm"))
                                                           : QStringLiteral("Обновите остатки");
        };
        l1 += stamp(1);
        l2 += stamp(2);
    }
    Register1Label->setText(l1);
    Register2Label->setText(l2);
    (NegativeOnly ? MinusRadioButton
                  : Registr == 1 ? Regists1RestsRadioButton
                                 : Registr == 2 ? Regists2RestsRadioButton : AllRestsRadioButton)
        ->setChecked(true);
    m_restsRegistr = Registr;
    m_restsNegative = NegativeOnly;
    m_restsPending = false;
    RestsQuery.reset();
    const QDateTime day = Date.startOfDay();
    try {
        RestsQuery.emplace(EGAIS().DBDataModule().GetRestsQuery(id, day, 0, true, false));
        m_restsPending = RestsQuery->next();
        if (!m_restsPending && Registr == 0 && !NegativeOnly) {
            RestsQuery.reset();
            EGAIS().DBDataModule().LoadRestsOnDate(id, day);
            RestsQuery.emplace(EGAIS().DBDataModule().GetRestsQuery(id, day, 0, true, false));
            m_restsPending = RestsQuery->next();
        }
        if (!m_restsPending)
            RestsQuery.reset();
    } catch (const std::exception &e) {
        RestsQuery.reset();
        UserInteraction().Message(QStringLiteral("Ошибка загрузки остатков: ") + QString::fromUtf8(e.what()));
    }
    RestsListView->clear();
    AddRow(RestsListView, {{"Text", QStringLiteral("Остатки: (считайте акцизную марку для фильтра по коду товара)")}})
        ->setData(TagRole, -1);
    inDocsUpdate = was;
    FillMore();
    SetRestsFilter(RestsFilterEdit->text());
}

void TEGAISMainForm::AddRestsRow()
{
    if (!m_restsPending) {
        RestsQuery.reset();
        return;
    }
    db::Query &q = *RestsQuery;
    TEGAISProduct product;
    EGAIS().DBDataModule().LoadQueryProduct(q, product);
    const int cod = q["Cod"].toInt();
    double warehouse = 0, shop = 0;
    (q["Registr"].toInt() == 1 ? warehouse : shop) = q["Quantity"].toDouble();
    m_restsPending = q.next();
    if (m_restsPending && q["Cod"].toInt() == cod) {
        (q["Registr"].toInt() == 1 ? warehouse : shop) = q["Quantity"].toDouble();
        m_restsPending = q.next();
    }
    const bool passes = m_restsNegative ? shop < 0
                        : m_restsRegistr == 1 ? warehouse != 0
                        : m_restsRegistr == 2 ? shop != 0 : true;
    if (passes) {
        auto *item = AddRow(RestsListView,
                            {{"Text", product.Name() + ' ' + product.Capacity},
                             {"CodText", QStringLiteral("Код: ") + product.AlcCod + QStringLiteral("  ") +
                                             product.Producer.Name()},
                             {"ParamText", QStringLiteral("Крепость: ") + product.AlcVolume +
                                               QStringLiteral(" Код вида АП: ") + product.ProductVCode},
                             {"Rest1NameText", QStringLiteral("скл:")}, {"Rest1Text", Qty(warehouse)},
                             {"Rest2NameText", QStringLiteral("маг:")}, {"Rest2Text", Qty(shop)}});
        item->setData(TagRole, cod);
        item->setData(DrawableRole(QStringLiteral("ProductCod")), cod);
        item->setData(DrawableRole(QStringLiteral("Rest2Color")), shop < 0 ? WorkplaceRed : WorkplaceDefaultColor);
        item->setData(DrawableRole(QStringLiteral("ProductTypeImage")), product.isMarked() ? 0 : 1);
        if (shop < 0)
            item->setForeground(QColor::fromRgba(WorkplaceRed));
    }
    if (!m_restsPending)
        RestsQuery.reset();
}

void TEGAISMainForm::SetRestsFilter(const QString &Text)
{
    const QString filter = Text.trimmed().toLower();
    RestsListView->clearSelection();
    for (int i = 1; i < RestsListView->count(); ++i) {
        QListWidgetItem *item = RestsListView->item(i);
        item->setHidden(!filter.isEmpty() && !item->text().toLower().contains(filter));
    }
}

void TEGAISMainForm::TTNPeriodButtonClick()
{
    auto *dialog = new TMyPeriodQuery(QStringLiteral("Введите период фильтра"), false, QDate::currentDate(),
                                      QDate::currentDate(), this, TProc());
    QPointer<TMyPeriodQuery> guard(dialog);
    dialog->OKProc = [this, guard] {
        if (guard)
            ApplyTTNPeriod(guard->FromDateEdit->date(), guard->ToDateEdit->date());
    };
    dialog->ShowMe();
}

void TEGAISMainForm::ApplyTTNPeriod(const QDate &From, const QDate &To)
{
    // The period filters the loaded rows by their date; it is no SQL text.
    const TWorkplacePeriod p = WholeDaysPeriod(From, To);
    const QString id = EGAIS().UTM().fsrarID();
    TTNListView->clear();
    DocsQuery.emplace(EGAIS().DBDataModule().GetTTNDocsQuery(id, 0, TTNFilterComboBox->currentIndex(), QDateTime(),
                                                             QDateTime(), {}, Options->TTNSortDescending()));
    m_ttnPeriod = std::make_pair(p.From, p.To);
    FillMore();
}

void TEGAISMainForm::RestsItemClick(QListWidgetItem *Item)
{
    const int cod = Item->data(TagRole).toInt();
    if (cod <= 0)
        return;
    if (Options->UseUsers() && !UserHasRight(&TUser::RestsChangeEGAIS))
        return;
    const QDate stored = StoredShopRestsDay();
    if (RestsDateEdit->date() != stored) {
        UserInteraction().Message(QStringLiteral("Смените дату остатков на ") + stored.toString(QStringLiteral("dd-MM-yyyy")) +
                                  QStringLiteral(" для операций с остатками"));
        return;
    }
    TEGAISRestsForm::ShowRests(EGAIS(), cod, this);
}

void TEGAISMainForm::OtherDocsItemClick(QListWidgetItem *Item)
{
    const int cod = Item->data(TagRole).toInt();
    if (cod > 0)
        TEGAISDocInfoForm::ShowDocInfo(EGAIS(), cod, this);
}
