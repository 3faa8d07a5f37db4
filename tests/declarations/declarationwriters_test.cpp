#include "declarationfixture.h"

#include "core/atomicfile.h"
#include "core/xml/cp1251codec.h"
#include "declarations/declarant12writer.h"
#include "declarations/declarantcontragentswriter.h"
#include "declarations/declaration12writer.h"
#include "kit/files.h"
#include "kit/xmlgolden.h"

#include <QFile>
#include <cerrno>
#include <stdexcept>

using namespace decltest;

namespace {

enum class Kind { Contragents, Declarant12, Declaration };

void run(Kind kind, TDBEGAISDataModule &db, const TDeclarationExportParams &p)
{
    switch (kind) {
    case Kind::Contragents:
        TDeclarantContragentsWriter(db, p).Execute();
        break;
    case Kind::Declarant12:
        TDeclarant12Writer(db, p).Execute();
        break;
    case Kind::Declaration:
        TDeclaration12Writer(db, p).Execute();
        break;
    }
}

QByteArray readBytes(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int failRename(AtomicFile::Step step, const QString &)
{
    return step == AtomicFile::Step::Rename ? EACCES : 0;
}

} // namespace

class DeclarationWriters : public DeclarationDBTest {
protected:
    // The golden file byte for byte, well-formed, and readable through iconv.
    void expectGolden(Kind kind, const TDeclarationExportParams &p, const char *golden)
    {
        run(kind, *egais, p);
        const QByteArray bytes = readBytes(p.FileName);
        ASSERT_FALSE(bytes.isEmpty());
        kit::ExpectGolden(QStringLiteral("tests/declarations/golden/") + QLatin1String(golden), bytes);
        EXPECT_EQ(kit::XmllintErrors(bytes), QString());
        EXPECT_TRUE(kit::IconvToUtf8(bytes, "cp1251").startsWith("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"));
    }
};

TEST_P(DeclarationWriters, TheQuarterGivesTheFilesOfTheGoldenCopies)
{
    expectGolden(Kind::Declaration, params("2021", 1), "declaration_2021_q2.xml");
    expectGolden(Kind::Contragents, params("2021", 1), "contragents_2021_q2.xml");
    expectGolden(Kind::Declarant12, params("2021", 1), "declarant12_2021_q2.xml");
}

TEST_P(DeclarationWriters, APeriodWithoutConfirmedWaybillsGivesTheBareFiles)
{
    TOptions &o = settings->options();
    o.SetKassaName(QStringLiteral("ИП Ромашкин"));
    o.SetKassaINN(QStringLiteral("540000000021"));
    o.SetKassaKPP(QString());
    expectGolden(Kind::Declaration, params("2020", 3), "declaration_empty.xml");
    expectGolden(Kind::Contragents, params("2020", 3), "contragents_empty.xml");
    expectGolden(Kind::Declarant12, params("2020", 3), "declarant12_empty.xml");
}

TEST_P(DeclarationWriters, TheShipperNarrowsOnlyTheTurnover)
{
    const TDeclarationExportParams p = params("2021", 1, 7);
    run(Kind::Declaration, *egais, p);
    const QString text = TCp1251Codec::Decode(readBytes(p.FileName));
    // The reference lists keep every producer and shipper.
    EXPECT_EQ(text.count("<ПроизводителиИмпортеры "), 4);
    EXPECT_EQ(text.count("<Поставщики "), 3);
    EXPECT_EQ(text.count("ИдПоставщика=\"7\""), 2);
    EXPECT_EQ(text.count("<Поставщик "), 2);
    EXPECT_EQ(text.count("<Оборот "), 1);
    EXPECT_TRUE(text.contains("П100000000008=\"0.5000\"")) << text.toStdString();
    EXPECT_TRUE(text.contains("П100000000008=\"1.5000\""));

    run(Kind::Declarant12, *egais, params("2021", 1, 9));
    const QString import = TCp1251Codec::Decode(readBytes(p.FileName));
    EXPECT_EQ(import.count("<Продукция "), 1);
    EXPECT_TRUE(import.contains("П200000000014=\"Н-2\" П200000000015=\"\" П200000000016=\"1.2500\""));
}

TEST_P(DeclarationWriters, AWaybillOfTheQuartersFirstInstantBelongsToThatQuarterOnly)
{
    const TDeclarationExportParams q3 = params("2021", 2);
    run(Kind::Declaration, *egais, q3);
    const QString text = TCp1251Codec::Decode(readBytes(q3.FileName));
    EXPECT_TRUE(text.contains("П200000000013=\"01.07.2021\" П200000000014=\"Н-5\"")) << text.toStdString();
    EXPECT_FALSE(text.contains("Н-3"));
    EXPECT_TRUE(text.contains("ПризПериодОтч=\"9\""));
    const TDeclarationExportParams q1 = params("2021", 0);
    run(Kind::Declaration, *egais, q1);
    const QString first = TCp1251Codec::Decode(readBytes(q1.FileName));
    EXPECT_TRUE(first.contains("Н-0"));
    EXPECT_FALSE(first.contains("Н-1"));
    EXPECT_TRUE(first.contains("ПризПериодОтч=\"3\""));
}

TEST_P(DeclarationWriters, TheRegionComesFromTheShopsOwnOrganisationElseTheSetting)
{
    TDeclarationExportParams p = params("2021", 1);
    // No organisation of the shop: the setting; neither: nothing written.
    settings->options().SetFSRARID(QStringLiteral("039999999999"));
    settings->options().SetDeclarantRegionCode(QStringLiteral("77"));
    run(Kind::Declaration, *egais, p);
    EXPECT_TRUE(TCp1251Codec::Decode(readBytes(p.FileName)).contains("<КодРегион>77</КодРегион>"));
    QFile::remove(p.FileName);
    settings->options().SetDeclarantRegionCode(QString());
    try {
        run(Kind::Declaration, *egais, p);
        ADD_FAILURE() << "no error";
    } catch (const std::exception &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Не задан код региона организации для декларации"));
    }
    EXPECT_FALSE(QFile::exists(p.FileName));
}

TEST_P(DeclarationWriters, AFailedRunLeavesTheExistingFileAsItWas)
{
    const TDeclarationExportParams p = params("2021", 1);
    kit::writeFile(p.FileName, QByteArray("старый файл"));
    for (Kind kind : {Kind::Contragents, Kind::Declarant12, Kind::Declaration}) {
        AtomicFile::setFaultHook(&failRename);
        EXPECT_ANY_THROW(run(kind, *egais, p));
        AtomicFile::setFaultHook(nullptr);
        EXPECT_EQ(readBytes(p.FileName), QByteArray("старый файл"));
    }
    // A folder that does not exist, an empty name.
    TDeclarationExportParams missing = p;
    missing.FileName = QDir(folder()).filePath("нет/declaration.xml");
    EXPECT_ANY_THROW(run(Kind::Declaration, *egais, missing));
    missing.FileName.clear();
    EXPECT_ANY_THROW(run(Kind::Contragents, *egais, missing));
    // The database gone.
    edb().exec(QStringLiteral("drop table TTNRows"));
    for (Kind kind : {Kind::Contragents, Kind::Declarant12, Kind::Declaration})
        EXPECT_ANY_THROW(run(kind, *egais, p));
    EXPECT_EQ(readBytes(p.FileName), QByteArray("старый файл"));
}

MIRVALT_DB_TEST_SUITE(DeclarationWriters);

TEST_P(DeclarationWriters, ACharacterOutsideTheCodePageIsWrittenAsAReference)
{
    db::Query q(edb(), QStringLiteral("update EGAISContragents set ShortName = :S where Cod = 7"));
    q.bind("S", QStringLiteral("ООО Опт ✓"));
    q.exec();
    const TDeclarationExportParams p = params("2021", 1);
    run(Kind::Contragents, *egais, p);
    const QByteArray bytes = readBytes(p.FileName);
    EXPECT_TRUE(bytes.contains("&#10003;\"")) << bytes.constData();
    EXPECT_TRUE(bytes.contains(QByteArray("\xCF\xF0\xEE\xE8\xE7\xE2\xEE\xE4\xE8\xF2\xE5\xEB\xFC")));   // "Производитель"
    EXPECT_EQ(kit::XmllintErrors(bytes), QString());
}

TEST_P(DeclarationWriters, AnOrganisationOfAKindTheFileHasNoBlockForGetsOnlyItsCodeAndName)
{
    db::Query q(edb(), QStringLiteral("update EGAISContragents set ContragentType = 7 where Cod = 9"));
    q.exec();
    TEGAISContragent stored;
    ASSERT_TRUE(egais->LoadContragent(9, stored));
    EXPECT_EQ(int(stored.ContragentType), 7);
    const TDeclarationExportParams p = params("2021", 1);
    run(Kind::Contragents, *egais, p);
    const QString text = QString::fromUtf8(kit::IconvToUtf8(readBytes(p.FileName), "cp1251"));
    EXPECT_TRUE(text.contains(QStringLiteral("<Контрагенты ИдКонтр=\"9\" П000000000007=\"ООО Склад 9\"/>"))) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("<Резидент>")), 4);
    EXPECT_TRUE(text.contains(QStringLiteral("<ЮЛ П000000000009=\"5400000007\" П000000000010=\"540001007\"/>")));
    EXPECT_FALSE(text.contains(QStringLiteral("5400000009")));
}
