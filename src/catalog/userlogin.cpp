#include "catalog/userlogin.h"

#include "catalog/dbusersdatamodule.h"
#include "catalog/user.h"
#include "core/settings/options.h"

#include <sodium.h>

namespace {

// Only the value stored in the settings, never the deployment's fallback.
QString storedSuperPass()
{
    return Options ? Options->ReadString(QStringLiteral("PARTNER"), QStringLiteral("SuperPass"), QString()) : QString();
}

bool sameSecret(const QString &a, const QString &b)
{
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    return x.size() == y.size() && sodium_memcmp(x.constData(), y.constData(), size_t(x.size())) == 0;
}

} // namespace

bool TUserLogin::HasNoPassword(const TUser &User)
{
    return User.pass.isEmpty() || User.CheckPassword(QString());
}

bool TUserLogin::CheckLogin(TDBUsersDataModule &Users, TUser &User, const QString &Typed)
{
    bool needsUpgrade = false;
    if (User.CheckPassword(Typed, &needsUpgrade)) {
        if (needsUpgrade) {
            // The rights first, so that saving the row keeps them.
            Users.LoadUserOptions(User);
            User.SetPassword(Typed);
            Users.SaveUser(User);
        }
        return true;
    }
    const QString super = storedSuperPass();
    return !super.isEmpty() && !Typed.isEmpty() && sameSecret(Typed, super);
}

QString TUserLogin::CheckNewPassword(const QString &Password)
{
    if (Options && Options->SecurePass && Password.size() < MinSecurePasswordLength)
        return QStringLiteral("Длина пароля должна быть не менее 6 символов");
    return QString();
}
