/*
 * Declares a list dialog that the caller fills with tagged rows, shows, and reads from within the
 * OK callback.
 */
#pragma once

#include "core/ui/basedialogform.h"

class QFrame;
class QLabel;
class QPushButton;
class TListView;

// Asks to pick one item of a list; after OK, Index is the chosen item's tag.
// Shown modelessly; frees itself when closed.
class TMyChoiceFromListQuery : public TBaseDialogForm {
    Q_OBJECT
public:
    TMyChoiceFromListQuery(const QString &prompt, QWidget *parent, TProc OKProc);
    TMyChoiceFromListQuery(const QString &prompt, QWidget *parent, TNotifyEvent OKHandler);

    void AddItem(int tag, const QString &text);
    void ShowDialog();

    QFrame *Line1 = nullptr;
    QWidget *EditsLayout = nullptr;
    TListView *ChoiceListView = nullptr;
    QLabel *MessageLabel = nullptr;
    QWidget *ButtonsLayout = nullptr;
    QPushButton *bOk = nullptr;
    QPushButton *bCancel = nullptr;
    double FHeightSums = 0;
    TProc OKProc;
    TNotifyEvent OKHandler;
    // Holds the tag passed to AddItem, not the row number; -1 until a row is confirmed.
    int Index = -1;

    // Used both as the layout's top margin and in PanelRect, so the two stay in step.
    static constexpr int PanelTopPadding = 15;
    // PanelRect takes all 58; the button strip gets 58 - 10 = 48 as its minimum, 10 being the
    // layout's bottom margin.
    static constexpr int ButtonsHeight = 58;

protected:
    void FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) override;
    QRectF PanelRect() const override;

private:
    void build(const QString &prompt);
    void bOkClick();
    void cancel();
    void select(int index);
};
