#pragma once

#include "core/ui/overlayform.h"

class ITTN;
class QLabel;
class QPushButton;
class QFrame;

// The result panel of a scanning screen: covers its owner, shows the code,
// a text and, with a document attached, its checked and total marks; stays
// until closed.
class TCheckMarkFrame : public TOverlayForm {
    Q_OBJECT
public:
    explicit TCheckMarkFrame(QWidget *AOwner);

    void ShowMark(const QString &Caption, const QString &Text);
    void ShowError(const QString &Caption, const QString &Text);
    void ShowIndicator();
    void bOkClick();
    void HelpButtonClick();

    const ITTN *TTN = nullptr;

    QLabel *TopLabel = nullptr;
    QPushButton *HelpButton = nullptr;
    QLabel *InfoLabel = nullptr;
    QLabel *LoadMarkAniIndicator = nullptr;
    QLabel *ProductInfoLabel = nullptr;
    QLabel *MarkLabel = nullptr;
    QWidget *MarksCountLayout = nullptr;
    QLabel *CountInfoLabel = nullptr;
    QLabel *CheckedLabel = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *MarksCountLabel = nullptr;
    QPushButton *bOk = nullptr;

protected:
    // Keys go on to the host: it closes the panel on Esc and keeps reading the scanner.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void show(const QString &Caption, const QString &Text, bool IsError);
    void showPanel();
};
