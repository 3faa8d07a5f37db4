#include "sale/ui/kassaform.h"

#include "core/ui/texttone.h"
#include "core/ui/widgetuserinteraction.h"
#include "core/ui/wraprowlayout.h"

#include "sale/saleegaisports.h"

#include "backoffice/dbbackdatamodule.h"
#include "catalog/dbkassadatamodule.h"
#include "catalog/dbusersdatamodule.h"
#include "catalog/product.h"
#include "catalog/ui/discountcardslistform.h"
#include "catalog/ui/kassaspravform.h"
#include "core/datetimeutils.h"
#include "core/keymap.h"
#include "core/ui/keyforwarder.h"
#include "core/ui/mainuiservices.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "core/ui/beep.h"
#include "core/ui/buttonsframe.h"
#include "core/ui/messagedialogform.h"
#include "core/ui/ownedwindows.h"
#include "core/ui/touchfont.h"
#include "core/ui/uiutils.h"
#include "core/ui/valuelabel.h"
#include "core/userinteraction.h"
#include "egais/egais.h"
#include "egais/egaisproduct.h"
#include "egais/workplace/ui/egaisspravform.h"
#include "fiscal/scanerthread.h"
#include "fiscal/ui/scalesform.h"
#include "sale/salecontroller.h"
#include "sale/ui/kassaformalcomarkframe.h"
#include "sale/ui/kassaformfaceframe.h"
#include "sale/ui/kassaformmarkframe.h"
#include "sale/ui/kassaformproductframe.h"
#include "sale/ui/kassaserviceframe.h"

#include "sale/ui/kassaarhivform.h"
#include "sale/ui/kassaformpinpadframe.h"
#include "sale/ui/kassaformpaychangeframe.h"
#include "sale/ui/kassaformpayframe.h"
#include "sale/ui/kassaformcorrectioncheckframe.h"
#include "sale/ui/kassaformdiscountframe.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPointer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

QLabel *barLabel(const QString &text, QWidget *parent, const char *name)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    SetTextRole(l, TTextRole::Body);
    return l;
}

// The clock comes a tick after the screen opens: its place is kept from the
// start, so the top bar does not wrap to a new line under an opened receipt.
class TClockLabel : public QLabel
{
public:
    using QLabel::QLabel;
    QSize sizeHint() const override { return reserved(QLabel::sizeHint()); }
    QSize minimumSizeHint() const override { return reserved(QLabel::minimumSizeHint()); }

private:
    QSize reserved(QSize size) const
    {
        // The clock's format with a digit for each of its fields' letters.
        static const QString widest = QString::fromLatin1(TKassaThread::ClockFormat)
                                   .replace(QRegularExpression(QStringLiteral("[dMyhm]")), QStringLiteral("0"));
        const int clock = fontMetrics().horizontalAdvance(widest);
        const QMargins m = contentsMargins();
        size.setWidth(std::max(size.width(), clock + m.left() + m.right() + 2 * margin()));
        return size;
    }
};

// The cashier's name asks the top bar for no room of its own: it takes what
// its line has left and elides the rest (a tap shows it whole), so that a long
// name never wraps the bar over the receipt.
class TCashierNameLabel : public TValueLabel
{
public:
    explicit TCashierNameLabel(QWidget *parent) : TValueLabel(parent, 1) {}
    QSize sizeHint() const override { return {0, TValueLabel::sizeHint().height()}; }
    QSize minimumSizeHint() const override { return {0, TValueLabel::minimumSizeHint().height()}; }
};

// A status circle in the shade of its state for the present style.
void setCircleColour(QLabel *circle, TTextTone state)
{
    SetTextTone(circle, state);
}

QLabel *circle(QWidget *parent, const char *name)
{
    auto *l = new QLabel(QStringLiteral("●"), parent);
    l->setObjectName(QLatin1String(name));
    SetTextRole(l, TTextRole::Title);
    setCircleColour(l, TTextTone::Muted);
    return l;
}

} // namespace

TKassaForm::TKassaForm(TDBKassaDataModule &kassa, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KassaForm"));
    setWindowTitle(QStringLiteral("POS"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    Log().Info(QStringLiteral("Вход в кассу"), QStringLiteral("KassaForm"));
    Options->KassaFormShowed = true;
    m_sale = std::make_unique<TSaleController>(*this, kassa);
    // ---- closing: EGAIS cheques through the program's facade, stock movements
    m_back = std::make_unique<TDBBackDataModule>();
    try {
        m_back->ConnectDB(false);
        m_sale->SetBackData(m_back.get());
    } catch (const std::exception &e) {
        // The sale goes on without its own stock: no rests read or moved.
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("KassaForm"));
        m_back.reset();
    }
    if (KASSAEGAIS)
        m_sale->SetEGAIS(KASSAEGAIS);
    if (OpenEGAISDatabases) {
        try {
            m_egaisPorts = std::make_unique<TSaleEGAISPorts>();
            m_sale->SetEGAISData(m_egaisPorts.get());
            m_sale->SetMarkArhiv(m_egaisPorts.get());
        } catch (const std::exception &e) {
            // Without the archive no excise mark can be checked: refuse marks
            // rather than sell one twice.
            Log().Error(QStringLiteral("Ошибка открытия базы данных ЕГАИС: ") + QString::fromUtf8(e.what()),
                        QStringLiteral("KassaForm"));
            m_egaisPorts.reset();
            m_unavailableArhiv = std::make_unique<TUnavailableMarkArhiv>();
            m_sale->SetEGAISData(nullptr);
            m_sale->SetMarkArhiv(m_unavailableArhiv.get());
        }
    }

    setAttribute(Qt::WA_StyledBackground, true);   // the style's background inside another window too
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("TopToolBar"));
    // About fifteen items: on a 1024 px screen the status items wrap to a
    // second line instead of pushing the window wider than the screen.
    auto *top = new TWrapRowLayout(bar);
    // Items that belong together stay on one line.
    auto group = [bar](const char *name, std::initializer_list<QWidget *> items) {
        auto *g = new QWidget(bar);
        g->setObjectName(QLatin1String(name));
        auto *l = new QHBoxLayout(g);
        l->setContentsMargins(0, 0, 0, 0);
        for (QWidget *w : items) {
            w->setParent(g);
            l->addWidget(w);
        }
        return g;
    };
    auto *menu = new QPushButton(QStringLiteral("Меню"), bar);
    menu->setObjectName(QStringLiteral("MenuButton"));
    LogoLabel = barLabel(QStringLiteral("МИРВАЛТ:КАССА"), bar, "LogoLabel");
    SetTextRole(LogoLabel, TTextRole::Title, true);
    KassirNameLabel = new TCashierNameLabel(bar);
    KassirNameLabel->setObjectName(QStringLiteral("KassirNameLabel"));
    SetTextRole(KassirNameLabel, TTextRole::Body);
    KassirNameLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    FR1CheckNumberLabel = barLabel(QStringLiteral("-"), bar, "FR1CheckNumberLabel");
    FR2CheckLabel = barLabel(QStringLiteral("Смена-Чек"), bar, "FR2CheckLabel");
    FR2CheckNumberLabel = barLabel(QStringLiteral("-"), bar, "FR2CheckNumberLabel");
    // The second register's labels show where two registers print (ShowRegisterLabels).
    FR2CheckLabel->hide();
    FR2CheckNumberLabel->hide();
    // Two registers' states share one line: each takes half of it and elides
    // the rest (a tap shows it whole), so neither sets the window's width.
    for (QLabel **l : {&FR1StatusLabel, &FR2StatusLabel}) {
        *l = new TValueLabel(bar, 1);
        SetTextRole(*l, TTextRole::Body);
    }
    FR1StatusLabel->setObjectName(QStringLiteral("FR1StatusLabel"));
    FR2StatusLabel->setObjectName(QStringLiteral("FR2StatusLabel"));
    FR2StatusLabel->hide();
    TimerLabel = new TClockLabel(QStringLiteral("---"), bar);
    TimerLabel->setObjectName(QStringLiteral("TimerLabel"));
    SetTextRole(TimerLabel, TTextRole::Body);
    InternetCircle = circle(bar, "InternetCircle");
    UTMLayout = new QWidget(bar);
    UTMLayout->setObjectName(QStringLiteral("UTMLayout"));
    auto *utm = new QHBoxLayout(UTMLayout);
    utm->setContentsMargins(0, 0, 0, 0);
    UTMCircle = circle(UTMLayout, "UTMCircle");
    NotSendedDaysLabel = barLabel(QString(), UTMLayout, "NotSendedDaysLabel");
    NotSendedDaysLabel->hide();
    utm->addWidget(barLabel(QStringLiteral("УТМ"), UTMLayout, "UTMLabel"));
    utm->addWidget(UTMCircle);
    utm->addWidget(NotSendedDaysLabel);
    UTMLayout->hide();
    // The UTM's state comes from the status round after opening: its place in
    // the bar is kept from the start where the register sends to the UTM, so
    // the bar does not wrap to a new line over the receipt when it comes.
    const bool usesUTM = TKassaThread::UTMWanted();
    OFDCircle = circle(bar, "OFDCircle");
    OFDChecksLabel = barLabel(QString(), bar, "OFDChecksLabel");
    RestartUTMButton = new QPushButton(QStringLiteral("Перезапуск УТМ"), bar);
    RestartUTMButton->setObjectName(QStringLiteral("RestartUTMButton"));
    RestartUTMButton->hide();
    for (QWidget *w : {static_cast<QWidget *>(UTMLayout), static_cast<QWidget *>(RestartUTMButton)}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(usesUTM);
        w->setSizePolicy(policy);
    }
    ServiceButton = new QPushButton(QStringLiteral("Сервис (F12)"), bar);
    ServiceButton->setObjectName(QStringLiteral("ServiceButton"));
    top->addWidget(menu);
    top->addWidget(LogoLabel);
    top->addWidget(KassirNameLabel);
    top->addWidget(group("ShiftCheckGroup", {barLabel(QStringLiteral("Смена-Чек"), bar, "FR1CheckLabel"),
                                             FR1CheckNumberLabel, FR2CheckLabel, FR2CheckNumberLabel}));
    top->addWidget(TimerLabel);
    top->addWidget(group("InternetGroup", {barLabel(QStringLiteral("Интернет"), bar, "InternetLabel"), InternetCircle}));
    top->addWidget(UTMLayout);
    top->addWidget(group("OFDGroup", {barLabel(QStringLiteral("ОФД"), bar, "OFDLabel"), OFDCircle, OFDChecksLabel}));
    top->addWidget(RestartUTMButton);
    top->addWidget(ServiceButton);
    top->setAlignment(ServiceButton, Qt::AlignRight);
    for (QPushButton *b : bar->findChildren<QPushButton *>()) {
        b->setMinimumHeight(48);
        b->setFocusPolicy(Qt::NoFocus);
        SetTextRole(b, TTextRole::Body);
    }
    main->addWidget(bar);
    auto *status = new QHBoxLayout;
    status->setContentsMargins(8, 0, 8, 0);
    status->addWidget(FR1StatusLabel, 1);
    status->addWidget(FR2StatusLabel, 1);
    main->addLayout(status);

    RowsTabControl = new QStackedWidget(this);
    RowsTabControl->setObjectName(QStringLiteral("RowsTabControl"));
    RowsTabItem = new QWidget(RowsTabControl);
    m_rowsLayout = new QVBoxLayout(RowsTabItem);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    FramesTabItem = new QWidget(RowsTabControl);
    m_framesLayout = new QVBoxLayout(FramesTabItem);
    OkCancelButtonsLayout = new QWidget(FramesTabItem);
    auto *okCancel = new QHBoxLayout(OkCancelButtonsLayout);
    CancelButton = new QPushButton(QStringLiteral("Отмена (esc)"), OkCancelButtonsLayout);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    OkButton = new QPushButton(QStringLiteral("Сохранить (ввод)"), OkCancelButtonsLayout);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    for (QPushButton *b : {CancelButton, OkButton}) {
        b->setMinimumHeight(56);
        b->setFocusPolicy(Qt::NoFocus);
        SetTextRole(b, TTextRole::Body);
        okCancel->addWidget(b);
    }
    m_framesLayout->addStretch(0);
    m_framesLayout->addWidget(OkCancelButtonsLayout);
    RowsTabControl->addWidget(RowsTabItem);
    RowsTabControl->addWidget(FramesTabItem);
    main->addWidget(RowsTabControl, 1);

    KassaThread = std::make_unique<TKassaThread>(this, this);
    connect(menu, &QPushButton::clicked, this, [this] { Click(vk::Escape, QChar()); });
    connect(ServiceButton, &QPushButton::clicked, this, [this] { Click(vk::F12, QChar()); });
    connect(RestartUTMButton, &QPushButton::clicked, this, [this] { RestartUTMButtonClick(); });
    connect(RowsTabControl, &QStackedWidget::currentChanged, this, [this] { RowsTabControlChange(); });
    connect(RowsTabControl, &QStackedWidget::currentChanged, this, [this] {
        if (!FramesTabShown())
            restoreAfterFrames();
    });
    connect(CancelButton, &QPushButton::clicked, this, [this] { Click(vk::Escape, QChar()); });
    connect(OkButton, &QPushButton::clicked, this, [this] { Click(vk::Return, QChar()); });
}

TKassaForm::~TKassaForm()
{
    // The screens opened here go while this one is whole. A screen deleted
    // unclosed only stops its threads: the closing words, the log line and
    // the settings are the closing's work.
    DeleteOwnedWindows(this);
    StopWork();
    if (!m_closing)
        Options->KassaFormShowed = false;
}

void TKassaForm::FormClose()
{
    m_closing = true;
    StopWork();
    m_sale->FormClose();
    Tablo.reset();
}

void TKassaForm::StopWork()
{
    if (m_scannerStarted)
        StopScanerThread();
    if (KassaThread) {
        // The thread may sit in a UTM request: wait with the events running,
        // then let it end on its own.
        KassaThread->requestInterruption();
        QElapsedTimer waited;
        waited.start();
        while (KassaThread->isRunning() && waited.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            KassaThread->wait(20);
        }
        if (KassaThread->isRunning()) {
            TKassaThread *thread = KassaThread.release();
            connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        }
    }
}

void TKassaForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    // The window's geometry and the shop's style, as every form takes them.
    SetStyle(this);
    // The logged-in cashier's name, where the register logs users in.
    KassirNameLabel->setText(Options->UseUsers() && DBUsersDataModule ? DBUsersDataModule->User.name : QString());
    // Start-up runs once the form has appeared.
    QPointer<TKassaForm> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->m_sale->StartKassa();
    });
}

void TKassaForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    LogoLabel->setVisible(width() >= 900);
    placeServiceMenu();
    if (m_sale->FRList)
        ApplyFaceFrameLayout();
}

void TKassaForm::closeEvent(QCloseEvent *event)
{
    // The screens opened here close first, into this one still whole.
    if (!CloseOwnedWindows(this)) {
        event->ignore();
        return;
    }
    if (!m_closing)
        FormClose();
    QWidget::closeEvent(event);
}

bool TKassaForm::dispatchQtKey(QKeyEvent *event)
{
    const TKeyStroke stroke = KeyStrokeFromQt(event->key(), event->text());
    if (stroke.isEmpty())
        return false;
    int key = stroke.Key;
    QChar ch = stroke.KeyChar;
    m_sale->LastActivity = QDateTime::currentDateTime();
    DispatchKeyDown(key, ch, event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    return true;
}

void TKassaForm::keyPressEvent(QKeyEvent *event)
{
    if (dispatchQtKey(event))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void TKassaForm::RouteKeysFrom(QWidget *control)
{
    QPointer<TKassaForm> self(this);
    new TKeyForwarder(control, [self](QKeyEvent *e) { return self && self->dispatchQtKey(e); });
}

void TKassaForm::Click(int Key, QChar KeyChar)
{
    DispatchKeyDown(Key, KeyChar, Qt::NoModifier);
}

void TKassaForm::DispatchKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)
{
    if (m_sale->blockInput)
        return;
    m_sale->CashierActed();
    if (Key == vk::F12) {
        ServiceButtonClick();
        return;
    }
    try {
        if (ServiceMenuShown() && ServiceMultiView->CurrentPage() == TKassaServiceFrame::PayMethodsPage) {
            ServiceMultiView->PayMethodsKeyDown(Key, KeyChar);
        } else if (ServiceMenuShown()) {
            ServiceMultiView->KassaParamsKeyDown(Key);
        } else if (FramesTabShown()) {
            if ((Key == vk::Escape || Key == vk::HardwareBack) && OkCancelButtonsLayout->isVisible()) {
                ShowRowsTab();
                m_sale->NewRow();
            } else if (ActiveFrame) {
                ActiveFrame->FrameKeyDown(Key, KeyChar, Shift);
            }
        } else if (KassaFormFaceFrame) {
            KassaFormFaceFrame->FrameKeyDown(Key, KeyChar, Shift);
        } else if (Key == vk::Escape || Key == vk::HardwareBack) {
            CloseScreen();
        }
    } catch (const std::exception &e) {
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("KASSA"));
        ShowMessageDialog(QString::fromUtf8(e.what()));
    }
}

void TKassaForm::onReceiveData(const QString &Code)
{
    m_sale->onReceiveData(Code);
}

void TKassaForm::ShowInfoLine(const QString &text)
{
    if (FramesTabShown() && ActiveFrame) {
        ActiveFrame->ShowInformMessage(text);
    } else if (KassaFormFaceFrame) {
        m_infoLine = text;
        KassaFormFaceFrame->ShowInformMessage(text);
    }
}

void TKassaForm::Beep(int frequencyHz, int durationMs)
{
    PlayBeep(frequencyHz, durationMs);
}

void TKassaForm::ShowMessageDialog(const QString &text)
{
    UserInteraction(this).Message(text);
}

bool TKassaForm::AskYesNo(const QString &text)
{
    return UserInteraction(this).Question(text, {QStringLiteral("Да"), QStringLiteral("Нет")}) == 0;
}

void TKassaForm::ShowOkCancelDialog(const QString &text, std::function<void()> onOk)
{
    if (AskYesNo(text) && onOk)
        onOk();
}

std::optional<QString> TKassaForm::InputText(const QString &prompt, const QString &value)
{
    return UserInteraction(this).InputText(prompt, value);
}

std::optional<double> TKassaForm::GetWeight(const QString &prompt)
{
    int productCod = -1;
    return weigh(prompt, false, productCod);
}

std::optional<double> TKassaForm::GetWeightWithRecognition(const QString &prompt, int &productCod)
{
    return weigh(prompt, true, productCod);
}

std::optional<double> TKassaForm::weigh(const QString &prompt, bool withRecognition, int &productCod)
{
    std::optional<double> weight;
    productCod = -1;
    QEventLoop loop;
    auto *form = new TScalesForm(prompt, this, nullptr);
    form->OKProc = [&weight, &productCod, form] {
        weight = form->Weight();
        productCod = form->ProductCod();
    };
    connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
    form->ShowDialog(withRecognition);
    loop.exec();
    return weight;
}

void TKassaForm::BeginWait(const QString &text)
{
    UserInteraction().BeginWait(text);
}

void TKassaForm::EndWait()
{
    UserInteraction().EndWait();
}

void TKassaForm::restoreAfterFrames()
{
    // The closed frame's need no longer holds the window (the stack counts
    // every page's widgets); the next frame replaces it.
    if (ActiveFrame)
        ActiveFrame->hide();
    // A hidden page tells the stack nothing: the window's minimum without the
    // frame is asked for before the window is resized.
    RowsTabControl->updateGeometry();
    if (layout())
        layout()->activate();
    const QSize before = std::exchange(m_sizeBeforeFrames, QSize());
    if (before.isValid() && isWindow() && isVisible() && !isMaximized() && !isFullScreen() && size() != before)
        resize(before);
}

void TKassaForm::setActiveFrame(TKassaFormBaseFrame *frame)
{
    if (!FramesTabShown())
        m_sizeBeforeFrames = size();
    if (ActiveFrame) {
        ActiveFrame->hide();
        ActiveFrame->deleteLater();
    }
    ActiveFrame = frame;
    m_framesLayout->insertWidget(0, frame, 1);
    frame->show();
    frame->Init();
    frame->Show();
    OkCancelButtonsLayout->show();
    RowsTabControl->setCurrentWidget(FramesTabItem);
    // The keypad beside each editing frame, once made (RowsTabControlChange).
    if (ButtonsFrame && Options->KassaButtonsPanelVisible())
        ButtonsFrame->show();
    GrowToNeed(this);   // a window opened small for the receipt is not cut by the frame
}

void TKassaForm::ShowAlcoMarkFrame(const QString &)
{
    setActiveFrame(new TKassaFormAlcoMarkFrame(*this, FramesTabItem));
}

void TKassaForm::ShowMarkFrame(const QString &)
{
    setActiveFrame(new TKassaFormMarkFrame(*this, FramesTabItem));
}

void TKassaForm::ShowRowInfo(bool)
{
    setActiveFrame(new TKassaFormProductFrame(*this, FramesTabItem));
}

void TKassaForm::ShowRowsTab()
{
    RowsTabControl->setCurrentWidget(RowsTabItem);
}

bool TKassaForm::FramesTabShown() const
{
    return RowsTabControl->currentWidget() == FramesTabItem;
}

bool TKassaForm::PickProduct(const QString &title, const QString &barcode, const QString &extCode, const QString &price,
                             TProduct &product)
{
    // The code goes to the catalogue as its search value, never as query text.
    auto *picker = new TKassaSpravForm(this);
    Currency priceFilter;
    if (!price.isEmpty())
        priceFilter = Currency::fromString(price);
    const QString search = !barcode.isEmpty() ? barcode : extCode;
    return picker->GetProduct(title, product, false, search, db::SqlCondition(), priceFilter);
}

bool TKassaForm::PickFromCatalogue(bool hot, int pluList, TProduct &product)
{
    auto *picker = new TKassaSpravForm(this);
    // Scanned codes go to the catalogue while it is open.
    if (ScanerThread)
        ScanerThread->SetOnReceiveData([picker = QPointer<TKassaSpravForm>(picker)](const QString &code) {
            if (picker)
                picker->onReceiveData(code);
        });
    const QString title = QStringLiteral("Выберите товар из списка");
    const bool picked = pluList > 0 ? picker->GetProduct(title, product, pluList)
                                    : picker->GetProduct(title, product, hot, QString());
    connectScanner();
    return picked;
}

void TKassaForm::connectScanner()
{
    if (!ScanerThread)
        return;
    QPointer<TKassaForm> self(this);
    ScanerThread->SetOnReceiveData([self](const QString &code) {
        if (self)
            self->onReceiveData(code);
    });
    ScanerThread->SetOnError([self](const QString &message) {
        if (self)
            self->Sale().OnScanerError(message);
    });
}

bool TKassaForm::PickEGAISProduct(QString &alcCode)
{
    // The EGAIS reference book over the register's EGAIS object, on the
    // products with rests.
    if (!KASSAEGAIS) {
        ShowMessageDialog(QStringLiteral("Справочник ЕГАИС недоступен"));
        return false;
    }
    QPointer<TEGAISSpravForm> picker = new TEGAISSpravForm(KASSAEGAIS, this);
    picker->setWindowFlag(Qt::Window);
    TEGAISProduct product;
    bool chosen = false;
    try {
        chosen = picker->GetProduct(product, true);
    } catch (const std::exception &e) {
        ShowMessageDialog(QString::fromUtf8(e.what()));
    }
    if (picker)
        picker->deleteLater();
    if (!chosen || product.AlcCod.isEmpty())
        return false;
    alcCode = product.AlcCod;
    return true;
}

void TKassaForm::ReloadCheckRows(TCheckRow *select)
{
    if (KassaFormFaceFrame)
        KassaFormFaceFrame->ReloadCheckRows(select);
}

void TKassaForm::AddViewRow(TCheckRow *row)
{
    if (KassaFormFaceFrame)
        KassaFormFaceFrame->AddRow(row);
}

void TKassaForm::RedrawRow(TCheckRow *row)
{
    if (KassaFormFaceFrame)
        KassaFormFaceFrame->ReloadCheckRow(row);
}

void TKassaForm::ShowCheckInfo()
{
    if (KassaFormFaceFrame)
        KassaFormFaceFrame->ShowCheckInfo();
}

void TKassaForm::SetButtons()
{
    if (KassaFormFaceFrame)
        KassaFormFaceFrame->SetButtons();
}

void TKassaForm::SetKassirName(const QString &name)
{
    KassirNameLabel->setText(name);
}

void TKassaForm::SetFRStatusText(int frNumber, const QString &text)
{
    (frNumber == 2 ? FR2StatusLabel : FR1StatusLabel)->setText(text);
}

void TKassaForm::SetCheckNumberText(int frNumber, const QString &text)
{
    (frNumber == 2 ? FR2CheckNumberLabel : FR1CheckNumberLabel)->setText(text);
}

void TKassaForm::SetOFDState(bool ok, const QString &count)
{
    OFDChecksLabel->setText(ok ? QString() : count);
    setCircleColour(OFDCircle, ok ? TTextTone::Success : TTextTone::Refusal);
}

void TKassaForm::ShowRegisterLabels()
{
    const bool two = m_sale->FRList && m_sale->FRList->RealFRCount() > 1 && m_sale->FRList->Count() > 1;
    for (QLabel *l : {FR2CheckLabel, FR2CheckNumberLabel, FR2StatusLabel})
        l->setVisible(two);
}

void TKassaForm::ApplyFaceFrameLayout()
{
    // Called once the registers are set up, and on every resize.
    ShowRegisterLabels();
    const bool portrait = width() < height();
    const bool isVert = qobject_cast<TKassaFormFaceVertFrame *>(KassaFormFaceFrame) != nullptr;
    if (KassaFormFaceFrame && portrait == isVert)
        return;
    const bool first = !KassaFormFaceFrame;
    if (KassaFormFaceFrame) {
        KassaFormFaceFrame->hide();
        KassaFormFaceFrame->deleteLater();
    }
    KassaFormFaceFrame = portrait ? static_cast<TKassaFormFaceBaseFrame *>(new TKassaFormFaceVertFrame(*this, RowsTabItem))
                                  : new TKassaFormFaceFrame(*this, RowsTabItem);
    m_rowsLayout->addWidget(KassaFormFaceFrame);
    KassaFormFaceFrame->show();
    KassaFormFaceFrame->Show();
    // A turn of the window keeps what the line told (the restored receipt).
    if (!m_infoLine.isEmpty())
        KassaFormFaceFrame->ShowInformMessage(m_infoLine);
    KassaFormFaceFrame->ReloadCheckRows(nullptr);
    KassaFormFaceFrame->SetButtons();
    // The window opened before its receipt was built: it takes the room the
    // receipt's rows ask for now, once, and again when the start that built
    // it has told its lines (the register, the prompt), which may wrap.
    if (first) {
        GrowToOpening(this);
        QTimer::singleShot(0, this, [self = QPointer<TKassaForm>(this)] {
            if (self)
                GrowToOpening(self);
        });
    }
}

void TKassaForm::StartDevices()
{
    StopScanerThread();
    StartScanerThread();
    m_scannerStarted = true;
    connectScanner();
    if (KassaThread && !KassaThread->isRunning())
        KassaThread->start();
}

bool TKassaForm::StatusViewShowed() const
{
    return Options->KassaFormShowed && !m_closing;
}

void TKassaForm::ShowClock(const QString &text)
{
    TimerLabel->setText(text);
    // The chain's task receipts print themselves once the register has stood
    // idle for five minutes; the run's own dialogs must not start a second one.
    const QDateTime last = m_sale->LastActivity;
    if (Options->PartnerCod() == QStringLiteral("Вескадо") && !m_inTaskRun && last.isValid()
        && last.secsTo(DateTimeUtils::Now()) >= 5 * 60) {
        m_inTaskRun = true;
        m_sale->StartPrintTaskChecks();
        m_inTaskRun = false;
    }
}

void TKassaForm::ShowUTMUp(int unsentDays, bool restsOld)
{
    RestartUTMButton->hide();
    UTMLayout->show();
    // Unsent days show their count beside the circle; old rests only the colour.
    TTextTone state = TTextTone::Success;
    NotSendedDaysLabel->hide();
    if (unsentDays > 0) {
        state = TTextTone::Attention;
        NotSendedDaysLabel->setText(QString::number(unsentDays));
        NotSendedDaysLabel->show();
    } else if (restsOld) {
        state = TTextTone::Attention;
    }
    setCircleColour(UTMCircle, state);
}

void TKassaForm::ShowUTMDown(bool restartable)
{
    UTMLayout->show();
    setCircleColour(UTMCircle, TTextTone::Refusal);
    NotSendedDaysLabel->hide();
    RestartUTMButton->setVisible(restartable);
}

void TKassaForm::HideUTM()
{
    UTMLayout->hide();
}

void TKassaForm::ShowInternet(bool connected)
{
    setCircleColour(InternetCircle, connected ? TTextTone::Success : TTextTone::Refusal);
}

void TKassaForm::CloseScreen()
{
    QPointer<TKassaForm> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->close();
    });
}

// ---- payment methods and bank terminals (salecontrollerpay.cpp)

void TKassaForm::ShowPinPadFrame()
{
    if (!FramesTabShown())
        m_sizeBeforeFrames = size();
    if (ActiveFrame) {
        ActiveFrame->hide();
        ActiveFrame->deleteLater();
    }
    auto *frame = new TKassaFormPinPadFrame(*this, FramesTabItem);
    ActiveFrame = frame;
    m_framesLayout->insertWidget(0, frame, 1);
    OkCancelButtonsLayout->hide();
    RowsTabControl->setCurrentWidget(FramesTabItem);
    frame->show();
    frame->Init();
    GrowToNeed(this);
    // Last: without a terminal the frame ends at once and shows the receipt.
    frame->Show();
}

bool TKassaForm::PickArhivCheck(TCheck &Check, int Status, int PayMethod)
{
    auto *arhiv = new TKassaArhivForm(this);
    return arhiv->GetCheck(Check, TCheckStatus(Status), PayMethod);
}

// ---- payment frames

bool TKassaForm::ChoicePayTypes(bool Hard, bool Simple)
{
    if (!m_sale->FRList)
        return false;
    if (Simple && !Hard) {
        ChoiceSimplePayTypes();
        return true;
    }
    TKassaFormBaseFrame *frame = nullptr;
    if (Options->UseSimplePay() && !Hard)
        frame = new TKassaFormPayChangeFrame(*this, FramesTabItem);
    else
        frame = new TKassaFormPayFrame(*this, FramesTabItem);
    m_sale->FRList->PayList.ClearPay(false);
    setActiveFrame(frame);
    return true;
}

// ---- receipt discount and correction frames

void TKassaForm::ShowDiscountFrame(TCheckRow *row)
{
    if (!m_sale->FRList)
        return;
    auto *frame = new TKassaFormDiscountFrame(*this, FramesTabItem);
    frame->Row = row;
    setActiveFrame(frame);
}

int TKassaForm::PickDiscountCard()
{
    int chosen = 0;
    auto *list = new TDiscountCardsListForm(this);
    QPointer<TDiscountCardsListForm> guard(list);
    list->SelectItem(QStringLiteral("Выбор карты покупателя"), this, [&chosen, guard](QObject *) {
        if (guard)
            chosen = guard->GetSelectedItemCod();
    });
    return chosen;
}

void TKassaForm::ShowCorrectionFrame()
{
    if (!m_sale->FRList)
        return;
    setActiveFrame(new TKassaFormCorrectionCheckFrame(*this, FramesTabItem));
}
