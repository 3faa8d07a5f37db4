#include "egais/workplace/ui/spravcontragentpicker.h"

#include "egais/egaiscontragent.h"
#include "egais/workplace/ui/egaisspravform.h"

TSpravContragentPicker::TSpravContragentPicker(QWidget *Owner, TEGAIS &EGAIS)
    : m_form(new TEGAISSpravForm(&EGAIS, Owner))
{
    m_form->setWindowFlag(Qt::Window);
}

TSpravContragentPicker::~TSpravContragentPicker()
{
    // Closed, the book is on its way out already; otherwise it goes now.
    if (m_form)
        m_form->deleteLater();
}

bool TSpravContragentPicker::GetContragent(TEGAISContragent &Contragent)
{
    return m_form && m_form->GetContragent(Contragent);
}
