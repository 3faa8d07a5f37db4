/*
 * Lets the user choose, for one organisation, the days from which incoming and outgoing documents
 * are requested. The constructor only builds the widgets; the dates are read on show, because INN
 * is a plain public field that has to be set before then. FormClose writes both dates back under
 * the same INN. m_loaded ties the two together: nothing is written without a load, and a show
 * after a close reads the settings afresh.
 */
#include "edi/ui/edioptionsform.h"

#include "backoffice/ui/stockwidgets.h"
#include "core/settings/options.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QGroupBox>
#include <QVBoxLayout>

namespace {

// An unchanged day keeps the stored time, so a look at the form moves no
// request period.
QDateTime shownDate(const QDateEdit *edit, const QDateTime &stored)
{
    // With a stored value of the 5th at 14:20, leaving the 5th returns 14:20, while picking the
    // 6th returns the 6th at 00:00.
    if (stored.isValid() && stored.date() == edit->date())
        return stored;
    return QDateTime(edit->date(), QTime(0, 0));
}

} // namespace

TEDIOptionsForm::TEDIOptionsForm(QWidget *parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("EDIOptionsForm"));
    setWindowTitle(QStringLiteral("Настройки ЭДО"));
    HeaderLabel->setText(QStringLiteral("Настройки ЭДО"));
    auto *group = new QGroupBox(QStringLiteral("Период запроса документов"), ClientArea());
    auto *form = new QFormLayout(group);
    auto dateEdit = [group](const char *name) {
        auto *e = new QDateEdit(group);
        e->setObjectName(QString::fromLatin1(name));
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        e->setMinimumDate(QDate(1899, 12, 30));
        e->setMinimumHeight(stockui::TouchHeight);
        return e;
    };
    IncomingDateEdit = dateEdit("IncomingDateEdit");
    OutgoingDateEdit = dateEdit("OutgoingDateEdit");
    form->addRow(stockui::label(QStringLiteral("Входящие документы"), group), IncomingDateEdit);
    form->addRow(stockui::label(QStringLiteral("Исходящие документы"), group), OutgoingDateEdit);
    ClientLayout()->addWidget(group);
    ClientLayout()->addStretch(1);
}

void TEDIOptionsForm::showEvent(QShowEvent *event)
{
    TBaseForm::showEvent(event);
    // A form can be shown again without being closed; reloading then would discard the day just
    // picked.
    if (m_loaded)
        return;
    m_loaded = true;
    // The full values are kept because the edits display the day alone.
    m_incoming = Options->GetEDIIncomingRequestDate(INN);
    m_outgoing = Options->GetEDIOutgoingRequestDate(INN);
    IncomingDateEdit->setDate(m_incoming.date());
    OutgoingDateEdit->setDate(m_outgoing.date());
}

bool TEDIOptionsForm::FormClose()
{
    if (m_loaded) {
        Options->SetEDIIncomingRequestDate(INN, shownDate(IncomingDateEdit, m_incoming));
        Options->SetEDIOutgoingRequestDate(INN, shownDate(OutgoingDateEdit, m_outgoing));
        m_loaded = false;
    }
    return true;
}
