#pragma once

#include <QString>
#include <memory>
#include <vector>

// A user of the register with the rights the screens check. The password is
// kept only as a salted one-way hash (libsodium crypto_pwhash_str).
class TUser {
public:
    TUser() = default;   // every right on, admin too

    // Everything but Cod (a copy takes the key too).
    void Assign(const TUser &Source);
    // Every right and admin at once.
    void SetAllRights(bool Value);

    // Hashes at once; the clear text is not kept.
    void SetPassword(const QString &Password);
    // Checks a typed password against the stored form. A value from an older
    // database (clear text or unsalted SHA-1) is accepted and reported in
    // needsUpgrade, so that the caller stores a hash in its place.
    bool CheckPassword(const QString &Password, bool *needsUpgrade = nullptr) const;
    bool HasPasswordHash() const;

    // The rights as the text of the column Options (ini text) and back; a
    // missing key is a right given.
    QString OptionsText() const;
    void SetOptionsText(const QString &Text);

    int Cod = 0;
    QString name;
    QString pass;
    QString INN;
    QString CardNumber;
    QString NameForFR;
    QString ExchangeCod;
    bool admin = true;
    bool UseEGAIS = true;
    bool addProduct = true;
    bool EditProduct = true;
    bool XReport = true;
    bool ZReport = true;
    bool CheckArhiv = true;
    bool Reports = true;
    bool ManualDiscount = true;
    bool ShowRests = true;
    bool AcceptEGAISTTN = true;
    bool AcceptDifferencesEGAISTTN = true;
    bool DeAcceptEGAISTTN = true;
    bool RestsChangeEGAIS = true;
    bool ReturnCheck = true;
    bool CorrectionCheck = true;
    bool CashInCome = true;
    bool CashOutCome = true;
    bool DeleteRows = true;
    bool CancelCheck = true;
    bool LayOffCheck = true;
    bool LayOffEdit = true;
    bool addFromCheck = true;
    bool Rests = true;
};

using TUserList = std::vector<std::unique_ptr<TUser>>;
