#include "catalog/user.h"

#include "core/settings/meminifile.h"
#include "core/utils.h"

#include <QRegularExpression>
#include <sodium.h>
#include <stdexcept>

namespace {

struct Right {
    const char *section;
    const char *key;
    bool TUser::*field;
};

// In the order of the stored text.
const Right rights[] = {
    {"EGAIS", "UseEGAIS", &TUser::UseEGAIS},
    {"EGAIS", "AcceptEGAISTTN", &TUser::AcceptEGAISTTN},
    {"EGAIS", "DeAcceptEGAISTTN", &TUser::DeAcceptEGAISTTN},
    {"EGAIS", "AcceptDifferencesEGAISTTN", &TUser::AcceptDifferencesEGAISTTN},
    {"EGAIS", "RestsChangeEGAIS", &TUser::RestsChangeEGAIS},
    {"KASSA", "AddProduct", &TUser::addProduct},
    {"KASSA", "EditProduct", &TUser::EditProduct},
    {"KASSA", "CheckArhiv", &TUser::CheckArhiv},
    {"KASSA", "XReport", &TUser::XReport},
    {"KASSA", "ZReport", &TUser::ZReport},
    {"KASSA", "LayOffCheck", &TUser::LayOffCheck},
    {"KASSA", "LayOffEdit", &TUser::LayOffEdit},
    {"KASSA", "Reports", &TUser::Reports},
    {"KASSA", "Rests", &TUser::Rests},
    {"KASSA", "AddFromCheck", &TUser::addFromCheck},
    {"KASSA", "ReturnCheck", &TUser::ReturnCheck},
    {"KASSA", "CorrectionCheck", &TUser::CorrectionCheck},
    {"KASSA", "CashInCome", &TUser::CashInCome},
    {"KASSA", "CashOutCome", &TUser::CashOutCome},
    {"KASSA", "DeleteRows", &TUser::DeleteRows},
    {"KASSA", "ManualDiscount", &TUser::ManualDiscount},
    {"KASSA", "ShowRests", &TUser::ShowRests},
    {"KASSA", "CancelCheck", &TUser::CancelCheck},
};

void initSodium()
{
    static const int rc = sodium_init();   // thread-safe, once
    if (rc < 0)
        throw std::runtime_error("Не удалось инициализировать библиотеку шифрования");
}

bool sameText(const QByteArray &a, const QByteArray &b)
{
    return a.size() == b.size() && sodium_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

} // namespace

void TUser::Assign(const TUser &Source)
{
    if (&Source == this)
        return;
    for (const Right &r : rights)
        this->*r.field = Source.*r.field;
    admin = Source.admin;
    name = Source.name;
    pass = Source.pass;
    NameForFR = Source.NameForFR;
    CardNumber = Source.CardNumber;
    ExchangeCod = Source.ExchangeCod;
    INN = Source.INN;
}

void TUser::SetAllRights(bool Value)
{
    for (const Right &r : rights)
        this->*r.field = Value;
    admin = Value;
}

void TUser::SetPassword(const QString &Password)
{
    initSodium();
    const QByteArray utf8 = Password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), quint64(utf8.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("Недостаточно памяти для вычисления хеша пароля");
    pass = QString::fromLatin1(out);
}

bool TUser::HasPasswordHash() const
{
    return pass.startsWith(QLatin1String("$argon2"));
}

bool TUser::CheckPassword(const QString &Password, bool *needsUpgrade) const
{
    if (needsUpgrade)
        *needsUpgrade = false;
    const QByteArray typed = Password.toUtf8();
    if (HasPasswordHash()) {
        initSodium();
        const QByteArray stored = pass.toLatin1();
        return crypto_pwhash_str_verify(stored.constData(), typed.constData(), quint64(typed.size())) == 0;
    }
    // A value shaped as an unsalted SHA-1 (40 hex digits) is only ever a
    // hash: typing the stored value itself must not log in.
    static const QRegularExpression sha1Shape(QStringLiteral("^[0-9A-Fa-f]{40}$"));
    const bool ok = sha1Shape.match(pass).hasMatch()
                        ? sameText(pass.toLower().toLatin1(), TextSHA1(Password).toLower().toLatin1())
                        : sameText(pass.toUtf8(), typed);
    if (ok && needsUpgrade)
        *needsUpgrade = true;
    return ok;
}

QString TUser::OptionsText() const
{
    QString text;
    QString section;
    for (const Right &r : rights) {
        if (section != QLatin1String(r.section)) {
            if (!section.isEmpty())
                text += u'\n';
            section = QLatin1String(r.section);
            text += u'[' + section + QStringLiteral("]\n");
            if (section == QLatin1String("KASSA"))
                text += QStringLiteral("INN=") + INN + u'\n';
        }
        text += QLatin1String(r.key) + u'=' + (this->*r.field ? u'1' : u'0') + u'\n';
    }
    return text;
}

void TUser::SetOptionsText(const QString &Text)
{
    TMemIniFile ini;
    ini.SetText(Text);
    for (const Right &r : rights) {
        const QString value = ini.ReadString(QLatin1String(r.section), QLatin1String(r.key), QString());
        bool ok = false;
        const int n = value.trimmed().toInt(&ok);
        this->*r.field = ok ? n != 0 : true;
    }
    INN = ini.ReadString(QStringLiteral("KASSA"), QStringLiteral("INN"), QString());
}
