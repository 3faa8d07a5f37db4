#include "core/ui/messagedialogform.h"

#include "core/keymap.h"
#include "core/log.h"
#include "core/uigeometry.h"
#include "core/ui/beep.h"
#include "core/ui/touchfont.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScroller>
#include <QThread>
#include <QVBoxLayout>

namespace {

int lineCount(const QString &text)
{
    int breaks = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\r')) {
            ++breaks;
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else if (text[i] == QLatin1Char('\n')) {
            ++breaks;
        }
    }
    return breaks + 1;
}

bool onGuiThread()
{
    return !QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace

TMessageDialogForm::TMessageDialogForm(const QString &text, bool withCancel, QWidget *parent, TProc okProc)
    : TBaseDialogForm(parent), OKProc(std::move(okProc))
{
    setup(text, withCancel);
}

TMessageDialogForm::TMessageDialogForm(const QString &text, bool withCancel, QWidget *parent, TNotifyEvent okHandler)
    : TBaseDialogForm(parent), OKHandler(std::move(okHandler))
{
    setup(text, withCancel);
}

bool TMessageDialogForm::IsShortText(const QString &text)
{
    return text.size() <= 330 && lineCount(text) < 11;
}

void TMessageDialogForm::setup(const QString &text, bool withCancel)
{
    setObjectName(QStringLiteral("MessageDialogForm"));
    GlowEffect1 = new QGraphicsDropShadowEffect(r1);
    GlowEffect1->setColor(Qt::black);
    GlowEffect1->setBlurRadius(24);
    GlowEffect1->setOffset(0, 0);
    r1->setGraphicsEffect(GlowEffect1);

    auto *layout = new QVBoxLayout(r1);
    layout->setContentsMargins(15, TitleTopMargin, 15, 10);
    layout->setSpacing(10);
    Title = new QLabel(r1);
    Title->setObjectName(QStringLiteral("Title"));
    Title->setWordWrap(true);
    Title->setAlignment(Qt::AlignCenter);
    QFont titleFont = Title->font();
    titleFont.setPointSize(16);
    titleFont.setBold(true);
    Title->setFont(titleFont);
    layout->addWidget(Title);

    MessageMemo = new QPlainTextEdit(r1);
    MessageMemo->setObjectName(QStringLiteral("MessageMemo"));
    MessageMemo->setReadOnly(true);
    MessageMemo->setFocusPolicy(Qt::NoFocus);
    MessageMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::TypeWriter);
    mono.setPointSize(12);
    MessageMemo->setFont(mono);
    QScroller::grabGesture(MessageMemo->viewport(), QScroller::LeftMouseButtonGesture);
    MessageMemo->hide();
    layout->addWidget(MessageMemo, 1);

    ButtonsLayout = new QWidget(r1);
    ButtonsLayout->setObjectName(QStringLiteral("ButtonsLayout"));
    ButtonsLayout->setFixedHeight(ButtonsHeight - 10);
    const auto strip = AddButtonStrip(ButtonsLayout, {{QStringLiteral("ДА"), "ok"}, {QStringLiteral("Отмена"), "cancel"}},
                                      TouchFontSize, true);
    bOk = strip[0];
    bCancel = strip[1];
    bOk->setObjectName(QStringLiteral("bOk"));
    bCancel->setObjectName(QStringLiteral("bCancel"));
    for (QPushButton *b : strip)
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(ButtonsLayout);

    InputText.clear();
    MessageMemo->setPlainText(text);
    if (IsShortText(text)) {
        Title->setText(text);
    } else {
        Title->hide();
        MessageMemo->show();
    }
    if (!withCancel)
        bOk->setText(QStringLiteral("Готово"));
    bOk->setText(bOk->text() + QStringLiteral(" (ENTER)"));
    bCancel->setText(bCancel->text() + QStringLiteral(" (ESC)"));
    bCancel->setVisible(withCancel);

    connect(bOk, &QPushButton::clicked, this, [this] { bOkClick(); });
    connect(bCancel, &QPushButton::clicked, this, [this] { bCancelClick(); });
}

QRectF TMessageDialogForm::PanelRect() const
{
    const QSizeF client = size();
    const bool titleShown = !Title->isHidden() && !m_error;
    const double width = client.width() * 0.7;
    const int titleHeight = titleShown ? Title->heightForWidth(int(width) - 30) : 0;
    const QSizeF panel = UiGeometry::MessagePanelSize(client, titleShown, TitleTopMargin, std::max(titleHeight, 0),
                                                      ButtonsHeight);
    return UiGeometry::Centred(client, panel);
}

void TMessageDialogForm::ShowError(const QString &text)
{
    m_error = true;
    Title->setText(text);
    Title->setProperty("role", QStringLiteral("error"));
    Title->setStyleSheet(QStringLiteral("color: #d01010;"));
    Title->show();
    MessageMemo->show();
    Show();
}

void TMessageDialogForm::FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)
{
    const int key = Key;
    const QChar keyChar = KeyChar;
    Key = 0;
    KeyChar = QChar();
    if (key == vk::Escape || key == vk::HardwareBack) {
        bCancelClick();
    } else if (key == vk::Return) {
        // A scanner's code ends with Enter: it must not answer the question.
        if (!InputText.isEmpty()) {
            InputText.clear();
            PlayBeep(1000, 300);
        } else {
            bOkClick();
        }
    } else if (!keyChar.isNull()) {
        InputText += keyChar;
    }
}

void TMessageDialogForm::bOkClick()
{
    if (Closed())
        return;
    Log().Info(QStringLiteral("MessageDialog: Ok"));
    if (OKHandler) {
        hide();
        OKHandler(this);
    } else if (OKProc) {
        hide();
        OKProc();
    }
    Close(TModalResult::Ok);
}

void TMessageDialogForm::bCancelClick()
{
    if (Closed())
        return;
    Log().Info(QStringLiteral("MessageDialog: Cancel"));
    Close(TModalResult::Cancel);
}

void ShowMessageDialog(const QString &text, QWidget *parent)
{
    if (!onGuiThread()) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [text] { ShowMessageDialog(text, nullptr); },
                                  Qt::BlockingQueuedConnection);
        return;
    }
    Log().Info(QStringLiteral("MessageDialog: ") + text);
    auto *dialog = new TMessageDialogForm(text, false, parent, TProc());
    dialog->ShowModal();
}

bool ShowOkCancelDialogModal(const QString &text, QWidget *parent)
{
    if (!onGuiThread()) {
        bool answer = false;
        QMetaObject::invokeMethod(QCoreApplication::instance(),
                                  [text, &answer] { answer = ShowOkCancelDialogModal(text, nullptr); },
                                  Qt::BlockingQueuedConnection);
        return answer;
    }
    Log().Info(QStringLiteral("OkCancelMessageDialog: ") + text, QStringLiteral("ShowOkCancelDialog"));
    auto *dialog = new TMessageDialogForm(text, true, parent, TProc());
    return dialog->ShowModal() == TModalResult::Ok;
}

void ShowOkCancelDialog(const QString &text, QWidget *parent, TProc OKProc)
{
    if (!onGuiThread()) {
        QMetaObject::invokeMethod(QCoreApplication::instance(),
                                  [text, OKProc] { ShowOkCancelDialog(text, nullptr, OKProc); }, Qt::QueuedConnection);
        return;
    }
    Log().Info(QStringLiteral("OkCancelMessageDialog: ") + text, QStringLiteral("ShowOkCancelDialog"));
    auto *dialog = new TMessageDialogForm(text, true, parent, std::move(OKProc));
    dialog->Show();
}
