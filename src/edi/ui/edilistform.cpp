/*
 * Sets up a list form with a read-only text area and passes the selected item's "id" to ShowDoc.
 * ShowDoc does nothing here and AddListItem returns false, so a derived form brings the content.
 */
#include "edi/ui/edilistform.h"

#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TEDIListForm::TEDIListForm(QWidget *parent) : TBaseListForm(parent)
{
    setObjectName(QStringLiteral("EDIListForm"));
    setWindowTitle(QStringLiteral("ЭДО"));
    HeaderLabel->setText(QStringLiteral("Электронные документы"));
    DocMemo = new QPlainTextEdit;
    DocMemo->setObjectName(QStringLiteral("DocMemo"));
    DocMemo->setReadOnly(true);
    ItemListBoxLayout()->insertWidget(0, DocMemo, 1);
}

bool TEDIListForm::AddListItem() { return false; }

void TEDIListForm::ShowDoc(const QString &) {}

void TEDIListForm::EditItem(int itemCod)
{
    // The base handling runs before the selection is read; with nothing selected ShowDoc gets an
    // empty string.
    TBaseListForm::EditItem(itemCod);
    TListViewItem *item = ItemsListView->Selected();
    ShowDoc(item ? item->Data(QStringLiteral("id")).toString() : QString());
}
