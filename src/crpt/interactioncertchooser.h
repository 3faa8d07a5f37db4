#pragma once

#include "crpt/certstoreservice.h"

// The user picks a certificate from a list through the user-interaction
// port: "<name>. ИНН: <INN> (<serial>)" per certificate.
class TInteractionCertChooser : public ICertChooser {
public:
    int ChooseCertificate(const QList<TCertInfo> &certificates) override;
};
