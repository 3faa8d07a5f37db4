#pragma once

#include "core/ui/basedialogform.h"

#include <QList>
#include <QStringList>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TButtonsFrame;
class TLettersFrame;

// Asks for one or more values in labelled fields (quantities, prices, codes,
// passwords), with an on-screen keypad and optional quantity buttons. Shown
// modelessly; the answer goes to the OK or Cancel procedure (or handler),
// which reads the values with GetValue. A password field (echo mode other
// than Normal) is never logged in clear.
class TMyInputQuery : public TBaseDialogForm {
    Q_OBJECT
public:
    TMyInputQuery(const QStringList &prompts, const QStringList &values, QWidget *parent, TProc OKProc,
                  TProc CancelProc = TProc());
    TMyInputQuery(const QStringList &prompts, const QStringList &values, QWidget *parent, TNotifyEvent OKHandler,
                  TNotifyEvent CancelHandler);

    // plusKey: the keypad's point key types "+"; systemKeyboard: the keypad
    // is hidden (the system keyboard is asked for instead); letters: the
    // letters keyboard stands in for the digits keypad (a name, a file name).
    void ShowDialog(bool plusKey = false, bool systemKeyboard = false, bool letters = false);

    // Empty text for an index past the last edit.
    QString GetValue(int index) const;
    // An index outside the lists throws std::out_of_range.
    void SetValue(int index, const QString &text);
    QString GetPrompt(int index) const;
    void SetPrompt(int index, const QString &text);
    void SetShowQuantityButtons(bool show);

    QPushButton *bOk = nullptr;
    QWidget *ButtonsLayout = nullptr;
    QPushButton *bCancel = nullptr;
    QWidget *EditsLayout = nullptr;
    QPushButton *VKButton = nullptr;
    QWidget *FastButtonsGridPanelLayout = nullptr;
    QPushButton *Button250 = nullptr;
    QPushButton *Button500 = nullptr;
    QPushButton *Button1500 = nullptr;
    double FHeightSums = 0;
    TProc OKProc;
    TProc CancelProc;
    TNotifyEvent OKHandler;
    TNotifyEvent CancelHandler;
    TButtonsFrame *ButtonsFrame = nullptr;
    TLettersFrame *LettersFrame = nullptr;
    bool valueFirstEdit = true;
    QList<QLabel *> Labels;
    QList<QLineEdit *> Edits;

protected:
    void FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) override;
    QRectF PanelRect() const override;

private:
    void build(const QStringList &prompts, const QStringList &values);
    QLineEdit *targetEdit() const;
    void bOkClick();
    void bCancelClick();
    void quantityClick(const QString &value);

    QVBoxLayout *m_editsLayout = nullptr;
};
