/*
 * Collects the details of an organisation and its user, keeps them in the settings and registers
 * the subscriber with the exchange operator. The UserInfo of the operator object made in the
 * constructor is the working record: fillFields loads it and copies it to the edits, storeFields
 * copies the edits back and saves it. The register button stores first, then checks the required
 * fields, and sends a request for one operator only. Closing the form stores as well. m_filled
 * says whether the edits hold a loaded record; while it is false nothing is stored and the next
 * show loads again.
 */
#include "edi/ui/ediregisterform.h"

#include "backoffice/ui/stockwidgets.h"
#include "core/log.h"
#include "core/net/neterror.h"
#include "core/settings/options.h"
#include "core/ui/waitframe.h"
#include "core/ui/widgetuserinteraction.h"
#include "core/userinteraction.h"
#include "crpt/certservice.h"
#include "edi/edimain.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The operator takes the phone as digits only.
QString phoneDigits(const QString &text)
{
    // "+7 (900) 12-34" becomes "79001234". QChar::isDigit also accepts digits of other scripts, so
    // the code is limited to ASCII as well.
    QString digits;
    for (QChar c : text)
        if (c.isDigit() && c.unicode() < 128)
            digits += c;
    return digits;
}

} // namespace

TEDIRegisterForm::TEDIRegisterForm(QWidget *parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("EDIRegisterForm"));
    setWindowTitle(QStringLiteral("Регистрация абонента"));
    HeaderLabel->setText(QStringLiteral("Регистрация абонента в ЭДО"));

    auto *scroll = new QScrollArea(ClientArea());
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    auto edit = [](QWidget *parent, const char *name) {
        auto *e = new QLineEdit(parent);
        e->setObjectName(QString::fromLatin1(name));
        e->setMinimumHeight(stockui::TouchHeight);
        return e;
    };
    // Appends a titled group to the page and returns it with its form layout: the group is the
    // parent for the section's widgets, the layout takes their rows.
    auto section = [&](const QString &title) {
        auto *g = new QGroupBox(title, page);
        auto *f = new QFormLayout(g);
        f->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        v->addWidget(g);
        return std::pair{g, f};
    };

    auto [org, orgForm] = section(QStringLiteral("Введите данные организации"));
    auto *types = new QWidget(org);
    auto *typesLayout = new QHBoxLayout(types);
    typesLayout->setContentsMargins(0, 0, 0, 0);
    IPRadio = new QRadioButton(QStringLiteral("ИП"), types);
    IPRadio->setObjectName(QStringLiteral("IPRadio"));
    OOORadio = new QRadioButton(QStringLiteral("ООО"), types);
    OOORadio->setObjectName(QStringLiteral("OOORadio"));
    for (QRadioButton *r : {IPRadio, OOORadio}) {
        r->setMinimumHeight(stockui::TouchHeight);
        typesLayout->addWidget(r);
    }
    typesLayout->addStretch(1);
    auto *typeGroup = new QButtonGroup(this);
    typeGroup->addButton(IPRadio);
    typeGroup->addButton(OOORadio);
    IPRadio->setChecked(true);
    orgForm->addRow(QStringLiteral("Тип организации"), types);
    NameEdit = edit(org, "NameEdit");
    orgForm->addRow(QStringLiteral("*Наименование организации"), NameEdit);
    INNEdit = edit(org, "INNEdit");
    orgForm->addRow(QStringLiteral("*ИНН абонента"), INNEdit);
    // The wrapper, not the edit, is the field of this row, so setRowVisible below finds the row by
    // KPPLine.
    KPPLine = new QWidget(org);
    auto *kppLayout = new QHBoxLayout(KPPLine);
    kppLayout->setContentsMargins(0, 0, 0, 0);
    KPPEdit = edit(KPPLine, "KPPEdit");
    kppLayout->addWidget(KPPEdit);
    orgForm->addRow(QStringLiteral("*КПП абонента"), KPPLine);
    OGRNEdit = edit(org, "OGRNEdit");
    orgForm->addRow(QStringLiteral("*ОГРН абонента"), OGRNEdit);
    TaxBranchEdit = edit(org, "TaxBranchEdit");
    orgForm->addRow(QStringLiteral("*Код налогового органа"), TaxBranchEdit);

    auto [user, userForm] = section(QStringLiteral("Данные пользователя"));
    LastNameEdit = edit(user, "LastNameEdit");
    userForm->addRow(QStringLiteral("*Фамилия"), LastNameEdit);
    FirstNameEdit = edit(user, "FirstNameEdit");
    userForm->addRow(QStringLiteral("*Имя"), FirstNameEdit);
    MiddleNameEdit = edit(user, "MiddleNameEdit");
    userForm->addRow(QStringLiteral("Отчество"), MiddleNameEdit);
    PositionEdit = edit(user, "PositionEdit");
    userForm->addRow(QStringLiteral("*Должность"), PositionEdit);
    PhoneEdit = edit(user, "PhoneEdit");
    // This is only a hint to an on-screen keyboard and rejects nothing; phoneDigits removes other
    // characters when the form is stored.
    PhoneEdit->setInputMethodHints(Qt::ImhDigitsOnly);
    userForm->addRow(QStringLiteral("*Телефон (только цифры)"), PhoneEdit);
    EmailEdit = edit(user, "EmailEdit");
    userForm->addRow(QStringLiteral("*e-mail"), EmailEdit);

    auto [address, addressForm] = section(QStringLiteral("Адрес"));
    ZipEdit = edit(address, "ZipEdit");
    addressForm->addRow(QStringLiteral("Индекс"), ZipEdit);
    StateEdit = edit(address, "StateEdit");
    addressForm->addRow(QStringLiteral("*Код региона"), StateEdit);
    CityEdit = edit(address, "CityEdit");
    addressForm->addRow(QStringLiteral("Населенный пункт"), CityEdit);
    StreetEdit = edit(address, "StreetEdit");
    addressForm->addRow(QStringLiteral("Улица"), StreetEdit);
    HouseEdit = edit(address, "HouseEdit");
    addressForm->addRow(QStringLiteral("Дом"), HouseEdit);
    ApartmentEdit = edit(address, "ApartmentEdit");
    addressForm->addRow(QStringLiteral("Квартира"), ApartmentEdit);

    RegisterButton = stockui::touchButton(QStringLiteral("Сохранить и зарегистрироваться"), "RegisterButton", page);
    v->addWidget(RegisterButton);
    v->addStretch(1);
    scroll->setWidget(page);
    ClientLayout()->addWidget(scroll, 1);

    // The KPP line belongs to companies only; its label goes with it.
    auto followType = [this, form = orgForm] { form->setRowVisible(KPPLine, OOORadio->isChecked()); };
    // Watching one radio button is enough: the two are exclusive, so every switch between them
    // toggles this one.
    connect(OOORadio, &QRadioButton::toggled, this, followType);
    // IPRadio was checked before the connection was made and OOORadio has not changed, so no
    // signal has set the row yet. Without this call the KPP row would be visible for the initial
    // type.
    followType();
    connect(RegisterButton, &QPushButton::clicked, this, &TEDIRegisterForm::RegisterButtonClick);

    // Has to exist before the first show, since fillFields and storeFields both work on its
    // UserInfo.
    m_edi = CreateEDIOperator(Options->EDIOperator());
}

TEDIRegisterForm::~TEDIRegisterForm() = default;

void TEDIRegisterForm::showEvent(QShowEvent *event)
{
    TBaseForm::showEvent(event);
    // A repeated show keeps what the user has typed; only a form without a loaded record is
    // filled.
    if (!m_filled)
        fillFields();
}

// Fills the edits in two passes: first from the stored record, then from the certificate where an
// edit is still empty.
void TEDIRegisterForm::fillFields()
{
    m_filled = true;
    TEDIUserInfo &info = m_edi->UserInfo;
    // The record is looked up by the INN of the current certificate, or by an empty one when there
    // is no certificate service.
    Options->LoadEDIUserInfo(CertService ? CertService->CertInfo().INN : QString(), info);
    // The settings keep the INN as the record's section only.
    if (info.inn.isEmpty())
        info.inn = info.ID;
    // A ten-digit INN belongs to a company, so it overrides the stored type: 10 characters give
    // OrgType 0 and select OOORadio. With a twelve-digit INN the stored type stands.
    if (info.inn.length() == 10)
        info.OrgType = 0;
    // Changing the choice also runs followType, which shows or hides the KPP row.
    if (info.OrgType == 0)
        OOORadio->setChecked(true);
    else
        IPRadio->setChecked(true);
    const std::pair<QLineEdit *, QString> fields[] = {
        {NameEdit, info.name},         {INNEdit, info.inn},           {KPPEdit, info.kpp},
        {OGRNEdit, info.ogrn},         {TaxBranchEdit, info.taxBranch}, {LastNameEdit, info.LastName},
        {FirstNameEdit, info.FirstName}, {MiddleNameEdit, info.MiddleName}, {PositionEdit, info.position},
        {PhoneEdit, info.phone},       {EmailEdit, info.email},       {ZipEdit, info.zip},
        {StateEdit, info.state},       {CityEdit, info.city},         {StreetEdit, info.street},
        {HouseEdit, info.house},       {ApartmentEdit, info.apartment}};
    for (const auto &[e, value] : fields)
        e->setText(value);
    if (!CertService)
        return;
    const TCertInfo cert = CertService->CertInfo();
    const std::pair<QLineEdit *, QString> fromCert[] = {{OGRNEdit, cert.OGRN},           {LastNameEdit, cert.LastName},
                                                        {FirstNameEdit, cert.FirstName}, {MiddleNameEdit, cert.MiddleName},
                                                        {NameEdit, cert.Name},           {EmailEdit, cert.email}};
    // Stored values win: a saved e-mail stays, while an empty OGRN takes the one from the
    // certificate. What is filled in here reaches the settings only through storeFields.
    for (const auto &[e, value] : fromCert)
        if (e->text().isEmpty())
            e->setText(value);
}

void TEDIRegisterForm::storeFields()
{
    // Until a record is loaded the edits do not represent it, and saving them would overwrite the
    // stored data with blanks.
    if (!m_filled)
        return;
    TEDIUserInfo &info = m_edi->UserInfo;
    info.name = NameEdit->text();
    info.inn = INNEdit->text();
    info.kpp = KPPEdit->text();
    info.ogrn = OGRNEdit->text();
    info.taxBranch = TaxBranchEdit->text();
    info.LastName = LastNameEdit->text();
    info.FirstName = FirstNameEdit->text();
    info.MiddleName = MiddleNameEdit->text();
    info.position = PositionEdit->text();
    // Only the record gets the cleaned number; the edit keeps the text as typed.
    info.phone = phoneDigits(PhoneEdit->text());
    info.email = EmailEdit->text();
    info.zip = ZipEdit->text();
    info.state = StateEdit->text();
    info.city = CityEdit->text();
    info.street = StreetEdit->text();
    info.house = HouseEdit->text();
    info.apartment = ApartmentEdit->text();
    // The reverse of the choice in fillFields: 1 for IPRadio, 0 for OOORadio.
    info.OrgType = IPRadio->isChecked() ? 1 : 0;
    // If the INN edit has been cleared, the record keeps the ID it already had.
    if (!info.inn.isEmpty())
        info.ID = info.inn;   // the record's section is its INN
    Options->SaveEDIUserInfo(info);
}

bool TEDIRegisterForm::FormClose()
{
    // Data typed without registering is kept too. After a successful registration m_filled is
    // already false, so this call does nothing.
    storeFields();
    return true;
}

void TEDIRegisterForm::RegisterButtonClick()
{
    // A call that arrives while a registration is running is dropped, even if it does not come
    // through the disabled button.
    if (m_registering)
        return;
    // Runs before the check, so a half-filled form is saved as well, and UserInfo holds the
    // current text when it is passed to RegisterNewUser.
    storeFields();
    std::vector<QLineEdit *> required = {TaxBranchEdit, INNEdit, OGRNEdit, StateEdit, FirstNameEdit,
                                         LastNameEdit,  NameEdit, EmailEdit, PhoneEdit, PositionEdit};
    // KPP is demanded only for a company, the same condition that makes its row visible.
    if (OOORadio->isChecked())
        required.push_back(KPPEdit);
    // Spaces alone count as empty. The first blank field ends the attempt, before any request is
    // made.
    for (QLineEdit *e : required)
        if (e->text().trimmed().isEmpty()) {
            UserInteraction(this).Message(QStringLiteral("Заполните обязательные поля для регистрации"));
            return;
        }
    // For any other operator there is no registration request: the data has been stored above, and
    // the form just closes.
    if (Options->EDIOperator() != opPlatforma) {
        close();
        return;
    }
    // The form may be destroyed while a message below is open. The guarded pointer then becomes
    // null, and neither close() nor the button is touched.
    QPointer<TEDIRegisterForm> self(this);
    m_registering = true;
    RegisterButton->setEnabled(false);
    ShowWaitDialog(QStringLiteral("Регистрация"), true, this);
    bool ok = false;
    QString error;
    try {
        // A false result is a refusal whose reason is in LastErrorMessage; exceptions are turned
        // into error texts by the handlers below.
        ok = m_edi->RegisterNewUser(m_edi->UserInfo);
        if (!ok)
            error = QStringLiteral("Ошибка регистрации: ") + m_edi->LastErrorMessage;
    } catch (const TNetError &e) {
        // The request may have been carried out although no answer came, so this case is not
        // reported as a failed registration. The technical text goes to the log only.
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("TEDIRegisterForm"));
        error = QStringLiteral("Нет ответа оператора ЭДО: неизвестно, прошла ли регистрация. "
                               "Обновите данные на главном экране перед повторной регистрацией");
    } catch (const std::exception &e) {
        error = QStringLiteral("Ошибка регистрации: ") + QString::fromUtf8(e.what());
    }
    // Success, refusal and the handled exceptions all meet here, so the wait dialog is closed
    // before a message appears.
    CloseWaitDialog();
    if (ok) {
        m_edi->UserInfo.registered = true;
        Options->SetEDIToken(QString());
        // The save made before the request lacks the registered flag, so the record is written
        // again. m_filled must then be cleared before close(), or FormClose would copy the edits
        // over this record.
        Options->SaveEDIUserInfo(m_edi->UserInfo);
        m_filled = false;   // the stored record (with the operator's data) stands
        UserInteraction(this).Message(QStringLiteral("Регистрация прошла успешно"));
        if (self)
            close();
        return;
    }
    UserInteraction(this).Message(error);
    if (!self)
        return;
    // After a failure the form stays open with its fields intact, and the button works again for
    // another try.
    m_registering = false;
    RegisterButton->setEnabled(true);
}
