#include "core/ui/browserform.h"

#include "core/keymap.h"
#include "core/ui/browserframe.h"
#include "core/ui/mainuiservices.h"

#include <QKeyEvent>
#include <QVBoxLayout>

TBrowserForm::TBrowserForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("BrowserForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new TBrowserFrame(this);
    layout->addWidget(m_frame);
    SetStyle(this);
}

void TBrowserForm::keyPressEvent(QKeyEvent *event)
{
    const int key = KeyCodeFromQt(event->key());
    if (key == vk::Escape || key == vk::HardwareBack) {
        event->accept();
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
