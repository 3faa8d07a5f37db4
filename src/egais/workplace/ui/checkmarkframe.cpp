#include "egais/workplace/ui/checkmarkframe.h"

#include "core/ui/baseform.h"
#include "core/ui/beep.h"
#include "core/ui/parentcover.h"
#include "core/utils.h"
#include "egais/egaisdocs.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

TCheckMarkFrame::TCheckMarkFrame(QWidget *AOwner) : QWidget(AOwner)
{
    setObjectName(QStringLiteral("CheckMarkFrame"));
    aParentForm = AOwner ? GetParentForm(AOwner) : nullptr;
    if (!aParentForm)
        aParentForm = QApplication::activeWindow();

    auto *outer = new QVBoxLayout(this);
    r1 = new QFrame(this);
    r1->setObjectName(QStringLiteral("r1"));
    r1->setStyleSheet(QStringLiteral("#r1 { background: white; border: 2px solid black; border-radius: 8px; }"
                                     "#r1 QLabel { background: transparent; color: black; }"));
    r1->setMinimumWidth(480);
    r1->setMaximumWidth(900);
    outer->addStretch(1);
    auto *centre = new QHBoxLayout;
    centre->addStretch(1);
    centre->addWidget(r1, 4);
    centre->addStretch(1);
    outer->addLayout(centre);
    outer->addStretch(1);

    auto *col = new QVBoxLayout(r1);
    TopLabel = new QLabel(QStringLiteral("Проверка марок"), r1);
    TopLabel->setAlignment(Qt::AlignCenter);
    TopLabel->setStyleSheet(QStringLiteral("color: #606060;"));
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

    ProductInfoLabel = new QLabel(r1);
    ProductInfoLabel->setObjectName(QStringLiteral("ProductInfoLabel"));
    ProductInfoLabel->setAlignment(Qt::AlignCenter);
    ProductInfoLabel->setWordWrap(true);
    ProductInfoLabel->setMinimumHeight(90);
    QFont big = ProductInfoLabel->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    ProductInfoLabel->setFont(big);
    col->addWidget(ProductInfoLabel, 1);
    MarkLabel = new QLabel(r1);
    MarkLabel->setAlignment(Qt::AlignCenter);
    MarkLabel->setWordWrap(true);
    // Marks of 150 characters have no spaces: let them wrap anywhere.
    MarkLabel->setTextFormat(Qt::PlainText);
    MarkLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    col->addWidget(MarkLabel);

    MarksCountLayout = new QWidget(r1);
    MarksCountLayout->setObjectName(QStringLiteral("Rectangle1"));
    MarksCountLayout->setAttribute(Qt::WA_StyledBackground);
    MarksCountLayout->setStyleSheet(QStringLiteral("#Rectangle1 { background: #e0e0e0; }"));
    auto *counts = new QHBoxLayout(MarksCountLayout);
    counts->addStretch(1);
    CountInfoLabel = new QLabel(QStringLiteral("Проверено:"), MarksCountLayout);
    CheckedLabel = new QLabel(MarksCountLayout);
    CheckedLabel->setStyleSheet(QStringLiteral("color: #007000; font-weight: bold;"));
    Label2 = new QLabel(QStringLiteral("из"), MarksCountLayout);
    MarksCountLabel = new QLabel(MarksCountLayout);
    for (QLabel *l : {CountInfoLabel, CheckedLabel, Label2, MarksCountLabel})
        counts->addWidget(l);
    col->addWidget(MarksCountLayout);

    bOk = new QPushButton(QStringLiteral("Закрыть (esc)"), r1);
    bOk->setObjectName(QStringLiteral("bOk"));
    bOk->setMinimumHeight(48);
    bOk->setStyleSheet(QStringLiteral("color: #007000;"));
    col->addWidget(bOk);

    connect(bOk, &QPushButton::clicked, this, &TCheckMarkFrame::bOkClick);
    connect(HelpButton, &QPushButton::clicked, this, &TCheckMarkFrame::HelpButtonClick);
    m_cover = new TParentCover(this);
    QWidget::hide();
}

void TCheckMarkFrame::paintEvent(QPaintEvent *)
{
    // r2: dims the host under the panel.
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, 140));
}

void TCheckMarkFrame::show(const QString &Caption, const QString &Text, bool IsError)
{
    MarkLabel->setText(Caption);
    ProductInfoLabel->setText(Text);
    if (TTN) {
        MarksCountLayout->show();
        CheckedLabel->setText(QString::number(TTN->CheckedMarks()));
        MarksCountLabel->setText(QString::number(TTN->MarksCount()));
    } else {
        MarksCountLayout->hide();
    }
    // A style sheet set anew re-polishes the label: only when the colour changes.
    const QString colour = IsError ? QStringLiteral("color: #FF0000;") : QStringLiteral("color: #0000FF;");
    if (ProductInfoLabel->styleSheet() != colour)
        ProductInfoLabel->setStyleSheet(colour);
    if (IsError)
        PlayBeep(300, 600);
    if (!isVisible()) {
        m_cover->Cover();
        QWidget::show();
        raise();
    }
}

void TCheckMarkFrame::ShowMark(const QString &Caption, const QString &Text)
{
    show(Caption, Text, false);
}

void TCheckMarkFrame::ShowError(const QString &Caption, const QString &Text)
{
    show(Caption, Text, true);
}

void TCheckMarkFrame::ShowIndicator()
{
    LoadMarkAniIndicator->show();
    m_cover->Cover();
    QWidget::show();
    raise();
}

void TCheckMarkFrame::bOkClick()
{
    hide();
}

void TCheckMarkFrame::HelpButtonClick()
{
    OpenURL(QString());
}
