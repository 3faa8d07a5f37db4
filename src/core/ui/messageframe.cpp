/*
 * Builds a message bar that starts hidden and is brought up with a text, a tone and a progress
 * value. A press on the action button or a mouse release on the text takes one path: the owner's
 * callback runs, then the bar hides. The close button hides it without the callback.
 */
#include "core/ui/messageframe.h"
#include "core/ui/texttone.h"
#include "core/ui/touchfont.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TMessageFrame::TMessageFrame(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MessageFrame"));
    setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    UpdateProgressBar = new QProgressBar(this);
    UpdateProgressBar->setRange(0, 100);
    UpdateProgressBar->hide();
    layout->addWidget(UpdateProgressBar);

    auto *row = new QHBoxLayout;
    MessageLabel = new QLabel(this);
    MessageLabel->setWordWrap(true);
    MessageLabel->installEventFilter(this);
    ActionButton = new QPushButton(QStringLiteral("Готово"), this);
    MessageCloseButton = new QPushButton(QStringLiteral("Закрыть"), this);
    for (QPushButton *b : {ActionButton, MessageCloseButton}) {
        // Without a focus policy the buttons leave the keyboard focus in the form's own field when
        // pressed.
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumHeight(48);
        SetPointSize(b);
    }
    row->addWidget(MessageLabel, 1);
    row->addWidget(ActionButton);
    row->addWidget(MessageCloseButton);
    layout->addLayout(row);

    connect(ActionButton, &QPushButton::clicked, this, [this] { ActionButtonClick(); });
    connect(MessageCloseButton, &QPushButton::clicked, this, [this] { MessageCloseButtonClick(); });
    hide();
}

void TMessageFrame::ShowMessageText(const QString &text, bool isError, double progress)
{
    show();
    MessageLabel->setText(text);
    SetTextTone(MessageLabel, isError ? TTextTone::Refusal : TTextTone::Plain);
    UpdateProgressBar->setValue(qRound(progress));
    // Any non-zero progress brings the bar out, at the rounded value: 42.6 shows as 43.
    if (progress != 0)
        UpdateProgressBar->show();
}

void TMessageFrame::ActionButtonClick()
{
    // The callback must leave the frame alive, since hide() still runs on it afterwards.
    if (onButtonClick)
        onButtonClick(this);
    hide();
}

void TMessageFrame::MessageCloseButtonClick()
{
    hide();
}

bool TMessageFrame::eventFilter(QObject *watched, QEvent *event)
{
    // A QLabel has no click signal, so the release is caught here; returning true keeps it from
    // the label.
    if (watched == MessageLabel && event->type() == QEvent::MouseButtonRelease) {
        ActionButtonClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
