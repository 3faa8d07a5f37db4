#pragma once

#include <QWidget>

class ITTN;
class QLabel;
class QPushButton;
class QFrame;
class TParentCover;

// The result panel of a scanning screen: covers its owner, shows the code,
// a text and, with a document attached, its checked and total marks; stays
// until closed.
class TCheckMarkFrame : public QWidget {
    Q_OBJECT
public:
    explicit TCheckMarkFrame(QWidget *AOwner);

    void ShowMark(const QString &Caption, const QString &Text);
    void ShowError(const QString &Caption, const QString &Text);
    void ShowIndicator();
    void bOkClick();
    void HelpButtonClick();

    QWidget *aParentForm = nullptr;
    const ITTN *TTN = nullptr;

    QFrame *r1 = nullptr;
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
    void paintEvent(QPaintEvent *event) override;

private:
    void show(const QString &Caption, const QString &Text, bool IsError);
    TParentCover *m_cover = nullptr;
};
