/*
 * Builds a window with a warning in refusal tone above a built-in instructions page, and loads
 * that page when the window is shown, not when it is constructed.
 */
#include "egais/workplace/ui/egaischeckmarkinfoform.h"

#include "core/ui/texttone.h"
#include "core/ui/touchfont.h"

#include <QLabel>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

TEGAISCheckMarkInfoForm::TEGAISCheckMarkInfoForm(QWidget *parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("EGAISCheckMarkInfoForm"));
    setWindowTitle(QStringLiteral("Проверка марок"));
    HeaderLabel->setText(QStringLiteral("Методика проверки марок"));
    CheckMarkTextLabel = new QLabel(
        QStringLiteral("Перед отправкой подтверждения необходимо проверить все строки накладной! Смотрите инструкцию ниже"),
        ClientArea());
    CheckMarkTextLabel->setObjectName(QStringLiteral("CheckMarkTextLabel"));
    CheckMarkTextLabel->setAlignment(Qt::AlignCenter);
    CheckMarkTextLabel->setWordWrap(true);
    SetTextTone(CheckMarkTextLabel, TTextTone::Refusal);
    SetTextRole(CheckMarkTextLabel, TTextRole::Title, true);
    ClientLayout()->addWidget(CheckMarkTextLabel);
    // The page is compiled in: it opens without a network and nothing
    // outside decides what the shop reads here.
    WebBrowser1 = new QTextBrowser(ClientArea());
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    // A click on a link neither leads this view away from the instructions nor opens another
    // program.
    WebBrowser1->setOpenLinks(false);
    // Stretch 1 gives the page the spare height, while the warning keeps only what its wrapped
    // text needs.
    ClientLayout()->addWidget(WebBrowser1, 1);
    resize(800, 600);
}

QString TEGAISCheckMarkInfoForm::InstructionsURL()
{
    return QStringLiteral("qrc:/egais/markcheck.html");
}

void TEGAISCheckMarkInfoForm::showEvent(QShowEvent *event)
{
    TBaseForm::showEvent(event);
    // Set on each show, so a form that is shown again starts from the instructions page.
    WebBrowser1->setSource(QUrl(InstructionsURL()));
}
