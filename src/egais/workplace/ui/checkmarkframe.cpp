/*
 * Shows the outcome of each scan on a panel laid over its owner. ShowMark and ShowError both go
 * through the private show, which fills the texts, refreshes the counters from the attached
 * document and then brings the panel up. The panel starts hidden and is positioned only when it
 * goes from hidden to visible, so further scans just replace the texts. Key presses are passed on,
 * not handled here.
 */
#include "egais/workplace/ui/checkmarkframe.h"

#include "core/ui/baseform.h"
#include "core/ui/beep.h"
#include "core/ui/texttone.h"
#include "core/utils.h"
#include "egais/egaisdocs.h"
#include "core/ui/valuelabel.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

// Without an owner the panel attaches itself to whichever window is active at construction, so the
// order of opening windows matters in that case.
TCheckMarkFrame::TCheckMarkFrame(QWidget *AOwner) : TOverlayForm(AOwner ? AOwner : QApplication::activeWindow())
{
    setObjectName(QStringLiteral("CheckMarkFrame"));
    r1->setStyleSheet(QStringLiteral("#r1 { background: white; border: 2px solid black; border-radius: 8px; }"
                                     "#r1 QLabel { background: transparent; }"));

    auto *col = new QVBoxLayout(r1);
    TopLabel = new QLabel(QStringLiteral("Проверка марок"), r1);
    TopLabel->setAlignment(Qt::AlignCenter);
    SetTextTone(TopLabel, TTextTone::Muted);
    col->addWidget(TopLabel);

    auto *info = new QHBoxLayout;
    HelpButton = new QPushButton(QStringLiteral("Инструкция"), r1);
    HelpButton->setMinimumHeight(48);
    HelpButton->hide();
    InfoLabel = new QLabel(QStringLiteral("Считывайте следующую марку"), r1);
    InfoLabel->setAlignment(Qt::AlignCenter);
    LoadMarkAniIndicator = new QLabel(QStringLiteral("…"), r1);
    LoadMarkAniIndicator->hide();
    info->addWidget(HelpButton);
    info->addWidget(InfoLabel, 1);
    info->addWidget(LoadMarkAniIndicator);
    col->addLayout(info);

    ProductInfoLabel = new TValueLabel(r1, 0);   // as many lines as its room holds
    ProductInfoLabel->setObjectName(QStringLiteral("ProductInfoLabel"));
    ProductInfoLabel->setAlignment(Qt::AlignCenter);
    ProductInfoLabel->setWordWrap(true);
    ProductInfoLabel->setMinimumHeight(90);
    // The panel's size is the host's, not the texts': a new code changes no
    // geometry, so each scan repaints the texts without laying the panel out.
    QSizePolicy fill(QSizePolicy::Ignored, QSizePolicy::Ignored);
    fill.setHeightForWidth(false);
    // With an Ignored policy the layout disregards the label's size hint, so only the minimum
    // height and the stretch factor decide its room. Dropping the minimum height could let the
    // label shrink to nothing.
    ProductInfoLabel->setSizePolicy(fill);
    QFont big = ProductInfoLabel->font();
    // Scales the inherited size instead of fixing one: a 10 point font becomes 14 points.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    ProductInfoLabel->setFont(big);
    col->addWidget(ProductInfoLabel, 1);
    MarkLabel = new TValueLabel(r1);   // a mark of 150 characters breaks anywhere
    MarkLabel->setAlignment(Qt::AlignCenter);
    // Mark codes may contain characters such as < and &, which automatic format detection could
    // take for markup; plain text shows them as they are.
    MarkLabel->setTextFormat(Qt::PlainText);
    MarkLabel->setSizePolicy(fill);
    // Reserves three text lines whatever the font: a line spacing of 16 pixels gives 48.
    MarkLabel->setMinimumHeight(MarkLabel->fontMetrics().lineSpacing() * 3);
    col->addWidget(MarkLabel);

    MarksCountLayout = new QWidget(r1);
    MarksCountLayout->setObjectName(QStringLiteral("Rectangle1"));
    // Makes the plain widget paint its style sheet background. The selector uses the object name,
    // so the two must stay equal, and the labels inside do not pick up the grey.
    MarksCountLayout->setAttribute(Qt::WA_StyledBackground);
    MarksCountLayout->setStyleSheet(QStringLiteral("#Rectangle1 { background: #e0e0e0; }"));
    auto *counts = new QHBoxLayout(MarksCountLayout);
    counts->addStretch(1);
    CountInfoLabel = new QLabel(QStringLiteral("Проверено:"), MarksCountLayout);
    CheckedLabel = new QLabel(MarksCountLayout);
    CheckedLabel->setStyleSheet(QStringLiteral("font-weight: bold;"));
    SetTextTone(CheckedLabel, TTextTone::Success);
    Label2 = new QLabel(QStringLiteral("из"), MarksCountLayout);
    MarksCountLabel = new QLabel(MarksCountLayout);
    for (QLabel *l : {CountInfoLabel, CheckedLabel, Label2, MarksCountLabel})
        counts->addWidget(l);
    col->addWidget(MarksCountLayout);

    bOk = new QPushButton(QStringLiteral("Закрыть (esc)"), r1);
    bOk->setObjectName(QStringLiteral("bOk"));
    bOk->setMinimumHeight(48);
    SetTextTone(bOk, TTextTone::Success);
    col->addWidget(bOk);

    connect(bOk, &QPushButton::clicked, this, &TCheckMarkFrame::bOkClick);
    connect(HelpButton, &QPushButton::clicked, this, &TCheckMarkFrame::HelpButtonClick);
    QWidget::hide();
}

void TCheckMarkFrame::keyPressEvent(QKeyEvent *event)
{
    // Qt offers an ignored key event to the parent widget; accepting it would end the key press
    // here.
    event->ignore();
}

void TCheckMarkFrame::showPanel()
{
    // A panel already on screen is neither moved nor raised again, which keeps a run of scans free
    // of geometry work.
    if (isVisible())
        return;
    CoverForm(aParentForm);
    // Qualified because the private three-argument show hides the inherited one in this class.
    QWidget::show();
    raise();
}

void TCheckMarkFrame::show(const QString &Caption, const QString &Text, bool IsError)
{
    MarkLabel->setText(Caption);
    ProductInfoLabel->setText(Text);
    // The counters are read afresh on every call, so 3 checked marks out of 10 read as "3 из 10".
    // TTN is a borrowed pointer: it has to be null or point to a live document whenever a result
    // is shown.
    if (TTN) {
        MarksCountLayout->show();
        CheckedLabel->setText(QString::number(TTN->CheckedMarks()));
        MarksCountLabel->setText(QString::number(TTN->MarksCount()));
    } else {
        MarksCountLayout->hide();
    }
    SetTextTone(ProductInfoLabel, IsError ? TTextTone::Refusal : TTextTone::Information);
    if (IsError)
        PlayBeep(300, 600);
    showPanel();
}

void TCheckMarkFrame::ShowMark(const QString &Caption, const QString &Text)
{
    show(Caption, Text, false);
}

void TCheckMarkFrame::ShowError(const QString &Caption, const QString &Text)
{
    show(Caption, Text, true);
}

// Leaves the previous code and text in place; they change only with the next ShowMark or
// ShowError.
void TCheckMarkFrame::ShowIndicator()
{
    LoadMarkAniIndicator->show();
    showPanel();
}

void TCheckMarkFrame::bOkClick()
{
    hide();
}

void TCheckMarkFrame::HelpButtonClick()
{
    OpenURL(QString());
}
