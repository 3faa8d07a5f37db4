#pragma once

#include "core/ui/basedialogform.h"

#include <QDate>

class QDateEdit;
class QFrame;
class QLabel;
class QPushButton;

// Asks for a date or a period; the OK procedure (or handler) reads
// FromDateEdit and ToDateEdit. Shown modelessly; frees itself when closed.
class TMyPeriodQuery : public TBaseDialogForm {
    Q_OBJECT
public:
    // The dates passed in are not shown: ShowMe starts both edits at today.
    TMyPeriodQuery(const QString &prompt, bool singleDate, const QDate &fromDate, const QDate &toDate,
                   QWidget *parent, TProc OKProc);
    TMyPeriodQuery(const QString &prompt, bool singleDate, const QDate &fromDate, const QDate &toDate,
                   QWidget *parent, TNotifyEvent OKHandler);

    void ShowMe();

    QWidget *Layout1 = nullptr;
    QFrame *Line1 = nullptr;
    QWidget *EditsLayout = nullptr;
    QDateEdit *FromDateEdit = nullptr;
    QDateEdit *ToDateEdit = nullptr;
    QLabel *FromLabel = nullptr;
    QLabel *ToLabel = nullptr;
    QLabel *PromptLabel = nullptr;
    QPushButton *bOk = nullptr;
    QPushButton *bCancel = nullptr;
    TProc OKProc;
    TNotifyEvent OKHandler;

protected:
    void FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) override;
    QRectF PanelRect() const override;

private:
    void build(const QString &prompt, bool singleDate);
    void bOkClick();
    void cancel();
};
