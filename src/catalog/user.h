#pragma once

#include <QString>
#include <memory>
#include <vector>

// A user of the register with the rights the screens check. The password is
// kept only as a salted one-way hash (libsodium crypto_pwhash_str).
class TUser {
public:
    TUser() = default;   // no right, not an administrator: rights come only from a login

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
    bool admin = false;
    bool UseEGAIS = false;
    bool addProduct = false;
    bool EditProduct = false;
    bool XReport = false;
    bool ZReport = false;
    bool CheckArhiv = false;
    bool Reports = false;
    bool ManualDiscount = false;
    bool ShowRests = false;
    bool AcceptEGAISTTN = false;
    bool AcceptDifferencesEGAISTTN = false;
    bool DeAcceptEGAISTTN = false;
    bool RestsChangeEGAIS = false;
    bool ReturnCheck = false;
    bool CorrectionCheck = false;
    bool CashInCome = false;
    bool CashOutCome = false;
    bool DeleteRows = false;
    bool CancelCheck = false;
    bool LayOffCheck = false;
    bool LayOffEdit = false;
    bool addFromCheck = false;
    bool Rests = false;
};

using TUserList = std::vector<std::unique_ptr<TUser>>;
