// The marking client: the start page, the documents screen's tabs and the
// codes screen's tabs with a label preview, over a marking database of the
// tool's own and the service without a certificate.
#include "screenregistry.h"

#include "core/db/connectiondefs.h"
#include "core/settings/options.h"
#include "crpt/certservice.h"
#include "crpt/crptdbdatamodule.h"
#include "crpt/crptdoc.h"
#include "crpt/markservice.h"
#include "crpt/ui/crptdoclistform.h"
#include "crpt/ui/markirovkaform.h"
#include "crpt/ui/printmarksform.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// Runs three rounds because handling one round's events can post more, such as a layout request or
// a deleteLater. Deferred deletions are sent explicitly, since processEvents by itself does not
// deliver them when called outside the event loop.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

// State shared by the marking screens. Each screen's lambda holds it through a shared_ptr, and the
// raw global pointers CertService and MarkService point into it, so it has to outlive the forms
// that use those globals.
struct MarkingScreens {
    explicit MarkingScreens(const QString &dataDir) : file(QDir(dataDir).filePath(QStringLiteral("MarkDB.db")))
    {
        // This first call registers the connection definition before the database is opened. Both
        // services are still null here, so the globals become null too; the second call, once
        // certs and marks exist, publishes the real pointers.
        use();
        TCRPTDBDataModule().ConnnectDB(true);
        Options->SetCryptoKeyType(-1);
        Options->SetLastCertificateINN(QStringLiteral("7701234567"));
        certs = CreateCertService();
        marks = std::make_unique<TMarkService>();
        marks->Group = QStringLiteral("milk");
        use();
        // One document object serves for both records. The second save changes the ID, type,
        // status and description, and keeps the INN of the first.
        TCRPTDoc d;
        d.ID = QStringLiteral("b4c1e2f0-0001");
        d.INN = QStringLiteral("7701234567");
        d.DocType = LP_INTRODUCE_OST;
        d.DocStatus = dsCHECKED_OK;
        d.downloadDesc = QStringLiteral("Документ успешно обработан");
        marks->CRPTDBDataModule.SaveDoc(d);
        d.ID = QStringLiteral("b4c1e2f0-0002");
        d.DocType = LP_SHIP_GOODS;
        d.DocStatus = dsCHECKED_NOT_OK;
        d.downloadDesc = QStringLiteral("Код маркировки не найден у владельца");
        marks->CRPTDBDataModule.SaveDoc(d);
    }
    // The tool renews its definitions between runs, and a start page leaves
    // the globals empty when it goes: each screen puts them back.
    void use()
    {
        // The lookup throws when the definition is absent, and the handler then adds it. A
        // definition that already exists is left as it is, so calling this before each screen does
        // not add a duplicate.
        try {
            db::ConnectionDefs::instance().get(QStringLiteral("MIRVALT-CRPT"));
        } catch (const std::exception &) {
            db::ConnectionDefs::instance().add(QStringLiteral("MIRVALT-CRPT"), db::ConnectionDef::sqlite(file));
        }
        Options->SetCryptoKeyType(-1);
        CertService = certs.get();
        MarkService = marks.get();
    }
    // The destructor body runs before the members are destroyed, so the globals are cleared while
    // the services still exist and do not dangle afterwards. The members then go in reverse order
    // of declaration, marks before certs.
    ~MarkingScreens()
    {
        MarkService = nullptr;
        CertService = nullptr;
    }

    // Adds three marks to the form's current document but does not refresh the form. The caller
    // has to follow with ShowMarks or ShowPreviewButtonClick.
    static void fillCodes(TPrintMarksForm *f)
    {
        // Each code is 01, a 14-digit GTIN, 21 and a serial: 0104601234567893215Qbag! splits into
        // 04601234567893 and 5Qbag!. The GTIN has to stay equal to the fgtin value set in the
        // loop.
        const char *const codes[] = {"0104601234567893215Qbag!", "0104601234567893215Zx9_2", "0104601234567893215Rt7%3"};
        int i = 0;
        for (const char *c : codes) {
            auto m = std::make_unique<TCRPTMark>();
            m->fcis = QString::fromLatin1(c);
            m->fproductName = QStringLiteral("Молоко пастеризованное 3,2% 930 мл");
            m->fownerName = QStringLiteral("ООО \"Молочный двор\"");
            m->fgtin = QStringLiteral("04601234567893");
            // The post-increment compares the old value, so i runs 0, 1, 2 and just the second
            // code is retired; the other two are introduced.
            m->Status = i++ == 1 ? msRETIRED : msINTRODUCED;
            m->fintroducedDate = QDateTime(QDate(2024, 3, 6), QTime(10, 0));
            m->femissionDate = QDateTime(QDate(2024, 3, 5), QTime(14, 30));
            f->CRPTDoc().Marks.Add(std::move(m));
        }
    }

    QString file;
    std::unique_ptr<TCertService> certs;
    std::unique_ptr<TMarkService> marks;
};

// Returns the same pointer with its concrete type, so a screen can go on to reach that form's own
// members. The size is set before show so that the first layout already has it. Nothing is deleted
// here; the form passes on to the caller.
template <class F>
F *shown(F *form, QSize size)
{
    form->resize(size);
    form->show();
    settle();
    return form;
}

} // namespace

MIRVALT_SCREENS(marking)
{
    // Built once, at registration, so the database and its two documents are ready before a screen
    // is drawn. The lambdas copy the shared_ptr, not the state.
    auto state = std::make_shared<MarkingScreens>(ctx.dataDir);
    add(QStringLiteral("marking_start"), [state](QSize s) {
        state->use();
        auto *f = shown(new TMarkirovkaForm, s);
        return f;
    });
    add(QStringLiteral("marking_info"), [state](QSize s) {
        state->use();
        auto *f = shown(new TMarkirovkaForm, s);
        // The page is switched after the form has been shown and settled, so a second settle is
        // needed to lay out and paint the new page.
        f->MainTabControl->setCurrentWidget(f->InfoTabItem);
        settle();
        return f;
    });
    add(QStringLiteral("crptdocs_list"), [state](QSize s) {
        state->use();
        return shown(new TCRPTDocListForm, s);
    });
    add(QStringLiteral("crptdocs_types"), [state](QSize s) {
        state->use();
        auto *f = shown(new TCRPTDocListForm, s);
        f->CreateDoc(nullptr);
        settle();
        return f;
    });
    for (TCRPTDocType type : {LP_SHIP_GOODS, OST_DESCRIPTION}) {
        // The screen name ends in the type's ID in lower case, giving one screen per listed type.
        // The type is captured by value because the loop variable is gone by the time the lambda
        // runs.
        add(QStringLiteral("crptdocs_form_") + QString::fromLatin1(TCRPTDocTypeID[type]).toLower(), [state, type](QSize s) {
            state->use();
            auto *f = shown(new TCRPTDocListForm, s);
            f->CreateDoc(nullptr);
            f->ChooseDocType(type);
            settle();
            return f;
        });
    }
    add(QStringLiteral("crptdocs_rows"), [state](QSize s) {
        state->use();
        auto *f = shown(new TCRPTDocListForm, s);
        TCRPTDoc d;
        for (const char *c : {"0104601234567893215Qbag!", "0104601234567893215Zx9_2"}) {
            auto m = std::make_unique<TCRPTMark>();
            m->fcis = QString::fromLatin1(c);
            d.Marks.Add(std::move(m));
        }
        // A document that already holds two codes is passed in place of nullptr. The type is
        // chosen next, and the rows button is clicked last, when both the codes and the type are
        // set.
        f->CreateDoc(&d);
        f->ChooseDocType(LP_INTRODUCE_OST);
        f->RowsButton->click();
        settle();
        return f;
    });
    add(QStringLiteral("printmarks_rows"), [state](QSize s) {
        state->use();
        auto *f = shown(new TPrintMarksForm, s);
        MarkingScreens::fillCodes(f);
        f->ShowMarks();
        settle();
        return f;
    });
    for (const char *tab : {"filter", "csv"}) {
        add(QStringLiteral("printmarks_") + QString::fromLatin1(tab), [state, tab](QSize s) {
            state->use();
            auto *f = shown(new TPrintMarksForm, s);
            // Wrapping the name in QByteArray compares the text; comparing two const char pointers
            // would compare addresses. Capturing the bare pointer is enough, as string literals
            // last for the whole run.
            f->MainTabControl->setCurrentWidget(QByteArray(tab) == "filter" ? f->FilterTabItem : f->CSVTabItem);
            settle();
            return f;
        });
    }
    add(QStringLiteral("printmarks_labels"), [state](QSize s) {
        state->use();
        // The resource path is set before the form is created, so it is in place for whatever the
        // form loads. The slash is joined to the directory macro at compile time.
        Options->SetRealPath(QStringLiteral(MIRVALT_RESOURCES_DIR "/"));
        auto *f = shown(new TPrintMarksForm, s);
        MarkingScreens::fillCodes(f);
        f->ShowPreviewButtonClick();
        f->LabelsListViewItemClick(0);
        settle();
        return f;
    });
    return state;
}
