/*
 * Shows the stored partner messages as a list and marks them read, one by one or all together. The
 * model keeps a database query open and gives the view small batches, the delegate paints each row
 * from the model's roles, and the form switches between a list page and a memo page. The read mark
 * goes to the database by message id through DBKassaDataModule; rows already in the model stay as
 * they were fetched until FillMessagesList starts the query again.
 */
#include "services/ui/cloudmessagesform.h"

#include "catalog/dbkassadatamodule.h"
#include "core/db/query.h"
#include "core/ui/texttone.h"

#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScroller>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

// ---- model

TCloudMessagesModel::TCloudMessagesModel(QObject *parent) : QAbstractListModel(parent) {}

// Defined here, where db::Query is a complete type: unique_ptr needs that to delete the query, and
// the header only declares the class.
TCloudMessagesModel::~TCloudMessagesModel() = default;

// Ends with no rows even when the query found some: it steps onto the first one and notes that in
// m_more. The view then asks for the rows through canFetchMore and fetchMore.
void TCloudMessagesModel::Fill(TDBKassaDataModule *db)
{
    beginResetModel();
    m_items.clear();
    m_query.reset();
    m_more = false;
    if (db) {
        m_query = std::make_unique<db::Query>(db->GetCloudMessagesList());
        m_more = m_query->next();
    }
    endResetModel();
}

int TCloudMessagesModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent is itself a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant TCloudMessagesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_items.size()))
        return QVariant();
    const Item &item = m_items[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case MessageTextRole:
        return item.text;
    case DateTextRole:
        return item.date;
    case IDRole:
        return item.id;
    case ReadedRole:
        return item.readed;
    default:
        return QVariant();
    }
}

bool TCloudMessagesModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_more;
}

// Each pass copies the current row and then steps, so the query stands one row ahead of m_items
// for as long as m_more is true. With 5 messages the first call takes 3 and the second takes 2,
// after which next() returns false and fetching ends.
void TCloudMessagesModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid() || !m_more)
        return;
    std::vector<Item> read;
    // The query stands on the next row to show (columns: MessageDate, objectId, Readed, MessageText).
    while (m_more && int(read.size()) < RowsPerFetch) {
        const db::Query &q = *m_query;
        // The values follow the order of Item's fields (date, text, id, readed), not the order of
        // the columns.
        read.push_back({q[0].toDateTime().toString(QStringLiteral("dd-MM-yyyy HH:mm")), q[3].toString(),
                        q[1].toString(), q[2].toBool()});
        m_more = m_query->next();
    }
    // Qt has to be told the exact range before the rows go in, so they are read first. m_more was
    // true on entry, so at least one row was read and the range is not empty: 3 rows held and 2
    // read announce rows 3 to 4.
    beginInsertRows(QModelIndex(), int(m_items.size()), int(m_items.size() + read.size()) - 1);
    for (Item &item : read)
        m_items.push_back(std::move(item));
    endInsertRows();
}

// ---- delegate

void TCloudMessageDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    painter->save();
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, option.palette.highlight());
    // In a row 120 px high the box is 108 px high. If the small font is 16 px high, the message
    // text starts 20 px below the top of the box and has 88 px left.
    const QRect box = option.rect.adjusted(8, 6, -10, -6);
    QFont small = option.font;
    small.setPointSizeF(small.pointSizeF() * 0.85);
    painter->setFont(small);
    painter->setPen(TextToneColour(TTextTone::Muted));
    const int dateHeight = QFontMetrics(small).height();
    painter->drawText(QRect(box.left(), box.top(), box.width(), dateHeight), Qt::AlignLeft | Qt::AlignVCenter,
                      index.data(TCloudMessagesModel::DateTextRole).toString());
    QFont text = option.font;
    const bool unread = !index.data(TCloudMessagesModel::ReadedRole).toBool();
    text.setBold(unread);
    painter->setFont(text);
    painter->setPen(unread ? TextToneColour(TTextTone::Information) : option.palette.color(QPalette::Text));
    painter->drawText(box.adjusted(0, dateHeight + 4, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                      index.data(TCloudMessagesModel::MessageTextRole).toString());
    painter->setPen(option.palette.color(QPalette::Mid));
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->restore();
}

// The height does not depend on the text, and setUniformItemSizes(true) in the form relies on
// that. Heights that differ by row would need that setting removed.
QSize TCloudMessageDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return QSize(option.rect.width(), ItemHeight);
}

// ---- form

TCloudMessagesForm::TCloudMessagesForm(QWidget *parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("CloudMessagesForm"));
    setWindowTitle(QStringLiteral("Центр уведомлений"));
    HeaderLabel->setText(QStringLiteral("Центр уведомлений"));
    ReadAllButton = new QPushButton(QStringLiteral("Всё прочитано"), this);
    ReadAllButton->setObjectName(QStringLiteral("ReadAllButton"));
    AddToolBarButton(ReadAllButton);

    MainTabControl = new QStackedWidget(ClientArea());
    MessagesListTabItem = new QWidget(MainTabControl);
    auto *listLayout = new QVBoxLayout(MessagesListTabItem);
    listLayout->setContentsMargins(0, 0, 0, 0);
    MessagesListView = new QListView(MessagesListTabItem);
    MessagesListView->setObjectName(QStringLiteral("MessagesListView"));
    MessagesListView->setUniformItemSizes(true);
    MessagesListView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    MessagesListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MessagesListView->setItemDelegate(new TCloudMessageDelegate(MessagesListView));
    QScroller::grabGesture(MessagesListView->viewport(), QScroller::LeftMouseButtonGesture);
    listLayout->addWidget(MessagesListView);
    InfoTabItem = new QWidget(MainTabControl);
    auto *infoLayout = new QVBoxLayout(InfoTabItem);
    MessageMemo = new QPlainTextEdit(InfoTabItem);
    MessageMemo->setObjectName(QStringLiteral("MessageMemo"));
    MessageMemo->setReadOnly(true);
    MessageMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    infoLayout->addWidget(MessageMemo);
    MainTabControl->addWidget(MessagesListTabItem);
    MainTabControl->addWidget(InfoTabItem);
    ClientLayout()->addWidget(MainTabControl, 1);
    MainTabControl->setCurrentWidget(MessagesListTabItem);

    Messages = new TCloudMessagesModel(this);
    MessagesListView->setModel(Messages);
    // Fires once per start. showEvent starts it, and showing the form again within the second
    // begins the wait anew.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TCloudMessagesForm::ShowFirstUnreaded);
    connect(ReadAllButton, &QPushButton::clicked, this, &TCloudMessagesForm::ReadAllButtonClick);
    connect(MessagesListView, &QListView::clicked, this, &TCloudMessagesForm::MessagesListViewItemClick);
    RouteKeysFrom(MessagesListView);
    RouteKeysFrom(MessageMemo);
    FillMessagesList();
}

TCloudMessagesForm::~TCloudMessagesForm() = default;

void TCloudMessagesForm::FillMessagesList()
{
    Messages->Fill(DBKassaDataModule);
}

void TCloudMessagesForm::showEvent(QShowEvent *event)
{
    TBaseForm::showEvent(event);
    Timer1->start();
}

// Opens the memo page and stores the read mark by id. It does not touch the model, so
// ShowFirstUnreaded can call it while walking the rows.
void TCloudMessagesForm::showMessage(const QModelIndex &index)
{
    MainTabControl->setCurrentWidget(InfoTabItem);
    MessageMemo->setPlainText(index.data(TCloudMessagesModel::MessageTextRole).toString());
    if (DBKassaDataModule)
        DBKassaDataModule->SetMessageReaded(index.data(TCloudMessagesModel::IDRole).toString());
}

void TCloudMessagesForm::MessagesListViewItemClick(const QModelIndex &index)
{
    // The item keeps its unread look until the list is filled again.
    if (index.isValid())
        showMessage(index);
}

// Does not stop at the first unread row: each one found replaces the memo text of the one before.
// With three rows fetched and rows 0 and 2 unread, both are marked and the memo ends on row 2.
// Rows not fetched yet lie outside rowCount() and are not marked.
void TCloudMessagesForm::ShowFirstUnreaded()
{
    for (int row = 0; row < Messages->rowCount(); ++row) {
        const QModelIndex index = Messages->index(row);
        if (!index.data(TCloudMessagesModel::ReadedRole).toBool())
            showMessage(index);
    }
}

// Runs its own query because the model holds just the rows fetched so far. The ids are collected
// before the first write, so marking cannot disturb the reading. The refill then brings the new
// state into the list; without a database it leaves the list empty.
void TCloudMessagesForm::ReadAllButtonClick()
{
    if (DBKassaDataModule) {
        QStringList ids;
        db::Query q = DBKassaDataModule->GetCloudMessagesList();
        while (q.next())
            ids << q[1].toString();
        for (const QString &id : ids)
            DBKassaDataModule->SetMessageReaded(id);
    }
    FillMessagesList();
}

// Going back takes two steps: from the memo to the list, and from the list out of the form.
void TCloudMessagesForm::BackButtonClick()
{
    if (MainTabControl->currentWidget() == InfoTabItem) {
        MainTabControl->setCurrentWidget(MessagesListTabItem);
        return;
    }
    close();
}
