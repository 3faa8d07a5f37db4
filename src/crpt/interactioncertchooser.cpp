/*
 * Shows one line per certificate, in the order given, and returns the number that Choice returns,
 * unchanged.
 */
#include "crpt/interactioncertchooser.h"

#include "core/userinteraction.h"

#include <QStringList>

int TInteractionCertChooser::ChooseCertificate(const QList<TCertInfo> &certificates)
{
    QStringList items;
    for (const TCertInfo &c : certificates)
        items << c.Name + QStringLiteral(". ИНН: ") + c.INN + QStringLiteral(" (") + c.Serial + u')';
    return UserInteraction().Choice(QStringLiteral("Выберите сертификат"), items);
}
