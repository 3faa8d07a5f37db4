/*
 * Opens a sealed SQLite catalogue in memory and finds goods in it by barcode. ConnnectDB resolves
 * the key, unseals the file into a byte image and builds the connection on that image. Queries go
 * through CreateQuery, which raises until ConnnectDB has succeeded.
 */
#include "catalog/dbgoodsdatamodule.h"

#include "core/db/connectiondef.h"
#include "core/settings/encryptedfile.h"
#include "core/settings/options.h"

#include <QDir>
#include <QFile>
#include <stdexcept>
#include <sys/stat.h>

namespace {

const char *const EnvName = "MIRVALT_GOODS_KEY";

[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

} // namespace

TDBGoodsDataModule::TDBGoodsDataModule(const QString &folder) : m_folder(folder) {}
TDBGoodsDataModule::~TDBGoodsDataModule() = default;

QString TDBGoodsDataModule::FileName() const
{
    return QDir(m_folder.isEmpty() ? Options->RealPath() : m_folder).filePath(QStringLiteral("Goods.db"));
}

QString TDBGoodsDataModule::KeyFilePath()
{
    return QDir::homePath() + QStringLiteral("/.config/mirvalt/goods.key");
}

QByteArray TDBGoodsDataModule::ResolveKey()
{
    const QByteArray env = qgetenv(EnvName);
    // A variable holding only blanks counts as unset; a filled one wins, and the key file is then
    // not looked at.
    if (!env.trimmed().isEmpty())
        return EncryptedFile::keyFromText(env.trimmed());
    const QString path = KeyFilePath();
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        fail(QStringLiteral("Не найден ключ справочника товаров Goods.db: %1. Положите файл ключа, полученный вместе "
                            "со справочником, или задайте ключ в переменной окружения %2.")
                 .arg(path, QLatin1String(EnvName)));
    // The octal mask covers the group and other bits: mode 0640 leaves 040 and is refused, 0600
    // leaves 0 and passes.
    if ((st.st_mode & 077) != 0)
        fail(QStringLiteral("Файл ключа справочника товаров доступен другим пользователям: %1. Оставьте доступ к нему "
                            "только владельцу (chmod 600 %1).")
                 .arg(path));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Не удалось прочитать файл ключа справочника товаров: %1 (%2).").arg(path, f.errorString()));
    // Trimming drops the line end that a text editor leaves after the key.
    const QByteArray text = f.readAll().trimmed();
    if (text.isEmpty())
        fail(QStringLiteral("Файл ключа справочника товаров пуст: %1.").arg(path));
    return EncryptedFile::keyFromText(text);
}

void TDBGoodsDataModule::ConnnectDB()
{
    // Dropped first, so that after a failed reopening CreateQuery raises instead of serving the
    // earlier catalogue.
    GoodsFDConnection.reset();
    const QString file = FileName();
    QByteArray image;
    try {
        // ResolveKey runs inside the try as well, so its own messages come out wrapped in the
        // general text below, with the catalogue's file name.
        image = EncryptedFile::read(file, ResolveKey());
    } catch (const EncryptedFile::WrongKey &) {
        fail(QStringLiteral("Ключ не подходит к справочнику товаров %1.").arg(file));
    } catch (const std::exception &e) {
        fail(QStringLiteral("Справочник товаров %1 не открыт: %2").arg(file, QString::fromUtf8(e.what())));
    }
    if (image.isEmpty())
        fail(QStringLiteral("Справочник товаров %1 пуст.").arg(file));
    GoodsFDConnection = std::make_unique<db::Connection>(db::ConnectionDef::sqliteImage(file, image));
}

bool TDBGoodsDataModule::FindBarcode(const QString &aBarcode, TCloudProductInfo &aInfo)
{
    db::Query q = CreateQuery(QStringLiteral("select Goods.*, Barcodes.Barcode from Goods "
                                             "inner join Barcodes on Barcodes.ProductCod = Goods.Cod "
                                             "where Barcodes.Barcode = :Barcode"));
    q.bind("Barcode", aBarcode);
    // Only the first match is read, and aInfo is not written before it is known to exist.
    if (!q.next())
        return false;
    aInfo.name = q["Name"].toString();
    aInfo.barcode = aBarcode;
    return true;
}

db::Query TDBGoodsDataModule::CreateQuery(const QString &sql)
{
    if (!GoodsFDConnection)
        fail(QStringLiteral("Справочник товаров не открыт."));
    return db::Query(*GoodsFDConnection, sql);
}
