/*
 * Builds a panel with one or two date fields and two buttons, then reports the choice through a
 * stored callback. Both constructors share build and differ only in the kind of callback they
 * keep. ShowMe has to follow construction, since it fills in the dates and brings the panel up.
 * Clicks and keys meet in bOkClick and cancel, which do nothing once the form is closed.
 */
#include "core/ui/myperiodquery.h"

#include "core/keymap.h"
#include "core/log.h"
#include "core/uigeometry.h"
#include "core/ui/touchfont.h"

#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TMyPeriodQuery::TMyPeriodQuery(const QString &prompt, bool singleDate, const QDate &, const QDate &, QWidget *parent,
                               TProc okProc)
    : TBaseDialogForm(parent), OKProc(std::move(okProc))
{
    build(prompt, singleDate);
}

TMyPeriodQuery::TMyPeriodQuery(const QString &prompt, bool singleDate, const QDate &, const QDate &, QWidget *parent,
                               TNotifyEvent okHandler)
    : TBaseDialogForm(parent), OKHandler(std::move(okHandler))
{
    build(prompt, singleDate);
}

void TMyPeriodQuery::build(const QString &prompt, bool singleDate)
{
    setObjectName(QStringLiteral("MyPeriodQuery"));
    auto *layout = new QVBoxLayout(r1);
    layout->setContentsMargins(15, 12, 15, 10);
    layout->setSpacing(8);

    PromptLabel = new QLabel(prompt, r1);
    PromptLabel->setWordWrap(true);
    PromptLabel->setAlignment(Qt::AlignCenter);
    SetTextRole(PromptLabel, TTextRole::Title, true);
    // An empty prompt leaves no gap, because a layout gives a hidden label no room; the line below
    // it stays.
    PromptLabel->setVisible(!prompt.isEmpty());
    layout->addWidget(PromptLabel);
    Line1 = new QFrame(r1);
    Line1->setFrameShape(QFrame::HLine);
    layout->addWidget(Line1);

    EditsLayout = new QWidget(r1);
    auto *grid = new QGridLayout(EditsLayout);
    grid->setContentsMargins(0, 0, 0, 0);
    FromLabel = new QLabel(QStringLiteral("период с"), EditsLayout);
    ToLabel = new QLabel(QStringLiteral("период по"), EditsLayout);
    FromDateEdit = new QDateEdit(EditsLayout);
    ToDateEdit = new QDateEdit(EditsLayout);
    SetPointSize(FromLabel);
    SetPointSize(ToLabel);
    for (QDateEdit *edit : {FromDateEdit, ToDateEdit}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        edit->setMinimumHeight(48);
        SetPointSize(edit);
        RouteKeysFrom(edit);
    }
    grid->addWidget(FromLabel, 0, 0);
    grid->addWidget(FromDateEdit, 0, 1);
    grid->addWidget(ToLabel, 1, 0);
    grid->addWidget(ToDateEdit, 1, 1);
    grid->setColumnStretch(1, 1);
    // The second field exists in both modes, and its hidden state is the only record of the mode:
    // bOkClick reads it back.
    if (singleDate) {
        ToDateEdit->hide();
        ToLabel->hide();
    }
    layout->addWidget(EditsLayout, 1);

    Layout1 = new QWidget(r1);
    const auto strip = AddButtonStrip(Layout1, {{QStringLiteral("Сохранить (ENTER)"), "ok"},
                                                {QStringLiteral("Отмена (ESC)"), "cancel"}});
    // The strip's order follows the list above, so moving a caption there means changing these
    // indexes too.
    bOk = strip[0];
    bCancel = strip[1];
    layout->addWidget(Layout1);

    connect(bOk, &QPushButton::clicked, this, [this] { bOkClick(); });
    connect(bCancel, &QPushButton::clicked, this, [this] { cancel(); });
}

void TMyPeriodQuery::cancel()
{
    if (Closed())
        return;
    Log().Info(QStringLiteral("Период: отмена"), QStringLiteral("PeriodQuery"));
    Close(TModalResult::Cancel);
}

void TMyPeriodQuery::ShowMe()
{
    const QDate today = QDate::currentDate();
    // Both fields are set even when one is hidden: with a single date, ToDateEdit keeps today
    // whatever the user picks in FromDateEdit.
    FromDateEdit->setDate(today);
    ToDateEdit->setDate(today);
    Show();
    FromDateEdit->setFocus(Qt::OtherFocusReason);
}

QRectF TMyPeriodQuery::PanelRect() const
{
    return UiGeometry::PeriodPanelRect(size());
}

void TMyPeriodQuery::FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)
{
    // Key and KeyChar are references, so zeroing them leaves the caller an empty key. Other keys
    // pass through unchanged.
    if (Key == vk::Escape || Key == vk::HardwareBack) {
        Key = 0;
        KeyChar = QChar();
        cancel();
    } else if (Key == vk::Return) {
        Key = 0;
        KeyChar = QChar();
        bOkClick();
    }
}

void TMyPeriodQuery::bOkClick()
{
    // A second Enter or click after closing must not run the callback again.
    if (Closed())
        return;
    QString answer = FromDateEdit->date().toString(QStringLiteral("dd.MM.yyyy"));
    // isHidden tells whether the field itself was hidden; isVisible would also be false while a
    // parent is not shown. The text built here goes to the log only.
    if (!ToDateEdit->isHidden())
        answer += QStringLiteral(" - ") + ToDateEdit->date().toString(QStringLiteral("dd.MM.yyyy"));
    Log().Info(QStringLiteral("Период: ") + answer, QStringLiteral("PeriodQuery"));
    // The callbacks run before Close, while the date fields can still be read. Each is tested
    // because a constructor sets just one of them.
    if (OKHandler)
        OKHandler(this);
    if (OKProc)
        OKProc();
    Close(TModalResult::Ok);
}
