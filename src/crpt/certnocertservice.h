#pragma once

#include "crpt/certservice.h"

// Work without a certificate: the INN of MARK/LastCertificateINN at
// creation, nothing signed.
class TCertNoCertService : public TCertService {
public:
    TCertNoCertService();
    QString SelectedSertificateInfo() override;
};
