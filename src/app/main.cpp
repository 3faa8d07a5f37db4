#include "crpt/interactioncertchooser.h"
#include "crpt/ui/markirovkaform.h"
#include "catalog/dbkassadatamodule.h"
#include "catalog/dbusersdatamodule.h"
#include "catalog/ui/catalogegaisreference.h"
#include "catalog/ui/contragentslistform.h"
#include "catalog/ui/kassaspravform.h"
#include "core/critical.h"
#include "core/desktopopener.h"
#include "core/instancelock.h"
#include "core/net/curlhandle.h"
#include "core/db/connectiondefs.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/markarhivdatamodule.h"
#include "fiscal/kassacheckstore.h"
#include "fiscal/ui/systemprinterprovider.h"
#include "program/maindbdatamodule.h"
#include "core/log.h"
#include "program/maindatamodule.h"
#include "core/settings/options.h"
#include "core/settings/optionskey.h"
#include "core/ui/application.h"
#include "core/ui/modalloop.h"
#include "core/ui/uihooks.h"
#include "catalog/ui/goodspicker.h"
#include "backoffice/ui/backstartform.h"
#include "program/ui/aboutform.h"
#include "program/ui/startform.h"
#include "program/ui/startsequence.h"
#include "report/ui/widgetreportscreens.h"
#include "core/ui/widgetuserinteraction.h"
#include "core/ui/winstylesdatamodule.h"
#include "declarations/ui/declarantform.h"
#include "egais/bindings/egaisnamespace.h"
#include "egais/egais.h"
#include "egais/utm.h"
#include "egais/workplace/ui/egaismainform.h"
#include "egais/workplace/ui/egaisrestsaddform.h"
#include "egais/egaisservice.h"
#include "fiscal/scanerthread.h"
#include "egais/workplace/ui/checkmarkform.h"
#include "egais/workplace/ui/egaisspravform.h"
#include "egais/workplace/ui/spravcontragentpicker.h"
#include "egais/workplace/ui/utmconnectframe.h"
#include "sale/ui/kassaform.h"
#include "sale/ui/querymarksform.h"
#include "sale/ui/kassastartform.h"
#include "services/servicethread.h"
#include "services/syncdatamodule.h"
#include "services/veskadodatamodule.h"
#include "ui/screenchecks/shownwindowchecks.h"

#include <QDesktopServices>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QMessageBox>
#include <QPointer>

#include <cstdio>
#include <exception>
#include <memory>

namespace {

// Shown before any window or log exists, so it also goes to standard error;
// a headless run has nobody to close a message box.
void ShowSettingsFailure(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    if (QGuiApplication::platformName() != QLatin1String("offscreen") &&
        QGuiApplication::platformName() != QLatin1String("minimal"))
        QMessageBox::critical(nullptr, QStringLiteral("МИРВАЛТ"), text);
}

// The goods screens pick EGAIS products in the EGAIS reference books, over
// the register's facade (or the workplace's when only that one is open).
class TEGAISReferencePicker : public TCatalogEGAISReference {
public:
    bool PickProduct(QWidget *Owner, TEGAISProduct &Product, bool OnlyWithRests) override
    {
        TEGAIS *egais = KASSAEGAIS ? KASSAEGAIS : LocalEGAIS;
        if (!egais)
            return false;
        auto *picker = new TEGAISSpravForm(egais, Owner);
        picker->setWindowFlag(Qt::Window);
        return picker->GetProduct(Product, OnlyWithRests);
    }
};

// A form deletes itself when it closes, so the picker lives on the heap.
template <class Pick> bool RunGoodsPicker(Pick pick)
{
    QPointer<TKassaSpravForm> picker = new TKassaSpravForm(QApplication::activeWindow());
    const bool ok = pick(*picker);
    if (picker)
        picker->deleteLater();
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    TApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("МИРВАЛТ"));
    // No display name: the platform would add it to every title, and the
    // register's own title holds the name already ("МИРВАЛТ: Касса").
    QLocale::setDefault(QLocale::c());   // '.' as the decimal separator everywhere
    QTranslator qtTexts;                 // Qt's own texts (buttons of standard boxes) in Russian
    if (qtTexts.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTexts);

    TCurlHandle::globalInit();   // before any worker thread makes a request

    // Documents, folders and links open with the desktop's own programs.
    SetDesktopOpener([](const QUrl &url) { return QDesktopServices::openUrl(url); });

    const QString dataPath = QDir::homePath() + QStringLiteral("/Mirvalt");
    QDir().mkpath(dataPath);

    // A fresh set of connection definitions for this run.
    db::ConnectionDefs::instance().clear();

    // Held until the process ends; taken before any store is written.
    const TInstanceLock instance(dataPath);

    const QString optionsPath = dataPath + '/' + QString::fromUtf8(OptionsDB);
    try {
        Options = new TOptions(optionsPath, OptionsKey::Resolve(optionsPath));
    } catch (const std::exception &e) {
        ShowSettingsFailure(OptionsKey::StartFailureText(optionsPath, e));
        return 1;
    }
    // Opening the settings wrote nothing; a second copy stops here.
    if (instance.HeldElsewhere() && Options->StartOneCopy()) {
        delete Options;
        Options = nullptr;
        ShowSettingsFailure(QStringLiteral("Программа уже запущена с папкой данных ") + dataPath +
                            QStringLiteral(". Запуск второй копии запрещен настройкой \"Разрешить запуск только "
                                           "одного экземпляра программы\"."));
        return 1;
    }

    SetEgaisNamespaceBase(Options->EGAISNamespaceBase());
    SetVeskadoDataModuleMaker([] { return std::make_unique<TVeskadoDataModule>(); });   // the chain's back office

    SyncDataModule = nullptr;
    DBKassaDataModule = nullptr;
    KASSAEGAIS = nullptr;
    LocalEGAIS = nullptr;

    MainDataModule = new TMainDataModule;
    app.SetExceptionHandler([](const QString &message) { MainDataModule->OnException(message); });

    WinStylesDataModule = new TWinStylesDataModule;
    // The screen checks on every window shown, when the environment names
    // their folder (the tests' pass over the screens).
    const auto screenChecks =
        TShownWindowChecks::FromEnvironment([] { return Options && !Options->KassaClassicStyle(); });
    TWidgetUserInteraction userInteraction;   // logic asks the user through the dialogs
    TWidgetReportScreens reportScreens;       // preview and designer of the report engine
    SetReportScreens(&reportScreens);
    // The screens of the foundation pick goods through the goods catalogue.
    TGoodsPicker::SetPickers(
        [](const QString &caption, TProduct &product) {
            return RunGoodsPicker([&](TKassaSpravForm &f) { return f.GetProduct(caption, product, false, QString()); });
        },
        [](const QString &caption, TProduct &group) {
            return RunGoodsPicker([&](TKassaSpravForm &f) { return f.GetGroupProduct(caption, group, QString()); });
        });
    SetUserInteraction(&userInteraction);
    TInteractionCertChooser certChooser;   // an empty serial: the user picks the signing certificate
    SetCertChooser(&certChooser);
    TSystemPrinterProvider systemPrinters;   // the printer register prints through them
    SetPrinterProvider(&systemPrinters);
    TKassaCheckStore checkStore;   // the registers store their receipts in the register database
    SetCheckStore(&checkStore);
    TEGAISReferencePicker egaisReference;
    SetCatalogEGAISReference(&egaisReference);
    // The declaration screen picks its shipper in the EGAIS reference book.
    EGAISContragentPickerMaker() = [](QWidget *owner, TEGAIS &egais) -> std::unique_ptr<IEGAISContragentPicker> {
        return std::make_unique<TSpravContragentPicker>(owner, egais);
    };
    TActEditorFeedback shiftActsEditor;   // a shift's write-off acts reviewed in the act editor
    SetShiftActsFeedback(&shiftActsEditor);
    // A catalogue's "Обмен с учетной системой" runs the register menu's goods download.
    TKassaSpravForm::SetSpravDownloadStarter(&TKassaStartForm::StartSpravDownloadFor);
    TBackStartForm::SetGoodsOpener([](QWidget *owner) { (new TKassaSpravForm(owner))->show(); });
    TBackStartForm::SetPartnersOpener([](QWidget *owner) { (new TContragentsListForm(owner))->show(); });
    TBackStartForm::SetDeclarantOpener([](QWidget *owner) {
        DeclarantForm = new TDeclarantForm(owner);
        DeclarantForm->show();
    });
    TMarkirovkaForm::SetCheckMarksOpener([](QWidget *owner) {
        auto *form = new TCheckMarkForm(owner);
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->setWindowFlag(Qt::Window);
        form->show();
    });
    TStartHooks &hooks = StartHooks();
    hooks.CreateSyncDataModule = [] {
        auto *sync = new TSyncDataModule;
        sync->moveToThread(QCoreApplication::instance()->thread());   // freed by the main thread
        SyncDataModule = sync;
    };
    // The start thread creates the EGAIS database and the sold-marks archive
    // (tables and upgrades) on connections of its own; the screens open their own.
    hooks.ConnectEGAISDatabase = [] {
        TDBEGAISDataModule egais;
        egais.ConnectDB(true);
    };
    hooks.ClearEGAISArhiv = [](const QDateTime &olderThan) {
        TDBEGAISDataModule egais;
        egais.ConnectDB(false);
        egais.ClearRestsArhiv(olderThan);
        egais.ClearDocsArhiv(olderThan);
    };
    hooks.ConnectMarkArhiv = [] {
        TMarkArhivDataModule arhiv;
        arhiv.ConnectDB(true);
    };
    TKassaForm::OpenEGAISDatabases = true;   // each sale screen checks marks against the archive
    // "Запрос нечитаемых марок" of the EGAIS workplace: the sale's request form in its list mode.
    TEGAISMainForm::OpenQueryMarks = [](TEGAIS &egais, QWidget *owner) { TQueryMarksForm::ShowList(owner, egais); };
    // The EGAIS workplace over the menu's own facade, freed with the menu.
    // A goods barcode scanned in the workplace finds its alcohol code in the
    // register database (the one the start sequence opened, when it did).
    const auto alcCodeByBarcode = [](const QString &barcode) {
        return DBKassaDataModule ? DBKassaDataModule->GetAlcCodeByBarcode(barcode) : QString();
    };
    const auto startWorkplace = [alcCodeByBarcode](QWidget *, TEGAIS &egais, bool noFSRARID) -> QWidget * {
        auto *workplace = new TEGAISMainForm(&egais);
        workplace->AlcCodeByBarcode = alcCodeByBarcode;
        workplace->Start(noFSRARID);
        return workplace;
    };
    hooks.CreateKassaStartForm = [startWorkplace]() -> QWidget * {
        auto *menu = new TKassaStartForm;
        menu->EGAISMainFormStart = startWorkplace;
        menu->IsMainForm = true;
        menu->show();
        return menu;
    };
    MainDBDataModule = new TMainDBDataModule;
    StartForm = new TStartForm;
    // A UTM connected from the start form opens the register menu or, when the
    // program is the EGAIS workplace alone, the workplace over that UTM.
    // "Касса" in the workplace that runs alone: the register menu over an
    // EGAIS object of its own, modal, the object freed when the menu closes.
    const auto openKassa = [](QWidget *) {
        std::unique_ptr<TEGAIS> egais(TStartSequence::NewKassaEGAIS());
        KASSAEGAIS = egais.get();
        QPointer<TKassaStartForm> menu = new TKassaStartForm;
        RunModal(menu);
        if (menu)
            delete menu;
        KASSAEGAIS = nullptr;
    };
    StartForm->UTMFrameCreated = [alcCodeByBarcode, openKassa](TUTMConnectFrame &frame) {
        frame.onConnected = [&frame, alcCodeByBarcode, openKassa] {
            const TUTM &utm = frame.ConnectedUTM();
            if (Options->StartKassa()) {
                StartHooks().CreateKassaStartForm();
            } else {
                auto *egais = new TEGAIS;
                egais->UTM().Assign(utm);
                delete LocalEGAIS;
                LocalEGAIS = egais;
                auto *workplace = new TEGAISMainForm(egais);
                workplace->AlcCodeByBarcode = alcCodeByBarcode;
                workplace->OwnsEGAIS = true;
                workplace->IsMainForm = true;
                workplace->OpenKassa = openKassa;
                UIHooks().MainWindow = workplace;
                workplace->Start(false);
            }
            QMetaObject::invokeMethod(StartForm, &QWidget::close, Qt::QueuedConnection);
        };
    };
    UIHooks().ShowVK = [](QObject *form) { TMainDataModule::ShowVK(form); };
    // The EGAIS window's "О программе": the program's about form, modal.
    TEGAISMainForm::AboutOpener() = [](QWidget *owner) {
        QPointer<TAboutForm> about = new TAboutForm(owner);
        about->setWindowFlag(Qt::Window);
        about->setAttribute(Qt::WA_DeleteOnClose);
        RunModal(about);
    };
    UIHooks().MainWindow = StartForm;
    StartForm->show();

    const int rc = app.exec();
    // Whatever window refused to close, no worker runs on into what is freed
    // below: the service thread and the scanner stop first.
    if (TServiceThread *service = TServiceThread::Current())
        service->Stop();
    StopScanerThread();
    // A signal may end the loop mid-sequence: the start thread stops after
    // its step, with the event loop running while it is waited for.
    delete StartForm;
    StartForm = nullptr;
    SetUserInteraction(nullptr);
    SetPrinterProvider(nullptr);
    SetCheckStore(nullptr);
    SetReportScreens(nullptr);
    SetCatalogEGAISReference(nullptr);

    delete SyncDataModule;
    SyncDataModule = nullptr;
    delete DBKassaDataModule;
    DBKassaDataModule = nullptr;
    delete KASSAEGAIS;
    KASSAEGAIS = nullptr;
    delete DBUsersDataModule;
    DBUsersDataModule = nullptr;
    delete Options;
    Options = nullptr;
    delete Critical;
    Critical = nullptr;

    delete MainDBDataModule;
    MainDBDataModule = nullptr;
    delete WinStylesDataModule;
    WinStylesDataModule = nullptr;
    delete MainDataModule;   // writes the closing line
    MainDataModule = nullptr;
    ShutdownLog();           // every queued line is written before the process ends
    return rc;
}
