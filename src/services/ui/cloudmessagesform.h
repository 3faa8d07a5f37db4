#pragma once

#include "core/ui/baseform.h"

#include <QAbstractListModel>
#include <QStyledItemDelegate>

#include <memory>

class QListView;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTimer;
class TDBKassaDataModule;
namespace db {
class Query;
}

// The partner's messages as the register database keeps them, newest first,
// read from the open query only as far as the list is shown (fetchMore).
class TCloudMessagesModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { DateTextRole = Qt::UserRole + 1, MessageTextRole, IDRole, ReadedRole };
    explicit TCloudMessagesModel(QObject *parent = nullptr);
    ~TCloudMessagesModel() override;

    // A new query over db (none: an empty list).
    void Fill(TDBKassaDataModule *db);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    static constexpr int RowsPerFetch = 3;

private:
    struct Item {
        QString date, text, id;
        bool readed;
    };
    std::vector<Item> m_items;
    std::unique_ptr<db::Query> m_query;
    bool m_more = false;
};

// One message: the date small and grey, the text word-wrapped, bold blue
// while unread; 120 px high.
class TCloudMessageDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    static constexpr int ItemHeight = 120;
};

// "Центр уведомлений": the partner's messages copied from the cloud. About
// a second after it shows, every unread message already in the list is
// marked read, the memo holding the last of them (the oldest).
class TCloudMessagesForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TCloudMessagesForm(QWidget *parent = nullptr);
    ~TCloudMessagesForm() override;

    void FillMessagesList();
    void ShowFirstUnreaded();
    void ReadAllButtonClick();

    QPushButton *ReadAllButton = nullptr;
    QStackedWidget *MainTabControl = nullptr;
    QWidget *MessagesListTabItem = nullptr;
    QWidget *InfoTabItem = nullptr;
    QListView *MessagesListView = nullptr;
    QPlainTextEdit *MessageMemo = nullptr;
    QTimer *Timer1 = nullptr;
    TCloudMessagesModel *Messages = nullptr;

protected:
    void BackButtonClick() override;
    void showEvent(QShowEvent *event) override;

private:
    void MessagesListViewItemClick(const QModelIndex &index);
    void showMessage(const QModelIndex &index);
};
