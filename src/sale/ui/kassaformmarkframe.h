#pragma once

#include "sale/ui/kassaformalcomarkframe.h"

// Waits for the marking code (tobacco or GS1) of the row in preparation.
class TKassaFormMarkFrame : public TKassaFormAlcoMarkFrame {
    Q_OBJECT
public:
    TKassaFormMarkFrame(TKassaForm &form, QWidget *parent);

    void FrameKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) override;
    void Show() override;
    void NotMarkedButtonClick();

    QPushButton *NotMarkedButton = nullptr;

protected:
    bool accept(QString &code) override;
    void process(const QString &code) override;
    QString refusal() const override { return QStringLiteral("Считан некорректный код: "); }
};
