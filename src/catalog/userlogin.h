#pragma once

#include <QString>

class TDBUsersDataModule;
class TUser;

// The password side of a cashier's login. The typed text and the stored
// values never reach the log.
class TUserLogin {
public:
    // True when the user logs in without typing anything.
    static bool HasNoPassword(const TUser &User);
    // Accepts the user's own password, or the super password PARTNER/SuperPass
    // when one is stored in the settings (the deployment's engineer password
    // and an empty one never count). A value of an older database is replaced
    // by a salted hash in the same login.
    static bool CheckLogin(TDBUsersDataModule &Users, TUser &User, const QString &Typed);
    // The shortest password allowed while SecurePass is on.
    static constexpr int MinSecurePasswordLength = 6;
    // Empty when the new password may be stored, else the message to show.
    static QString CheckNewPassword(const QString &Password);
};
