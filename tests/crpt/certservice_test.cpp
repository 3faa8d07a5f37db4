/*
 * Checks two certificate services behind TCertService: one that only reports a stored INN and
 * signs nothing, and one that works from certificates and keys in a directory. The store tests
 * write a certificate and its key into a temporary directory, open the service on it, select by
 * serial, and then compare the identity or verify a signature against that certificate. Selection
 * has to come first, because CertInfo and SignData work from the selected certificate. Settings
 * and the certificate chooser are global state, so they are scoped or taken back by the test that
 * sets them.
 */
#include "core/settings/options.h"
#include "crpt/certnocertservice.h"
#include "crpt/certstoreservice.h"
#include "kit/httpstandincerts.h"
#include "kit/settingsscope.h"
#include "kit/tempdir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Answers with a preset index and counts the questions, so a test can see whether the service
// asked at all. The list is ignored, so the index has to fit the number of certificates in the
// store.
struct ChooseIndex : ICertChooser {
    int index = 0;
    int asked = 0;
    int ChooseCertificate(const QList<TCertInfo> &) override
    {
        ++asked;
        return index;
    }
};

// The INN appears twice: ten digits in innLE, and the same number padded with two zeros to twelve
// in inn. The given name holds two words because the service has to split it into first and middle
// name.
kit::CertificateSubject shop()
{
    kit::CertificateSubject s;
    s.commonName = QStringLiteral("ООО \"Ромашка\"");
    s.innLE = QStringLiteral("7701234567");
    s.inn = QStringLiteral("007701234567");
    s.ogrn = QStringLiteral("1027700000001");
    s.surname = QStringLiteral("Иванов");
    s.givenName = QStringLiteral("Пётр Сергеевич");
    s.email = QStringLiteral("shop@example.ru");
    s.serial = 0x1A2B;
    return s;
}

class CertStoreTest : public testing::Test {
protected:
    kit::SettingsScope settings;
    kit::TempDir store;
};

} // namespace

TEST(CertNoCertService, NamesTheStoredINNAndSignsNothing)
{
    kit::SettingsScope settings;
    Options->SetLastCertificateINN(QStringLiteral("7700000001"));
    // With key type -1 CreateCertService returns the service without certificates, so the option
    // has to be set before the call.
    Options->SetCryptoKeyType(-1);
    std::unique_ptr<TCertService> service = CreateCertService();
    ASSERT_TRUE(dynamic_cast<TCertNoCertService *>(service.get()));
    EXPECT_EQ(service->SelectedSertificateInfo(), QStringLiteral("Без сертификата. ИНН: 7700000001"));
    EXPECT_EQ(service->CertInfo().INN, QStringLiteral("7700000001"));
    // The label follows the option at once and shows 7800000002, while CertInfo keeps 7700000001
    // from before the change.
    Options->SetLastCertificateINN(QStringLiteral("7800000002"));
    EXPECT_EQ(service->SelectedSertificateInfo(), QStringLiteral("Без сертификата. ИНН: 7800000002"));
    EXPECT_EQ(service->CertInfo().INN, QStringLiteral("7700000001"));
    // Having nothing to sign with is answered by an empty string and not by an exception, so
    // callers have to check the result.
    EXPECT_EQ(service->SignData(QStringLiteral("YQ=="), true, true, true), QString());
    EXPECT_FALSE(service->SelectSertificate(QString()));
}

TEST_F(CertStoreTest, FillsTheIdentityFromTheCertificate)
{
    const auto cert = kit::MakeSigningCertificate(store.path(), QStringLiteral("shop"), shop());
    TCertStoreService service(store.path());
    // The serial is asked for in lower case and reported in upper case, so the search must ignore
    // case.
    ASSERT_TRUE(service.SelectSertificate(QStringLiteral("1a2b"))) << service.LastError().toStdString();
    const TCertInfo info = service.CertInfo();
    EXPECT_EQ(info.Serial, QStringLiteral("1A2B"));
    EXPECT_EQ(info.INN, QStringLiteral("7701234567"));
    EXPECT_EQ(info.OGRN, QStringLiteral("1027700000001"));
    EXPECT_EQ(info.LastName, QStringLiteral("Иванов"));
    EXPECT_EQ(info.FirstName, QStringLiteral("Пётр"));
    EXPECT_EQ(info.MiddleName, QStringLiteral("Сергеевич"));
    EXPECT_EQ(info.Name, QStringLiteral("ООО \"Ромашка\""));
    EXPECT_EQ(info.email, QStringLiteral("shop@example.ru"));
    EXPECT_EQ(info.FingerPrint.size(), 40);
    EXPECT_EQ(info.FingerPrint, info.FingerPrint.toUpper());
    // PEM breaks its Base64 into lines of 64 characters; a beginning of 40 fits on the first line
    // and can be searched for as it is.
    EXPECT_TRUE(cert.certPem.contains(info.CertContainer.left(40).toLatin1()));
    EXPECT_EQ(service.SelectedSertificateInfo(), QStringLiteral("ООО \"Ромашка\". ИНН: 7701234567"));
}

TEST_F(CertStoreTest, APersonsINNComesWithoutItsPadding)
{
    auto s = shop();
    // Without innLE the twelve-digit field is what remains: 007701234567 must lose its two leading
    // zeros and come out as 7701234567.
    s.innLE.clear();
    kit::MakeSigningCertificate(store.path(), QStringLiteral("ip"), s);
    TCertStoreService service(store.path());
    ASSERT_TRUE(service.SelectSertificate(QStringLiteral("1A2B")));
    EXPECT_EQ(service.CertInfo().INN, QStringLiteral("7701234567"));
}

TEST_F(CertStoreTest, SignsEnclosedAndDetachedAsAsked)
{
    const auto cert = kit::MakeSigningCertificate(store.path(), QStringLiteral("shop"), shop());
    TCertStoreService service(store.path());
    ASSERT_TRUE(service.SelectSertificate(cert.serialHex));
    const QByteArray text = QStringLiteral("{\"ki\":\"Ромашка\"}").toUtf8();
    // The first flag says that the string is Base64 and is decoded before signing; false in the
    // second keeps the content inside the signature, from where the check takes it out again.
    const QString enclosedSig = service.SignData(QString::fromLatin1(text.toBase64()), true, false, true);
    QByteArray enclosed;
    QString why;
    ASSERT_TRUE(kit::VerifyCmsSignature(enclosedSig.toLatin1(), cert.certPem, nullptr, &enclosed, &why))
        << why.toStdString();
    EXPECT_EQ(enclosed, text);
    const QString detached = service.SignData(QString::fromUtf8(text), false, true, true);
    // A detached signature carries no content, so the verifier is given the UTF-8 bytes that were
    // signed. The same signature must then fail for a different text.
    EXPECT_TRUE(kit::VerifyCmsSignature(detached.toLatin1(), cert.certPem, &text, nullptr, &why)) << why.toStdString();
    const QByteArray other = "другой текст";
    EXPECT_FALSE(kit::VerifyCmsSignature(detached.toLatin1(), cert.certPem, &other, nullptr));
}

TEST_F(CertStoreTest, RefusesAKeyOthersCanRead)
{
    const auto cert = kit::MakeSigningCertificate(store.path(), QStringLiteral("shop"), shop());
    // The permissions are widened before the selection, because that is where the key is refused.
    // After the refusal the identity stays empty and signing gives an empty string.
    QFile::setPermissions(cert.keyFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    TCertStoreService service(store.path());
    EXPECT_FALSE(service.SelectSertificate(cert.serialHex));
    EXPECT_TRUE(service.LastError().contains(QStringLiteral("доступен другим"))) << service.LastError().toStdString();
    EXPECT_TRUE(service.CertInfo().INN.isEmpty());
    EXPECT_EQ(service.SignData(QStringLiteral("YQ=="), true, true, true), QString());
}

TEST_F(CertStoreTest, AnEmptySerialAsksTheChooser)
{
    auto a = shop();
    kit::MakeSigningCertificate(store.path(), QStringLiteral("a"), a);
    auto b = shop();
    // A serial and an INN of its own let the test tell which certificate was chosen; index 1 has
    // to lead to this one.
    b.serial = 0x99;
    b.innLE = QStringLiteral("7809876543");
    kit::MakeSigningCertificate(store.path(), QStringLiteral("b"), b);
    ChooseIndex chooser;
    chooser.index = 1;
    SetCertChooser(&chooser);
    TCertStoreService service(store.path());
    EXPECT_TRUE(service.SelectSertificate(QString()));
    // The chooser lives on this stack frame and the pointer to it is global, so it is withdrawn as
    // soon as the selection is done.
    SetCertChooser(nullptr);
    EXPECT_EQ(chooser.asked, 1);
    EXPECT_EQ(service.CertInfo().INN, QStringLiteral("7809876543"));
    EXPECT_FALSE(service.SelectSertificate(QStringLiteral("FFFF")));   // unknown: the choice stays
    EXPECT_EQ(service.CertInfo().Serial, QStringLiteral("99"));
}

TEST_F(CertStoreTest, SignFileAndFromManyThreads)
{
    const auto cert = kit::MakeSigningCertificate(store.path(), QStringLiteral("shop"), shop());
    TCertStoreService service(store.path());
    ASSERT_TRUE(service.SelectSertificate(cert.serialHex));
    const QString empty = store.filePath(QStringLiteral("empty.bin"));
    // The unnamed QFile creates the file and closes it when the statement ends. A file of zero
    // bytes must still get a valid signature, whereas a missing one throws.
    QFile(empty).open(QIODevice::WriteOnly);
    const QByteArray nothing;
    EXPECT_TRUE(kit::VerifyCmsSignature(service.SignFile(empty, true, true).toLatin1(), cert.certPem, &nothing, nullptr));
    EXPECT_THROW(service.SignFile(store.filePath(QStringLiteral("missing.bin")), true, true), std::exception);

    std::vector<std::thread> threads;
    std::atomic<int> good{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            // Every thread signs its own number, so a signature mixed up between threads would not
            // verify. The results are counted in an atomic and checked after the joins; t is
            // captured by value because the loop goes on changing it.
            const QByteArray data = QByteArray::number(t);
            const QString sig = service.SignData(QString::fromLatin1(data), false, true, true);
            if (kit::VerifyCmsSignature(sig.toLatin1(), cert.certPem, &data, nullptr) && !service.CertInfo().INN.isEmpty())
                ++good;
        });
    for (auto &th : threads)
        th.join();
    EXPECT_EQ(good.load(), 4);
}
