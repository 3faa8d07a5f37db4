/*
 * Moves EGAIS documents between the UTM, reached over HTTP, and the EGAIS database. A receiving
 * cycle runs RequestDocs, SaveDocs, then DeleteDocsFromUTM on the same list; the order matters,
 * because each step drops what failed and only the rest may be deleted from the UTM. SaveDoc also
 * starts the follow-ups a newly stored document calls for. Requests take their address from UTM(),
 * which re-reads the settings on each call when the facade follows them.
 */
#include "egais/egais.h"

#include "core/datetimeutils.h"
#include "core/log.h"
#include "core/net/internetdatamodule.h"
#include "core/net/neterror.h"
#include "core/settings/options.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egaisalccode.h"
#include "egais/egaisdocs.h"
#include "egais/egaisfeedback.h"
#include "egais/egaisxmldatamodule.h"
#include "egais/utm.h"

#include <QScopeGuard>
#include <QSet>

#include <mutex>

TEGAIS *KASSAEGAIS = nullptr;
TEGAIS *LocalEGAIS = nullptr;

namespace {

// TNetError carries its text as a QString; other exceptions give bytes, which are read as UTF-8.
QString ErrorText(const std::exception &e)
{
    if (const auto *net = dynamic_cast<const TNetError *>(&e))
        return net->message();
    return QString::fromUtf8(e.what());
}

// Leading and trailing blanks and control characters.
QString TrimControls(const QString &text)
{
    // Text made up only of blanks gives an empty string: the first loop runs b up to e and the
    // second then has nothing to do. RequestDocs relies on this to spot a document without
    // content.
    qsizetype b = 0, e = text.size();
    while (b < e && text[b].unicode() <= 0x20)
        ++b;
    while (e > b && text[e - 1].unicode() <= 0x20)
        --e;
    return text.mid(b, e - b);
}

// A DELETE the UTM answered with an error: the document stays there and is
// tried again in the next cycle. Logged once per document, not every cycle.
// The facade lives one cycle, so the memory is the process's, by address.
void LogFailedDelete(const QString &url, const QString &adres, int status)
{
    static std::mutex lock;
    static QSet<QString> logged;
    {
        // The lock covers only the set and is released before the log is written. The key is the
        // full address, so the same document path on another UTM is logged separately.
        std::lock_guard<std::mutex> g(lock);
        if (logged.contains(url))
            return;
        logged.insert(url);
    }
    Log().Error(QStringLiteral("УТМ не удалил документ %1 (ответ %2), удаление будет повторено").arg(adres).arg(status),
                QStringLiteral("DeleteDocsFromUTM"));
}

} // namespace

TEGAIS::TEGAIS(QObject *parent)
    : QObject(parent), fUTM(std::make_unique<TUTM>()), m_xml(std::make_unique<TEGAISXMLDataModule>())
{
}

// Defined here and not in the header, where the types held by unique_ptr are only declared and
// could not be destroyed.
TEGAIS::~TEGAIS() = default;

namespace {

// The facade's own EGAIS database as the marks' look-up: opened on the first
// mark that needs it. A database that does not open finds no code; that is
// logged, and the caller says the mark is unknown as for any other.
class TOwnAlcCodeLookup : public IAlcCodeByMark {
public:
    explicit TOwnAlcCodeLookup(TEGAIS &aEGAIS) : m_egais(aEGAIS) {}
    QString GetAlcCodeByMark(const QString &Mark) override
    {
        try {
            return m_egais.DBDataModule().GetAlcCodeByMark(Mark);
        } catch (const std::exception &e) {
            Log().Error(ErrorText(e), QStringLiteral("GetAPCodFromAM"));
            return QString();
        }
    }

private:
    TEGAIS &m_egais;
};

} // namespace

QString TEGAIS::GetAPCodFromAM(const QString &AM)
{
    if (m_alcCodeLookup)
        return AlcCodeFromMark(AM, m_alcCodeLookup);
    TOwnAlcCodeLookup own(*this);
    return AlcCodeFromMark(AM, &own);
}

// The same TUTM object is updated in place, so references taken earlier see the new address too.
TUTM &TEGAIS::UTM()
{
    if (m_followsSettings && Options) {
        bool ok = false;
        // Blank or non-numeric text leaves ok false and gives port 8080; " 8082 " is trimmed and
        // gives 8082.
        const int port = Options->UtmPort().trimmed().toInt(&ok);
        fUTM->host = Options->UtmHost();
        fUTM->port = ok ? port : 8080;
        fUTM->fFSRARID = Options->FSRARID();
    }
    return *fUTM;
}

// Being const, it reads the setting directly and does not refresh the UTM object, whose own id may
// lag until the next UTM() call.
QString TEGAIS::FSRARID() const
{
    if (m_followsSettings && Options)
        return Options->FSRARID();
    return fUTM->fFSRARID;
}

TDBEGAISDataModule &TEGAIS::DBDataModule()
{
    // The module is kept only once ConnectDB has returned. If that raises, m_db stays null and the
    // next call tries again.
    if (!m_db) {
        auto db = std::make_unique<TDBEGAISDataModule>();
        db->ConnectDB(false);
        m_db = std::move(db);
    }
    return *m_db;
}

// The XML module gets the same clock, so its times agree with Now(). An empty clock brings both
// back to the system time source.
void TEGAIS::SetClock(Clock clock)
{
    m_clock = std::move(clock);
    if (m_clock)
        m_xml->SetClock(m_clock);
    else
        m_xml->SetClock([] { return DateTimeUtils::Now(); });
}

QDateTime TEGAIS::Now() const
{
    return m_clock ? m_clock() : DateTimeUtils::Now();
}

void TEGAIS::SaveUTM()
{
    const TUTM &utm = UTM();
    TUTMListEntry entry;
    entry.Name = utm.Name;
    entry.host = utm.host;
    entry.port = utm.port;
    entry.Demo = utm.Demo;
    DBDataModule().SaveUTM(entry);
}

// True alone does not mean that EGAIS took the data: a reply under 300 can still hold an error, so
// callers must look at LastErrorMessage as well.
bool TEGAIS::SendXMLData(const QString &aLink, const QString &aXML, QString &aResultStr, IEGAISFeedback *aOwner)
{
    LastErrorMessage.clear();
    if (aOwner)
        aOwner->ShowWaitDialog(QStringLiteral("Отправка данных в ЕГАИС"));
    // The guard closes the wait dialog on exceptions too, since a transport failure leaves this
    // method by one.
    auto close = qScopeGuard([aOwner] {
        if (aOwner)
            aOwner->CloseWaitDialog();
    });
    const bool ok = UTM().SendData(aLink, aXML, aResultStr);
    if (ok) {
        m_xml->ParseResporseError(aResultStr, LastErrorMessage);
    } else {
        // A refusal page that is no XML (a proxy's, a server error's) is still a refusal.
        try {
            m_xml->ParseResporseError(aResultStr, LastErrorMessage);
        } catch (const std::exception &) {
            LastErrorMessage = aResultStr;
        }
    }
    return ok;
}

bool TEGAIS::RequestDocs(TEGAISDOCList &aDocList)
{
    TUTM &utm = UTM();
    TInternetDataModule downloads;
    downloads.SetTotalTimeoutMs(utm.RequestTimeoutMs());
    // Cleared before the request, so a refused list leaves no documents of an earlier call behind.
    aDocList.clear();
    // In Demo mode the UTM is not asked for a list, and the result is an empty one.
    if (!utm.Demo) {
        // The answer is kept before its status is checked, so DocListXML() also shows the text of
        // a refusal.
        fDocListXML = utm.Http().Get(utm.DocListAdres());
        // An answer of 300 or more is no list: treating it as empty would hide a broken UTM.
        if (utm.Http().LastStatus() >= 300)
            throw TNetError(QStringLiteral("Ошибка получения списка документов УТМ: HTTP ") +
                            QString::number(utm.Http().LastStatus()) + QStringLiteral(" ") + utm.DocListAdres());
        if (!fDocListXML.isEmpty())
            m_xml->ParseDocList(fDocListXML, aDocList);
    }
    const QString tag = QStringLiteral("RequestDocs");
    for (auto it = aDocList.begin(); it != aDocList.end();) {
        TEGAISDOC &doc = **it;
        bool keep = true;
        try {
            // XML that is already in the document is not fetched again.
            if (doc.XML.isEmpty())
                doc.XML = TrimControls(downloads.Get(utm.Adres() + QLatin1Char('/') + doc.Adres));
            if (doc.XML.isEmpty()) {
                Log().Error(QStringLiteral("Не получен XML документа ЕГАИС:") + doc.Adres, tag);
                keep = false;
            } else {
                // A leading '?' and the two exact spellings of the XML declaration below are cut
                // out; a declaration written in another way stays in the text.
                if (doc.XML.startsWith(QLatin1Char('?')))
                    doc.XML.remove(0, 1);
                doc.XML.remove(QStringLiteral("<?xml version = '1.0' encoding = 'UTF-8'?>"));
                doc.XML.remove(QStringLiteral("<?xml version = '1.0' encoding = 'UTF-8' standalone = 'no'?>"));
                // Other types stay unparsed here; SaveDoc parses stock documents of types 37 and
                // 38 itself.
                if (doc.DocType == 0 || doc.DocType == 8 || doc.DocType == 6 || doc.DocType == 15)
                    doc.Parse();
            }
        } catch (const std::exception &e) {
            Log().Error(QStringLiteral("Ошибка разбора XML:") + ErrorText(e) + QStringLiteral(" / ") + doc.XML, tag);
            keep = false;
        }
        // erase already gives the next element, so the iterator is stepped only for a kept
        // document.
        it = keep ? it + 1 : aDocList.erase(it);
    }
    return true;
}

// Only an exception takes a document out. One that SaveDoc reports as already known stays in the
// list, so it can be deleted from the UTM as well.
void TEGAIS::SaveDocs(TEGAISDOCList &aDocList, bool UpdateAllData)
{
    for (auto it = aDocList.begin(); it != aDocList.end();) {
        try {
            SaveDoc(**it, UpdateAllData);
            ++it;
        } catch (const std::exception &e) {
            Log().Error(QStringLiteral("Документ не сохранён: ") + (*it)->Adres + QStringLiteral(" / ") + ErrorText(e),
                        QStringLiteral("SaveDocs"));
            it = aDocList.erase(it);
        }
    }
}

bool TEGAIS::SaveDoc(TEGAISDOC &aDoc, bool UpdateAllData)
{
    // A document without an FSRARID of its own is stored for this facade's.
    const QString owner = aDoc.FSRARID.isEmpty() ? FSRARID() : aDoc.FSRARID;
    // Leaving here for a known document keeps the follow-ups below from running again each time
    // the UTM offers it.
    if (!DBDataModule().SaveDoc(owner, aDoc, UpdateAllData))
        return false;
    // Its owner's screens show it, not this organisation's: say where it went.
    if (!FSRARID().isEmpty() && owner != FSRARID())
        Log().Info(QStringLiteral("Документ «") + aDoc.Name() + QStringLiteral("» ") + aDoc.Adres +
                       QStringLiteral(" сохранён для ФСРАР ИД получателя ") + owner + QStringLiteral(": он адресован не ") +
                       FSRARID(),
                   QStringLiteral("SaveDoc"));
    if (aDoc.DocType == 37 || aDoc.DocType == 38) {
        if (auto *rests = dynamic_cast<TEGAISRests *>(&aDoc)) {
            if (!rests->fParsed)
                rests->Parse();
            CheckAndRequestProductsInDoc(*rests);
        }
    }
    if (aDoc.DocType == 5 || aDoc.DocType == 37) {
        const QDateTime last = Options->ReadDateTime(FSRARID(), QStringLiteral("LastTransferToShop"), QDateTime());
        // Due when there is no valid stamp or at least 3 full hours have passed. The division
        // drops the remainder: 10799 seconds give 2 and wait, 10800 give 3 and start the transfer.
        if (Options->AutoTransferToShop() && (!last.isValid() || last.secsTo(Now()) / 3600 >= 3))
            SendTransferAllToShop(false, nullptr);
    } else if (aDoc.DocType == 24) {
        LoadReplyBarcodes(aDoc);
    } else if (aDoc.DocType == 16) {
        ResendTTN(aDoc);
    } else if (aDoc.DocType == 32) {
        ResendTTNFromForm2History(aDoc, nullptr);
    }
    return true;
}

// The database row goes first, and a failure there raises before the UTM is asked. After that a
// transport failure is swallowed, so the caller sees the deletion as done.
void TEGAIS::DeleteDoc(TEGAISDOC &aDoc)
{
    TUTM &utm = UTM();
    DBDataModule().DeleteDoc(aDoc);
    TInternetDataModule http;
    http.SetTotalTimeoutMs(utm.RequestTimeoutMs());
    try {
        const QString url = utm.Adres() + QLatin1Char('/') + aDoc.Adres;
        http.Delete(url);
        if (http.LastStatus() >= 300)
            LogFailedDelete(url, aDoc.Adres, http.LastStatus());
    } catch (...) {
    }
}

// An error status is logged and the loop goes on, but a transport failure raises and leaves the
// remaining documents on the UTM.
void TEGAIS::DeleteDocsFromUTM(const TEGAISDOCList &aDocList)
{
    TUTM &utm = UTM();
    TInternetDataModule http;
    http.SetTotalTimeoutMs(utm.RequestTimeoutMs());
    for (const auto &doc : aDocList) {
        const QString url = utm.Adres() + QLatin1Char('/') + doc->Adres;
        http.Delete(url);
        if (http.LastStatus() >= 300)
            LogFailedDelete(url, doc->Adres, http.LastStatus());
    }
}

// False means that the reading failed, not that no document matched; the reason is not logged.
bool TEGAIS::LoadDocs(TEGAISDOCList &aDocList, int DocTypeCod, int StatusCod)
{
    try {
        DBDataModule().LoadDocsList(FSRARID(), aDocList, DocTypeCod, StatusCod);
        return true;
    } catch (...) {
        return false;
    }
}

void TEGAIS::LoadProductRests(int aProductCod, TEGAISRests &EGAISRests)
{
    DBDataModule().LoadProductRests(FSRARID(), aProductCod, EGAISRests, -1, QString());
}

void TEGAIS::UpdateTTNStatus()
{
    DBDataModule().UpdateTTNStatus(FSRARID());
}

void TEGAIS::UpdateTTNid()
{
    DBDataModule().UpdateTTNid(FSRARID());
}
