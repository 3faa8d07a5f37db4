/*
 * Builds the settings page of one exchange channel and carries its values between the controls and
 * a TExchangeParams record. The constructor creates the rows from top to bottom and connects the
 * signals. LoadOptions has to come before SaveOptions, because it sets the channel number and the
 * record that SaveOptions updates and writes back. Three switches show or hide the rows that
 * depend on them, both on a click and after a load. The connection test works on what is typed at
 * that moment and stores nothing.
 */
#include "backoffice/ui/exchangeoptionsframe.h"

#include "core/net/ftpdatamodule.h"
#include "core/settings/options.h"
#include "core/ui/mainuiservices.h"
#include "core/ui/touchfont.h"
#include "fiscal/ui/settingsrows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Least height, in Qt's device-independent pixels, of the controls that are created by hand here,
// so that check boxes, edits and the test button are equally easy to hit with a finger.
constexpr int TouchHeight = 48;

// The check box is created without a parent; adding it to the layout hands it to the widget that
// layout sits on, which then owns it. The name must be plain Latin-1, since it becomes the object
// name.
QCheckBox *boxItem(QHBoxLayout *h, const char *name, const QString &text)
{
    auto *c = new QCheckBox(text);
    c->setObjectName(QString::fromLatin1(name));
    c->setMinimumHeight(TouchHeight);
    SetTextRole(c, TTextRole::Body);
    h->addWidget(c);
    return c;
}

// Gives back two things: the container as the result and its layout through the pointer. The
// caller fills the layout and passes the container to TSettingsRows::Row; until then the container
// has no parent.
QWidget *hbox(const char *name, QHBoxLayout **layout)
{
    auto *w = new QWidget;
    // Zero margins below keep the grouped controls from being inset a second time inside their
    // row.
    w->setObjectName(QString::fromLatin1(name));
    *layout = new QHBoxLayout(w);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    return w;
}

// A switch with its caption and, below it, a smaller line that explains it;
// the row hides and shows as one.
QCheckBox *twoLine(TSettingsRows &r, const char *name, const QString &caption, const QString &note)
{
    auto *box = new QWidget;
    // One name yields three object names: "LoadRestsSwitch" gives LoadRestsSwitchBox for the
    // container, LoadRestsSwitch for the check box and LoadRestsSwitchNote for the explaining
    // line.
    box->setObjectName(QString::fromLatin1(name) + QStringLiteral("Box"));
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto *c = new QCheckBox(caption);
    c->setObjectName(QString::fromLatin1(name));
    c->setMinimumHeight(TouchHeight);
    SetTextRole(c, TTextRole::Body);
    auto *l = new QLabel(note);
    l->setObjectName(QString::fromLatin1(name) + QStringLiteral("Note"));
    l->setWordWrap(true);
    SetTextRole(l, TTextRole::Caption);
    v->addWidget(c);
    v->addWidget(l);
    // The row gets an empty caption because the check box already carries the text.
    QWidget *row = r.Row(box, QString());
    // The check box is nested in a box, so its row is noted on it as a property. Callers such as
    // LoadRestsSwitchSwitch hold only the check box and still hide the whole row, note included.
    c->setProperty("settingsRow", QVariant::fromValue(static_cast<QObject *>(row)));
    c->setProperty("settingsLabel", caption);
    return c;
}

// One position of the ProductTypes string; LoadOptions compares with "1", so both sides must keep
// the same characters.
QChar flag(bool on)
{
    return on ? u'1' : u'0';
}

} // namespace

// The header gives the control pointers no initial value, so each of them has to be assigned here
// before LoadOptions or SaveOptions touches it.
TExchangeOptionsFrame::TExchangeOptionsFrame(QWidget *parent) : TMyBaseFrame(parent)
{
    setObjectName(QStringLiteral("ExchangeOptionsFrame"));
    TSettingsRows r(this);
    AutoExchangeSwitch = r.Switch("AutoExchangeSwitch", QStringLiteral("Выполнять обмен автоматически"));
    // The position in this list is the stored ExchangeType: 0 for the first format, 1 for the
    // second, 2 for the third. A new format belongs at the end, otherwise channels already stored
    // would change their meaning.
    ExchangeTypeComboBox = r.Combo("ExchangeTypeComboBox", QStringLiteral("Формат обмена с учетной программой"),
                                   {QStringLiteral("Формат Штрих-М кассир"),
                                    QStringLiteral("Формат АТОЛ Frontol (для старых 1С)"),
                                    QStringLiteral("Формат АТОЛ Frontol 6")});
    // Here too the position is stored: 0 means all registers, and 1 or 2 happens to equal the
    // register number in the caption.
    FRNumberComboBox = r.Combo("FRNumberComboBox", QStringLiteral("Фильтр по ККМ для выгрузки"),
                               {QStringLiteral("Все ФР"), QStringLiteral("Только ФР 1"), QStringLiteral("Только ФР 2")});
    KKMNumberEdit = r.Edit("KKMNumberEdit", QStringLiteral("Номер кассы для учетной системы"));
    // EditWithButton returns the edit and hands its button back through the last argument. The
    // five buttons made this way are connected to choosePath together at the end of the
    // constructor.
    ExchangeSpravFileEdit = r.EditWithButton(
        "ExchangeSpravFileEdit",
        QStringLiteral("Путь к файлу справочника товаров (допускается указание маски файла. Например, "
                       "C:\\Обмен\\Товары*.txt)"),
        "ChoiceSpravFileButton", &ChoiceSpravFileButton);
    ExchangeFlagFileEdit = r.EditWithButton("ExchangeFlagFileEdit", QStringLiteral("Путь к файлу флага загрузки"),
                                            "ChoiceFlagFileButton", &ChoiceFlagFileButton);
    ExchangeZFileEdit = r.EditWithButton("ExchangeZFileEdit", QStringLiteral("Путь к файлу выгрузки смены"),
                                         "ChoiceSmenaFileButton", &ChoiceSmenaFileButton);
    ServiceFlagFileEdit = r.EditWithButton("ServiceFlagFileEdit", QStringLiteral("Путь к файлу-флагу команд от УС"),
                                           "ChoiseServiceFlagFileButton", &ChoiseServiceFlagFileButton);
    ExchangeOperativeFileEdit =
        r.EditWithButton("ExchangeOperativeFileEdit", QStringLiteral("Путь к файлу выгрузки оперативной сводки"),
                         "ExchangeOperativeFileChoiceButton", &ExchangeOperativeFileChoiceButton);
    ExchangeZFileAddShiftSwitch = r.Switch("ExchangeZFileAddShiftSwitch",
                                           QStringLiteral("При выгрузке добавить номер смены к имени файла"));
    // By its caption the depth counts the current shift: 1 exports that one alone, 3 exports it
    // and the two before it.
    ExchangeShiftsCountEdit = r.Edit(
        "ExchangeShiftsCountEdit",
        QStringLiteral("Глубина выгрузки смен (1- только текущая, иначе текущая и N-1 предыдущих)"));

    r.Header(QStringLiteral("Дополнительные настройки"));
    // One variable serves all the grouped rows: each hbox call points it at the newest layout, so
    // a group must be filled before the next one is created.
    QHBoxLayout *h = nullptr;
    QWidget *types = hbox("ProductTypesBox", &h);
    // These three boxes stand in the order of the characters in ProductTypes; LoadOptions and
    // SaveOptions rely on the same order.
    ExchangeAlcCheckBox = boxItem(h, "ExchangeAlcCheckBox", QStringLiteral("Алкоголь с маркой"));
    ExchangeBeerCheckBox = boxItem(h, "ExchangeBeerCheckBox", QStringLiteral("Алкоголь без марки"));
    ExchangeNotAlcCheckBox = boxItem(h, "ExchangeNotAlcCheckBox", QStringLiteral("Не алкоголь"));
    r.Row(types, QStringLiteral("Типы товара для выгрузки"));

    r.Header(QStringLiteral("Выгрузка документов"));
    QWidget *docs = hbox("DocsBox", &h);
    ExchangeEGAISDocsCheckBox = boxItem(h, "ExchangeEGAISDocsCheckBox", QStringLiteral("документы ЕГАИС"));
    ExchangeRestsDocsCheckBox = boxItem(h, "ExchangeRestsDocsCheckBox", QStringLiteral("Документы склада"));
    ExchangeSalesCheckBox = boxItem(h, "ExchangeSalesCheckBox", QStringLiteral("Продажи по сменам"));
    r.Row(docs, QStringLiteral("Виды документов"));
    // Of use only with the sales export, so ExchangeSalesCheckBoxChange shows this row only while
    // that box is ticked.
    SalesDocsShablonEdit = r.Edit("SalesDocsShablonEdit",
                                  QStringLiteral("    Шаблон имени файла выгрузки продаж\n"
                                                 "     [смена][инн][кпп][дата][фр][фсрарид]"));

    r.Header(QStringLiteral("Параметры загрузки"));
    ExchangeIgnoreClearFlagSwitch =
        twoLine(r, "ExchangeIgnoreClearFlagSwitch", QStringLiteral("Игнорировать флаг очистки справочника"),
                     QStringLiteral("Не очищать справочник при обмене (чтобы сохранялись дополнительные реквизиты)"));
    ClearFlagAllProductSwitch = twoLine(r, "ClearFlagAllProductSwitch", QStringLiteral("Очищать весь справочник по флагу"),
                     QStringLiteral("При получении флага очистки, очищать все товары справочника. Иначе только ранее загруженные"));
    ExchangeFindProductByExchangeCodSwitch =
        twoLine(r, "ExchangeFindProductByExchangeCodSwitch", QStringLiteral("Искать товар только по коду учетной системы"),
                     QStringLiteral("При импорте не пытаться искать товар по короткому и штрихкоду"));
    ExchangeDontLoadPriceSwitch = twoLine(r, "ExchangeDontLoadPriceSwitch", QStringLiteral("Не загружать цену товара из учетной системы"),
                     QStringLiteral("Загружать цену только при первоначальной загрузке, в дальнейшем кассир устанавливает цену сам"));
    ClearProductBarcodesSwitch =
        twoLine(r, "ClearProductBarcodesSwitch", QStringLiteral("Очищать список штрихкодов товара при загрузке"),
                     QStringLiteral("В карточке останутся только штрихкоды из УС"));
    LoadRestsSwitch = twoLine(r, "LoadRestsSwitch", QStringLiteral("Загружать остаток товара"),
                     QStringLiteral("Если УС передает остаток, то будет создаваться документ инвентаризации"));
    // The leading spaces in both texts set this switch under "Загружать остаток товара", on which
    // it depends and with which its row appears.
    LoadZeroRestsSwitch = twoLine(r, "LoadZeroRestsSwitch", QStringLiteral("    Загружать нулевой остаток"),
                     QStringLiteral("    Обнулять остаток, если из УС передается 0"));

    r.Header(QStringLiteral("Параметры выгрузки"));
    ExchangeRewriteFileSwitch = twoLine(r, "ExchangeRewriteFileSwitch", QStringLiteral("При выгрузке продаж, перезаписывать предыдущий файл"),
                     QStringLiteral("Иначе, данные новых продаж будут дописываться в файл, пока учетная система его не удалит"));
    ExchangeOnlyImportedProductSwitch =
        twoLine(r, "ExchangeOnlyImportedProductSwitch", QStringLiteral("Выгружать продажи только импортированных товаров"),
                     QStringLiteral("В отчет по смене не будут включены созданные на кассе товары"));
    // Stored by position as ProductCodType, 0 to 2, so the order of these items is part of the
    // stored format.
    productCodComboBox = r.Combo("productCodComboBox", QStringLiteral("В качестве кода товара выгружать"),
                                 {QStringLiteral("Код в учетной системе"), QStringLiteral("Штрихкод или код товара"),
                                  QStringLiteral("Код алкогольной продукции")});
    ExchangeExportCreatedProductSwitch =
        twoLine(r, "ExchangeExportCreatedProductSwitch", QStringLiteral("Выгружать информацию о созданных на кассе товарах"),
                     QStringLiteral("В отчет по смене будут включаться реквизиты созданных товаров"));

    r.Header(QStringLiteral("Настройки обмена FTP"));
    // Kept out of m_ftpRows on purpose: it governs the visibility of those rows and must stay on
    // screen to be switched on again.
    SendFTPSwitch = r.Switch("SendFTPSwitch", QStringLiteral("Использовать обмен через FTP"));
    // Host and port share one row, which TSettingsRows::Edit does not give, so both edits are made
    // by hand. The host takes the spare width and the port stays within 120 pixels.
    QWidget *hostBox = hbox("FTPHostBox", &h);
    FTPHostEdit = new QLineEdit;
    FTPHostEdit->setObjectName(QStringLiteral("FTPHostEdit"));
    FTPHostEdit->setMinimumHeight(TouchHeight);
    SetTextRole(FTPHostEdit, TTextRole::Body);
    auto *portLabel = new QLabel(QStringLiteral("Порт:"));
    SetTextRole(portLabel, TTextRole::Body);
    FTPPortEdit = new QLineEdit;
    FTPPortEdit->setObjectName(QStringLiteral("FTPPortEdit"));
    FTPPortEdit->setMinimumHeight(TouchHeight);
    FTPPortEdit->setMaximumWidth(120);
    SetTextRole(FTPPortEdit, TTextRole::Body);
    h->addWidget(FTPHostEdit, 1);
    h->addWidget(portLabel);
    h->addWidget(FTPPortEdit);
    // Rows collected in m_ftpRows are hidden and shown together by SendFTPSwitchSwitch; an FTP row
    // that is left out would stay visible with FTP off.
    m_ftpRows << r.Row(hostBox, QStringLiteral("FTP host (без указания ftp://)"));
    // The row's caption speaks of the host, so the port edit is given its own label text through
    // the same property that twoLine sets.
    FTPPortEdit->setProperty("settingsLabel", QStringLiteral("Порт:"));
    FTPPathEdit = r.Edit("FTPPathEdit", QStringLiteral("Папка на FTP "));
    FTPUsernameEdit = r.Edit("FTPUsernameEdit", QStringLiteral("FTP username"));
    FTPPasswordEdit = r.Edit("FTPPasswordEdit", QStringLiteral("FTP password"), true);
    // The page's own addition: the channel's explicit FTPS switch.
    FTPUseTLSSwitch = r.Switch("FTPUseTLSSwitch", QStringLiteral("Защищенное соединение (FTPS)"));
    QWidget *testBox = hbox("TestFTPBox", &h);
    TestFTPButton = new QPushButton(QStringLiteral("Проверить соединение"));
    TestFTPButton->setObjectName(QStringLiteral("TestFTPButton"));
    TestFTPButton->setMinimumHeight(TouchHeight);
    // Without focus the button does not take the keyboard away from the field being edited when it
    // is pressed.
    TestFTPButton->setFocusPolicy(Qt::NoFocus);
    SetTextRole(TestFTPButton, TTextRole::Body);
    TestFTPLabel = new QLabel;
    TestFTPLabel->setObjectName(QStringLiteral("TestFTPLabel"));
    TestFTPLabel->setWordWrap(true);
    SetTextRole(TestFTPLabel, TTextRole::Body);
    h->addWidget(TestFTPButton);
    h->addWidget(TestFTPLabel, 1);
    m_ftpRows << r.Row(testBox, QString());
    // Edit and Switch return the control and not its row, so the row is looked up afterwards. The
    // casts give the braced list a single element type. With the host and test rows this makes six
    // rows in m_ftpRows.
    for (QWidget *w : {static_cast<QWidget *>(FTPPathEdit), static_cast<QWidget *>(FTPUsernameEdit),
                       static_cast<QWidget *>(FTPPasswordEdit), static_cast<QWidget *>(FTPUseTLSSwitch)})
        m_ftpRows << SettingsRowOf(w);
    r.Stretch();

    // The toggled signal also comes from setChecked, but only when the state really changes, which
    // is why LoadOptions calls the same three handlers itself.
    connect(SendFTPSwitch, &QCheckBox::toggled, this, [this] { SendFTPSwitchSwitch(); });
    connect(LoadRestsSwitch, &QCheckBox::toggled, this, [this] { LoadRestsSwitchSwitch(); });
    connect(ExchangeSalesCheckBox, &QCheckBox::toggled, this, [this] { ExchangeSalesCheckBoxChange(); });
    connect(TestFTPButton, &QPushButton::clicked, this, [this] { TestFTPButtonClick(); });
    // Each lambda keeps its own copy of the edit pointer through "e = edit", so a button always
    // fills the edit it is paired with after the loop has ended.
    for (auto [button, edit] : {std::pair{ChoiceSpravFileButton, ExchangeSpravFileEdit},
                                std::pair{ChoiceFlagFileButton, ExchangeFlagFileEdit},
                                std::pair{ChoiceSmenaFileButton, ExchangeZFileEdit},
                                std::pair{ChoiseServiceFlagFileButton, ServiceFlagFileEdit},
                                std::pair{ExchangeOperativeFileChoiceButton, ExchangeOperativeFileEdit}})
        connect(button, &QPushButton::clicked, this, [this, e = edit] { choosePath(e); });
}

// Can be called again with another number: the controls, the record and the channel to be saved
// all move to the new channel, and what was typed but not saved is replaced.
void TExchangeOptionsFrame::LoadOptions(int number)
{
    fNumber = number;
    // Starts from a fresh record, so nothing of a channel loaded earlier can remain in a field
    // that the loading leaves alone.
    ExcOptions = TExchangeParams();
    Options->LoadExchangeParams(number, ExcOptions);
    const TExchangeParams &p = ExcOptions;
    AutoExchangeSwitch->setChecked(p.AutoExchange);
    SelectIndex(ExchangeTypeComboBox, p.ExchangeType);
    SelectIndex(FRNumberComboBox, p.FRNumber);
    KKMNumberEdit->setText(QString::number(p.KKMNumber));
    ExchangeSpravFileEdit->setText(p.SpravFile);
    ExchangeFlagFileEdit->setText(p.FlagFile);
    ExchangeZFileEdit->setText(p.ZFile);
    ServiceFlagFileEdit->setText(p.ServiceFlagFile);
    ExchangeOperativeFileEdit->setText(p.OperativeFile);
    ExchangeZFileAddShiftSwitch->setChecked(p.ZFileAddShift);
    ExchangeShiftsCountEdit->setText(QString::number(p.ShiftsCount));
    // Position 0 is alcohol with a mark, 1 alcohol without one, 2 other goods: "101" ticks the
    // first and the third box. For a string that is too short, mid returns an empty string, so the
    // missing positions are read as not ticked.
    ExchangeAlcCheckBox->setChecked(p.ProductTypes.mid(0, 1) == u"1");
    ExchangeBeerCheckBox->setChecked(p.ProductTypes.mid(1, 1) == u"1");
    ExchangeNotAlcCheckBox->setChecked(p.ProductTypes.mid(2, 1) == u"1");
    ExchangeEGAISDocsCheckBox->setChecked(p.EGAISDocs);
    ExchangeRestsDocsCheckBox->setChecked(p.RestsDocs);
    ExchangeSalesCheckBox->setChecked(p.SalesDocs);
    SalesDocsShablonEdit->setText(p.SalesDocsShablon);
    ExchangeIgnoreClearFlagSwitch->setChecked(p.IgnoreClearFlag);
    ClearFlagAllProductSwitch->setChecked(p.ClearFlagAllProduct);
    ExchangeFindProductByExchangeCodSwitch->setChecked(p.FindProductByExchangeCod);
    ExchangeDontLoadPriceSwitch->setChecked(p.DontLoadPrice);
    ClearProductBarcodesSwitch->setChecked(p.ClearProductBarcodes);
    LoadRestsSwitch->setChecked(p.LoadRests);
    LoadZeroRestsSwitch->setChecked(p.LoadZeroRests);
    ExchangeRewriteFileSwitch->setChecked(p.RewriteFile);
    ExchangeOnlyImportedProductSwitch->setChecked(p.OnlyImportedProduct);
    SelectIndex(productCodComboBox, p.ProductCodType);
    ExchangeExportCreatedProductSwitch->setChecked(p.ExportCreatedProduct);
    SendFTPSwitch->setChecked(p.SendFTP);
    FTPHostEdit->setText(p.FTPHost);
    FTPPortEdit->setText(QString::number(p.FTPPort));
    FTPPathEdit->setText(p.FTPPath);
    FTPUsernameEdit->setText(p.FTPUser);
    FTPPasswordEdit->setText(p.FTPPass);
    FTPUseTLSSwitch->setChecked(p.FTPUseTLS);
    // The result of an earlier test belongs to the values that have just been replaced.
    TestFTPLabel->clear();
    // Called outright because toggled stays silent when the loaded state equals the current one. A
    // new page with FTP switched off in the settings would otherwise keep its FTP rows in view.
    SendFTPSwitchSwitch();
    LoadRestsSwitchSwitch();
    ExchangeSalesCheckBoxChange();
}

// Works on the record filled by LoadOptions, so a parameter that has no control on this page goes
// back as it was loaded. Needs a preceding LoadOptions, without which fNumber is still 0.
void TExchangeOptionsFrame::SaveOptions()
{
    // Converted first, so a bad number leaves the stored channel untouched.
    const int kkm = StrictInt(KKMNumberEdit);
    const int shifts = StrictInt(ExchangeShiftsCountEdit);
    // The port is converted even while FTP is off and its row hidden, so it has to hold a whole
    // number then too. All three conversions precede the first assignment, so a failure leaves
    // ExcOptions unchanged as well.
    const int port = StrictInt(FTPPortEdit);
    TExchangeParams &p = ExcOptions;
    p.AutoExchange = AutoExchangeSwitch->isChecked();
    p.ExchangeType = ExchangeTypeComboBox->currentIndex();
    p.FRNumber = FRNumberComboBox->currentIndex();
    p.KKMNumber = kkm;
    p.SpravFile = ExchangeSpravFileEdit->text();
    p.FlagFile = ExchangeFlagFileEdit->text();
    p.ZFile = ExchangeZFileEdit->text();
    p.ServiceFlagFile = ServiceFlagFileEdit->text();
    p.OperativeFile = ExchangeOperativeFileEdit->text();
    p.ZFileAddShift = ExchangeZFileAddShiftSwitch->isChecked();
    p.ShiftsCount = shifts;
    // Writes the characters in the order LoadOptions reads them: the first and third boxes ticked
    // give "101", none gives "000". The empty QString in front makes each plus append a character
    // to a string.
    p.ProductTypes = QString() + flag(ExchangeAlcCheckBox->isChecked()) + flag(ExchangeBeerCheckBox->isChecked()) +
                     flag(ExchangeNotAlcCheckBox->isChecked());
    p.EGAISDocs = ExchangeEGAISDocsCheckBox->isChecked();
    p.RestsDocs = ExchangeRestsDocsCheckBox->isChecked();
    p.SalesDocs = ExchangeSalesCheckBox->isChecked();
    p.SalesDocsShablon = SalesDocsShablonEdit->text();
    p.IgnoreClearFlag = ExchangeIgnoreClearFlagSwitch->isChecked();
    p.ClearFlagAllProduct = ClearFlagAllProductSwitch->isChecked();
    p.FindProductByExchangeCod = ExchangeFindProductByExchangeCodSwitch->isChecked();
    p.DontLoadPrice = ExchangeDontLoadPriceSwitch->isChecked();
    p.ClearProductBarcodes = ClearProductBarcodesSwitch->isChecked();
    p.LoadRests = LoadRestsSwitch->isChecked();
    // Saved from the switch even while its row is hidden, so the choice is still there when
    // loading of stock is switched on again.
    p.LoadZeroRests = LoadZeroRestsSwitch->isChecked();
    p.RewriteFile = ExchangeRewriteFileSwitch->isChecked();
    p.OnlyImportedProduct = ExchangeOnlyImportedProductSwitch->isChecked();
    p.ProductCodType = productCodComboBox->currentIndex();
    p.ExportCreatedProduct = ExchangeExportCreatedProductSwitch->isChecked();
    p.SendFTP = SendFTPSwitch->isChecked();
    // The FTP fields are stored whether or not SendFTP is set; switching FTP off for a while does
    // not lose the connection data.
    p.FTPHost = FTPHostEdit->text();
    p.FTPPort = port;
    p.FTPPath = FTPPathEdit->text();
    p.FTPUser = FTPUsernameEdit->text();
    p.FTPPass = FTPPasswordEdit->text();
    p.FTPUseTLS = FTPUseTLSSwitch->isChecked();
    // The only write to the settings, made once the whole record is filled.
    Options->SaveExchangeParams(fNumber, p);
}

// Only visibility changes here; the hidden edits keep their text, and SaveOptions still reads it.
void TExchangeOptionsFrame::SendFTPSwitchSwitch()
{
    const bool on = SendFTPSwitch->isChecked();
    for (QWidget *row : m_ftpRows)
        row->setVisible(on);
}

// Passes the check box, not a row: twoLine has noted the row on it, so the switch and its note go
// together.
void TExchangeOptionsFrame::LoadRestsSwitchSwitch()
{
    SetRowVisible(LoadZeroRestsSwitch, LoadRestsSwitch->isChecked());
}

void TExchangeOptionsFrame::ExchangeSalesCheckBoxChange()
{
    SetRowVisible(SalesDocsShablonEdit, ExchangeSalesCheckBox->isChecked());
}

// Every outcome ends as text in TestFTPLabel. The values come from the edits, so a connection can
// be tried before it is saved.
void TExchangeOptionsFrame::TestFTPButtonClick()
{
    // Cleared first, so an earlier result is not left standing if the new attempt ends without
    // one.
    TestFTPLabel->clear();
    int port = 0;
    // Only the conversion of the port is guarded. A port such as "21x" is reported in the label
    // and the method returns before a connection is attempted.
    try {
        port = StrictInt(FTPPortEdit);
    } catch (const TBadSettingValue &e) {
        TestFTPLabel->setText(QStringLiteral("Ошибка: ") + QString::fromUtf8(e.what()));
        return;
    }
    // Lives for this one click: the tested parameters go away with the object when the method
    // returns.
    TFTPDataModule ftp;
    // Set before TestConnection, because the choice between plain and protected connection has to
    // be known when connecting.
    ftp.SetUseTLS(FTPUseTLSSwitch->isChecked());
    QString error;
    if (ftp.TestConnection(FTPHostEdit->text(), port, FTPPathEdit->text(), FTPUsernameEdit->text(),
                           FTPPasswordEdit->text(), error))
        TestFTPLabel->setText(QStringLiteral("Соединение прошло без ошибок"));
    else {
        // The server's own words may echo what was sent; the password never shows.
        if (!FTPPasswordEdit->text().isEmpty())
            error.replace(FTPPasswordEdit->text(), QStringLiteral("***"));
        // By now the password is masked: with the password "qwe", a reply "530 qwe" is shown as
        // "530 ***". The check for an empty password matters, since replacing an empty string
        // would put the stars between all the characters of the message.
        TestFTPLabel->setText(QStringLiteral("Ошибка: ") + error);
    }
}

// Serves all five path buttons; the edit to fill comes from the lambda that was connected to the
// button.
void TExchangeOptionsFrame::choosePath(QLineEdit *edit)
{
    // A copy goes to the dialog, which takes the current path and returns the chosen one in the
    // same variable. The edit is changed only when SelectFile reports success, so cancelling keeps
    // the old path.
    QString path = edit->text();
    if (SelectFile(false, path, FileFilter::All, this))
        edit->setText(path);
}
