/*
 * Shows the stored EGAIS documents in a lazily filled list and returns the one the user picks.
 * GetDoc drives a modal run: it fills the list, waits for the form to close and loads the chosen
 * document again by the key kept in its row. OtherDocsQuery is the open cursor shared by the
 * filling methods; FillDocList opens it, FillMore advances it as the list is scrolled, resized or
 * searched, and it is empty once the records run out. A filter change starts the list over with a
 * new cursor.
 */
#include "egais/workplace/ui/egaisselectdocform.h"

#include "core/log.h"
#include "core/ui/modalloop.h"
#include "core/ui/widgetuserinteraction.h"
#include "core/userinteraction.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egais.h"
#include "egais/egaisdocs.h"
#include "egais/workplace/ui/workplacelist.h"

#include <QComboBox>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

using namespace workplacelist;

// The order here is also the order of the filter box, which puts "all" in front: entry n of the
// box is element n - 1 here. Each value also indexes TEGAISDocTypeNames, so a new kind needs a
// name at that position.
const std::vector<int> &TEGAISSelectDocForm::DocKinds()
{
    static const std::vector<int> kinds{0, 11, 19, 14, 18, 20, 21, 13, 33};
    return kinds;
}

TEGAISSelectDocForm::TEGAISSelectDocForm(TEGAIS &aEGAIS, QWidget *parent) : TBaseForm(parent), fEGAIS(aEGAIS)
{
    setObjectName(QStringLiteral("EGAISSelectDocForm"));
    setWindowTitle(QStringLiteral("Выбор документа"));
    HeaderLabel->setText(QStringLiteral("Документ ЕГАИС"));

    FilterPanel = new QWidget(ClientArea());
    FilterPanel->setObjectName(QStringLiteral("FilterPanel"));
    auto *filter = new QHBoxLayout(FilterPanel);
    filter->setContentsMargins(0, 0, 0, 0);
    OtherDocsComboBox = new QComboBox(FilterPanel);
    OtherDocsComboBox->setObjectName(QStringLiteral("OtherDocsComboBox"));
    OtherDocsComboBox->setToolTip(QStringLiteral("Фильтр по статусу документа"));
    OtherDocsComboBox->setMinimumHeight(TouchButtonHeight);
    filter->addWidget(OtherDocsComboBox, 1);
    OtherDocsFilterChoiseButton = new QPushButton(QStringLiteral("..."), FilterPanel);
    OtherDocsFilterChoiseButton->setObjectName(QStringLiteral("OtherDocsFilterChoiseButton"));
    OtherDocsFilterChoiseButton->setMinimumSize(TouchButtonHeight, TouchButtonHeight);
    filter->addWidget(OtherDocsFilterChoiseButton);
    ClientLayout()->addWidget(FilterPanel);

    OtherDocsListView = MakeList(ClientArea(), QStringLiteral("OtherDocsListView"));
    // A search hides what the lazy list shows, so it takes the next documents then.
    OtherDocsSearchBox = AddSearchBox(OtherDocsListView, ClientArea(), [this] { FillMore(); });
    ClientLayout()->addWidget(OtherDocsSearchBox);
    ClientLayout()->addWidget(OtherDocsListView, 1);

    BottomPanel = new QWidget(ClientArea());
    BottomPanel->setObjectName(QStringLiteral("BottomPanel"));
    auto *bottom = new QHBoxLayout(BottomPanel);
    bottom->setContentsMargins(0, 0, 0, 0);
    CancelButton = new QPushButton(QStringLiteral("Отмена"), BottomPanel);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setMinimumHeight(TouchButtonHeight);
    OkButton = new QPushButton(QStringLiteral("Выбрать"), BottomPanel);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    OkButton->setMinimumHeight(TouchButtonHeight);
    OkButton->setProperty("role", QStringLiteral("ok"));
    bottom->addWidget(CancelButton, 1);
    bottom->addWidget(OkButton, 1);
    ClientLayout()->addWidget(BottomPanel);

    {
        // The first item added moves the box's index from -1 to 0. With signals blocked, and the
        // handler connected only further down, building the form opens no query.
        const QSignalBlocker block(OtherDocsComboBox);
        OtherDocsComboBox->addItem(QStringLiteral("Все"));
        for (int type : DocKinds())
            OtherDocsComboBox->addItem(QString::fromUtf8(TEGAISDocTypeNames[size_t(type)]));
        OtherDocsComboBox->setCurrentIndex(0);
    }
    connect(OtherDocsComboBox, &QComboBox::currentIndexChanged, this, &TEGAISSelectDocForm::OtherDocsComboBoxChange);
    connect(OtherDocsFilterChoiseButton, &QPushButton::clicked, this, &TEGAISSelectDocForm::OtherDocsFilterChoiseButtonClick);
    connect(OtherDocsListView->verticalScrollBar(), &QScrollBar::valueChanged, this, &TEGAISSelectDocForm::FillMore);
    connect(OtherDocsListView, &QListWidget::itemDoubleClicked, OkButton, &QPushButton::click);
    connect(CancelButton, &QPushButton::clicked, this, &QWidget::close);
    connect(OkButton, &QPushButton::clicked, this, [this] {
        m_ok = true;
        close();
    });
    resize(800, 700);
}

// Doc is assigned only on success; a cancel, a missing selection or a failed load leaves it as it
// was. The kind filter is offered only for AllKinds, since a caller asking for one kind must not
// get another.
bool TEGAISSelectDocForm::GetDoc(TEGAISDOCPtr &Doc, int DocType)
{
    FilterPanel->setVisible(DocType == AllKinds);
    FillDocList(DocType);
    m_ok = false;
    QPointer<TEGAISSelectDocForm> guard(this);
    // The list gets its real size only when the form is laid out, so a further fill is queued to
    // run inside the modal loop.
    QTimer::singleShot(0, this, &TEGAISSelectDocForm::FillMore);
    RunModal(this);
    // The form can be destroyed while the modal loop runs, so guard must be tested before the
    // member m_ok is read.
    if (!guard || !m_ok)
        return false;
    QListWidgetItem *item = OtherDocsListView->currentItem();
    if (!item || !item->isSelected())
        return false;
    TEGAISDOCPtr loaded;
    fEGAIS.DBDataModule().LoadDoc(item->data(TagRole).toInt(), loaded);
    if (!loaded)
        return false;
    Doc = std::move(loaded);
    return true;
}

void TEGAISSelectDocForm::FillDocList(int DocType)
{
    // The old cursor goes first: clearing the list can move the scroll bar, which calls FillMore,
    // and that would add rows of the previous filter.
    OtherDocsQuery.reset();
    OtherDocsListView->clear();
    const std::vector<int> types = DocType == AllKinds ? DocKinds() : std::vector<int>{DocType};
    OtherDocsQuery.emplace(fEGAIS.DBDataModule().GetOtherDocsQuery(fEGAIS.FSRARID(), types));
    OtherDocsListView->scrollToTop();
    FillMore();
}

void TEGAISSelectDocForm::OtherDocsComboBoxChange()
{
    // Index 0 is "all" and -1 means no entry; both give AllKinds. Index 4 gives DocKinds()[3],
    // which is kind 14.
    const int i = OtherDocsComboBox->currentIndex();
    FillDocList(i <= 0 ? AllKinds : DocKinds()[size_t(i - 1)]);
}

void TEGAISSelectDocForm::OtherDocsFilterChoiseButtonClick()
{
    QStringList items;
    for (int i = 0; i < OtherDocsComboBox->count(); ++i)
        items << OtherDocsComboBox->itemText(i);
    // The items are passed in the order of the box, so the answer serves as its index. A negative
    // answer keeps the filter; a changed index refills the list through the box's own signal.
    const int chosen = UserInteraction(this).Choice(QStringLiteral("Выберите фильтр по типу документа"), items);
    if (chosen >= 0)
        OtherDocsComboBox->setCurrentIndex(chosen);
}

void TEGAISSelectDocForm::resizeEvent(QResizeEvent *event)
{
    TBaseForm::resizeEvent(event);
    FillMore();
}

// Reads records until the list has enough rows below the visible part. A record that AddNextDoc
// skips adds no row, so the loop simply goes on to the next one. Dropping the finished cursor
// turns later scroll and resize calls into no-ops.
void TEGAISSelectDocForm::FillMore()
{
    while (OtherDocsQuery && NearEnd(OtherDocsListView)) {
        if (!OtherDocsQuery->next()) {
            OtherDocsQuery.reset();
            break;
        }
        AddNextDoc();
    }
}

void TEGAISSelectDocForm::AddNextDoc()
{
    // An incoming waybill shows only with its waybill record (and loading one
    // without it would build that record).
    if ((*OtherDocsQuery)["DocType"].toInt() == 0 && (*OtherDocsQuery)["TTNNum"].isNull())
        return;
    TEGAISDOCPtr doc;
    // A document that cannot be read is logged and left out, so one bad record does not stop the
    // rest of the list.
    try {
        doc = fEGAIS.DBDataModule().LoadDoc(*OtherDocsQuery);
    } catch (const std::exception &e) {
        Log().Error(QStringLiteral("Ошибка чтения документа ЕГАИС: ") + QString::fromUtf8(e.what()), QStringLiteral("EGAIS"));
        return;
    }
    if (!doc)
        return;
    QString text = doc->Name();
    QString detail1;
    if (doc->DocType != 0) {
        text += QStringLiteral(" ") + doc->DocNum + QStringLiteral(" от ") + doc->DocDate.toString(QStringLiteral("dd.MM.yy hh:mm"));
    } else {
        // Kind 0 is the waybill, and the cast relies on LoadDoc creating a TEGAISTTN for it. Its
        // date is shown without the time, and only it fills the second line, with a sum such as
        // 1234.50 and the supplier.
        const auto &ttn = static_cast<const TEGAISTTN &>(*doc);
        text += QStringLiteral(" ") + ttn.DocNum + QStringLiteral(" от ") + ttn.DocDate.toString(QStringLiteral("dd.MM.yy"));
        detail1 = QStringLiteral("Сумма: ") + QString::number(ttn.DocSumma.toDouble(), 'f', 2) + QStringLiteral(" Поставщик: ") +
                  ttn.Shipper.Name();
    }
    const QString detail2 = QStringLiteral("  ") + doc->Adres + QStringLiteral(" / ") + doc->RegID + QStringLiteral(" / ") +
                            doc->replyId + QStringLiteral(" / ") + doc->Comment;
    auto *item = AddRow(OtherDocsListView, {{QStringLiteral("Text"), text}, {QStringLiteral("Detail1Text"), detail1},
                                            {QStringLiteral("Detail2Text"), detail2}});
    // GetDoc reads this key back to load the chosen document.
    item->setData(TagRole, doc->Cod);
    QFont f = item->font();
    f.setBold(true);
    item->setFont(f);
}
