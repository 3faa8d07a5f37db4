#pragma once

#include "core/ui/baselistform.h"

class QPlainTextEdit;

// "Электронные документы": a list form without content of its own; a
// clicked item is handed to ShowDoc with its "id".
class TEDIListForm : public TBaseListForm {
    Q_OBJECT
public:
    explicit TEDIListForm(QWidget *parent = nullptr);

    virtual void ShowDoc(const QString &aId);

    QPlainTextEdit *DocMemo = nullptr;

protected:
    bool AddListItem() override;
    void EditItem(int itemCod) override;
};
