#pragma once

#include "sale/ui/kassaformbaseframe.h"

class QLabel;
class QPushButton;
class TMarkPicture;

// Waits for the excise mark of the row in preparation: a code typed or sent
// by a keyboard-mode scanner, checked for its form, then processed.
class TKassaFormAlcoMarkFrame : public TKassaFormBaseFrame {
    Q_OBJECT
public:
    TKassaFormAlcoMarkFrame(TKassaForm &form, QWidget *parent);

    void FrameKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) override;
    void ShowInformMessage(const QString &Text) override;
    void Show() override;

    QLabel *MarkProductNameLabel = nullptr;
    QLabel *Label8 = nullptr;
    // Where the code is found: a sample of the mark's barcode.
    TMarkPicture *AMImage = nullptr;
    QLabel *AMTextLabel = nullptr;
    QLabel *AMMessageLabel = nullptr;
    QPushButton *ChangeProductFromMarkButton = nullptr;
    QPushButton *QueryBarcodeButton = nullptr;

    // The goods card of the row's product; once it is saved the frame is left
    // as with Escape, and the goods are scanned again as they now are.
    void ChangeProductFromMarkButtonClick();
    // F3: the request for an unreadable mark; a mark found is taken as scanned.
    void QueryBarcodeButtonClick();

protected:
    TKassaFormAlcoMarkFrame(TKassaForm &form, QWidget *parent, bool marking);
    // True when the code has the frame's form; a processable code.
    virtual bool accept(QString &code);
    virtual void process(const QString &code);
    virtual QString refusal() const { return QStringLiteral("Считана некорректная марка: "); }
    void take(QString code, bool logRefusal);
};
