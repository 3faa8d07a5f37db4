/*
 * Runs the marking start page: tiles, organisation and goods group on one stacked page, texts and
 * links on another. The constructor builds both pages and creates the two services, then publishes
 * them through the global pointers; the first show event fills the tiles and restores the saved
 * certificate and group. A tile stands for a digit, and FormKeyDown turns the digit into a screen.
 * Screens of other subsystems come from replaceable opener functions. The service pointers must be
 * set before a screen is opened, and they are cleared again in the destructor.
 */
#include "crpt/ui/markirovkaform.h"

#include "core/keymap.h"
#include "core/ui/widgetuserinteraction.h"
#include "crpt/ui/crpttouch.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "core/ui/buttonsmenuframe.h"
#include "core/ui/uiutils.h"
#include "core/userinteraction.h"
#include "core/utils.h"
#include "crpt/certservice.h"
#include "crpt/crptconst.h"
#include "crpt/markservice.h"
#include "crpt/ui/crptdoclistform.h"
#include "crpt/ui/crptstandins.h"
#include "edi/ui/edimainform.h"
#include "crpt/ui/printmarksform.h"
#include "fiscal/scanerthread.h"
#include "program/ui/supportform.h"
#include "core/ui/valuelabel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr QRgb TileColor = 0xFFE62C20;

// The EDI main screen, and the mark check stand-in until the program installs the real one.
TMarkirovkaForm::TOpener &ediOpener()
{
    // Built on the first call, so an opener can be installed at any time, even before a page
    // exists.
    static TMarkirovkaForm::TOpener opener = [](QWidget *owner) {
        auto *f = new TEDIMainForm(owner);
        f->setWindowModality(Qt::ApplicationModal);
        f->show();
    };
    // The reference lets SetEDIOpener overwrite the stored function; an empty one is allowed,
    // because EDI() tests it before calling.
    return opener;
}

TMarkirovkaForm::TOpener &checkMarksOpener()
{
    static TMarkirovkaForm::TOpener opener = [](QWidget *owner) {
        auto *f = new crptstandin::TCheckMarkForm(owner);
        StartScanerThread();
        f->setWindowModality(Qt::ApplicationModal);
        f->show();
        // The reader that is running now is remembered by address, and the window's end stops the
        // scanner only if the global still points to it. A reader started later by another screen
        // is therefore left running.
        TScanerThread *reader = ScanerThread;
        QObject::connect(f, &QObject::destroyed, [reader] {
            if (ScanerThread == reader)
                StopScanerThread();
        });
    };
    return opener;
}

} // namespace

void TMarkirovkaForm::SetEDIOpener(TOpener opener)
{
    ediOpener() = std::move(opener);
}

void TMarkirovkaForm::SetCheckMarksOpener(TOpener opener)
{
    checkMarksOpener() = std::move(opener);
}

TMarkirovkaForm::TMarkirovkaForm(QWidget *parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("MarkirovkaForm"));
    setWindowTitle(QStringLiteral("Маркировка товаров"));
    HeaderLabel->setText(QStringLiteral("Маркировка товаров"));
    MainTabControl = new QStackedWidget(ClientArea());
    ClientLayout()->addWidget(MainTabControl);

    StartTabItem = new QWidget(MainTabControl);
    auto *start = new QVBoxLayout(StartTabItem);
    auto *orgPanel = new QWidget(StartTabItem);
    auto *org = new QHBoxLayout(orgPanel);
    org->setContentsMargins(8, 4, 8, 4);
    ChangeUserButton = new QPushButton(QStringLiteral("Сменить организацию"), orgPanel);
    ChangeUserButton->setObjectName(QStringLiteral("ChangeUserButton"));
    ChangeUserButton->setMinimumHeight(TouchButtonHeight);
    auto *caption = new QLabel(QStringLiteral("Организация:"), orgPanel);
    OrganizationLabel = new TValueLabel(orgPanel, 2);
    OrganizationLabel->setObjectName(QStringLiteral("OrganizationLabel"));
    org->addWidget(ChangeUserButton);
    org->addWidget(caption);
    org->addWidget(OrganizationLabel, 1);
    start->addWidget(orgPanel);
    ButtonsMenuFrame = new TButtonsMenuFrame(StartTabItem);
    start->addWidget(ButtonsMenuFrame, 1);
    auto *groupPanel = new QWidget(StartTabItem);
    auto *group = new QHBoxLayout(groupPanel);
    group->setContentsMargins(8, 4, 8, 4);
    group->addWidget(new QLabel(QStringLiteral("Товарная группа:"), groupPanel));
    tgComboBox = new QComboBox(groupPanel);
    tgComboBox->setObjectName(QStringLiteral("tgComboBox"));
    tgComboBox->setMinimumHeight(TouchButtonHeight);
    // The row of a name here is later used as the index into CRPTGroupCode, so both arrays must
    // keep the same order and length.
    for (const char *name : CRPTGroupName)
        tgComboBox->addItem(QString::fromUtf8(name));
    group->addWidget(tgComboBox, 1);
    start->addWidget(groupPanel);
    MainTabControl->addWidget(StartTabItem);

    InfoTabItem = new QWidget(MainTabControl);
    auto *info = new QVBoxLayout(InfoTabItem);
    auto addText = [&](const QString &text) {
        auto *l = new QLabel(text, InfoTabItem);
        l->setWordWrap(true);
        info->addWidget(l);
    };
    addText(QStringLiteral("С 1 июля 2019 года при продаже сигарет на кассе нужно просканировать DataMatrix код с каждой "
                           "пачки или блока. При продаже товара касса должна передать в ОФД информацию о том, что в "
                           "чеке содержится маркируемая продукция."));
    addText(QStringLiteral("с 1 июля 2020 г. нужно передавать сведения о получении табачной продукции от поставщиков, а "
                           "также о других операциях с табачной продукции, включая информацию о ее списании по "
                           "основаниям, установленным законодательством."));
    addText(QStringLiteral("Полезные ресурсы по теме маркировки"));
    auto addLink = [&](const QString &text, const QString &url) {
        auto *b = new QPushButton(text, InfoTabItem);
        b->setFlat(true);
        b->setMinimumHeight(TouchButtonHeight);
        connect(b, &QPushButton::clicked, this, [url] { OpenURL(url); });
        info->addWidget(b);
    };
    addLink(QStringLiteral("Сайт оператора маркировки ЦРПТ, \"Честный ЗНАК\""), QStringLiteral("https://честныйзнак.рф"));
    addLink(QStringLiteral("Подготовка магазина к маркировке"), QStringLiteral("https://честныйзнак.рф/business/"));
    addLink(QStringLiteral("Маркировка табака"), QStringLiteral("https://честныйзнак.рф/business/projects/tobacco/"));
    addLink(QStringLiteral("Вход в личный кабинет маркировки"), QStringLiteral("https://markirovka.crpt.ru"));
    addLink(QStringLiteral("Узнайте как это реализовано в нашей программе"), MarkingAboutUrl());
    info->addStretch(1);
    MainTabControl->addWidget(InfoTabItem);
    MainTabControl->setCurrentWidget(StartTabItem);

    MakeTouchable(this);
    // A tile's digit opens the tile also while the group choice has the keyboard.
    RouteKeysFrom(tgComboBox);
    connect(ChangeUserButton, &QPushButton::clicked, this, [this] { ChangeUserButtonClick(); });

    // FormCreate: the services live exactly as long as the page.
    try {
        // The globals are assigned only once both services exist. If either creation throws,
        // neither global is touched, CreateError keeps the text, and showEvent reports it when the
        // page first appears.
        m_markService = std::make_unique<TMarkService>();
        m_certService = CreateCertService();
        MarkService = m_markService.get();
        CertService = m_certService.get();
    } catch (const std::exception &e) {
        CreateError = QString::fromUtf8(e.what());
        Log().Error(CreateError, QStringLiteral("TMarkirovkaForm"));
    }
}

TMarkirovkaForm::~TMarkirovkaForm()
{
    // The screens opened here go first: they use the services.
    for (QObject *child : children())
        if (auto *w = qobject_cast<QWidget *>(child); w && w->isWindow())
            delete w;
    // A global is cleared only if it still points to this page's service, so that a second page's
    // services are not lost when this one closes. The unique_ptr members free the objects after
    // this body, m_markService before m_certService, in reverse order of declaration.
    if (MarkService == m_markService.get())
        MarkService = nullptr;
    if (CertService == m_certService.get())
        CertService = nullptr;
}

void TMarkirovkaForm::showEvent(QShowEvent *event)
{
    TBaseForm::showEvent(event);
    if (m_shown)
        return;
    // Set before anything else, so a show event that arrives while a message is open does not
    // start the set-up twice, and the group signal below is connected once.
    m_shown = true;
    if (!CreateError.isEmpty()) {
        UserInteraction(this).Message(QStringLiteral("Ошибка: ") + CreateError);
        return;
    }
    CreateButtons();
    const QString serial = Options->LastCertificateSerial();
    if (!serial.isEmpty()) {
        MarkService->SelectSertificate(serial);
        StoreCertificate();
    }
    const int group = Options->MarkGroup();
    // A saved group outside 0 to CRPTGroupCount - 1 falls back to 0; a stored -1, for example,
    // selects the first group.
    tgComboBox->setCurrentIndex(group >= 0 && group < CRPTGroupCount ? group : 0);
    // Called by hand because setCurrentIndex emits nothing when the index is unchanged, and the
    // signal is connected only on the next line. Without it MarkService->Group would not be set
    // here for a saved group of 0.
    tgComboBoxChange(tgComboBox->currentIndex());
    connect(tgComboBox, &QComboBox::currentIndexChanged, this, &TMarkirovkaForm::tgComboBoxChange);
    OrganizationLabel->setText(CertService->SelectedSertificateInfo());
}

void TMarkirovkaForm::CreateButtons()
{
    TMenuButtonsList &list = ButtonsMenuFrame->MenuButtonsList;
    list.clear();
    list.SizeText = QStringLiteral("1. Управление");
    auto add = [&](int id, const QString &text, bool disabled) {
        TMenuButton b;
        b.ID = id;
        b.Text = text;
        b.Color = TileColor;
        b.Disabled = disabled;
        // The digit is computed from the id: 3 gives '3', which FormKeyDown answers with
        // ShowPrintLabelsForm. This holds for one-digit ids only, and an id needs a branch there;
        // 1 has none and its tile is disabled.
        b.OnClick = [this, id](QObject *) { Click(0, QChar(u'0' + id)); };
        list.append(b);
    };
    add(1, QStringLiteral("1. Управление заказами марок"), true);
    add(3, QStringLiteral("3. Маркировка остатков"), false);
    add(5, QStringLiteral("5. Документы маркировки"), false);
    add(7, QStringLiteral("7. О маркировке"), false);
    add(2, QStringLiteral("2. ЭДО"), false);
    add(4, QStringLiteral("4. Проверка марок"), false);
    add(8, QStringLiteral("8. Поддержка и сервис"), false);
    ButtonsMenuFrame->CreateButtons();
}

// Saves the serial and INN of the certificate now selected, so it must follow SelectSertificate;
// showEvent reads the serial back at the next start.
void TMarkirovkaForm::StoreCertificate()
{
    const TCertInfo info = CertService->CertInfo();
    Options->SetLastCertificateSerial(info.Serial);
    Options->SetLastCertificateINN(info.INN);
}

void TMarkirovkaForm::ChangeUserButtonClick()
{
    if (!MarkService)
        return;
    try {
        MarkService->SelectSertificate(QString());
        StoreCertificate();
        OrganizationLabel->setText(CertService->SelectedSertificateInfo());
    } catch (const std::exception &e) {
        UserInteraction(this).Message(QString::fromUtf8(e.what()));
    }
}

void TMarkirovkaForm::tgComboBoxChange(int index)
{
    // An index of -1, which Qt sends for an empty choice, and a page without services change
    // neither the service nor the saved option.
    if (!MarkService || index < 0 || index >= CRPTGroupCount)
        return;
    MarkService->Group = QString::fromLatin1(CRPTGroupCode[index]);
    Options->SetMarkGroup(index);
}

void TMarkirovkaForm::openOwned(QWidget *screen)
{
    screen->setWindowModality(Qt::ApplicationModal);
    screen->show();
}

void TMarkirovkaForm::ShowPrintLabelsForm()
{
    // Puts the visible group back into MarkService, so the new form starts with it whatever was
    // set in between.
    tgComboBoxChange(tgComboBox->currentIndex());
    openOwned(new TPrintMarksForm(this));
}

void TMarkirovkaForm::ShowDocs()
{
    // Without an INN an organisation is selected first. ChangeUserButtonClick catches its own
    // errors, so the list opens even if that selection failed.
    if (CertService->CertInfo().INN.isEmpty())
        ChangeUserButtonClick();
    auto *docs = new TCRPTDocListForm(this);
    CRPTDocListForm = docs;
    StartScanerThread();
    if (ScanerThread)
        ScanerThread->SetOnReceiveData([docs](const QString &data) { docs->onReceiveData(data); });
    TScanerThread *reader = ScanerThread;
    // Clears the global form pointer once the list is destroyed, and stops the scanner only if the
    // same reader is still in place.
    connect(docs, &QObject::destroyed, this, [reader] {
        CRPTDocListForm = nullptr;
        if (ScanerThread == reader)
            StopScanerThread();
    });
    openOwned(docs);
}

void TMarkirovkaForm::EDI()
{
    try {
        // Unlike in ShowDocs, a failed selection jumps to the message below and the EDI window is
        // not opened.
        if (CertService->CertInfo().INN.isEmpty())
            CertService->SelectSertificate(QString());
        if (ediOpener())
            ediOpener()(this);
    } catch (const std::exception &e) {
        UserInteraction(this).Message(QString::fromUtf8(e.what()));
    }
}

void TMarkirovkaForm::CheckMarks()
{
    if (checkMarksOpener())
        checkMarksOpener()(this);
}

void TMarkirovkaForm::FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)
{
    const int key = Key;
    const QChar ch = KeyChar;
    Q_UNUSED(Shift);
    if (key == vk::Escape || key == vk::HardwareBack) {
        Key = 0;
        KeyChar = QChar();
        BackButtonClick();
        return;
    }
    // The digits are the tiles'; the other keys stay with the control that
    // has the keyboard (the group choice's arrows and letters).
    if (!ch.isDigit())
        return;
    // Digits are used up even where they open nothing: 0, 1, 6 and 9, and all of them on the info
    // page or without services.
    Key = 0;
    KeyChar = QChar();
    if (!MarkService || MainTabControl->currentWidget() != StartTabItem)
        return;
    if (ch == u'2')
        EDI();
    else if (ch == u'3')
        ShowPrintLabelsForm();
    else if (ch == u'4')
        CheckMarks();
    else if (ch == u'5')
        ShowDocs();
    else if (ch == u'7')
        MainTabControl->setCurrentWidget(InfoTabItem);
    else if (ch == u'8')
        (new TSupportForm(this))->show();
}

void TMarkirovkaForm::BackButtonClick()
{
    if (MainTabControl->currentWidget() == StartTabItem)
        close();
    else
        MainTabControl->setCurrentWidget(StartTabItem);
}
