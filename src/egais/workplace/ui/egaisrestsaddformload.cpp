// The act editor's loaders: the rests page, the load menu and its files.
#include "catalog/dbkassadatamodule.h"
#include "catalog/product.h"
#include "core/datetimeutils.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "core/ui/mainuiservices.h"
#include "core/ui/widgetuserinteraction.h"
#include "core/userinteraction.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egais.h"
#include "egais/egaisdocs.h"
#include "egais/markarhivdatamodule.h"
#include "egais/workplace/acteditordoc.h"
#include "egais/workplace/ui/egaisrestsaddform.h"
#include "egais/workplace/sendoutcome.h"
#include "egais/workplace/ui/egaisselectdocform.h"
#include "egais/workplace/ui/egaisspravform.h"
#include "egais/workplace/ui/egaisinventform.h"
#include "core/ui/valuelabel.h"

#include <QButtonGroup>
#include <QEventLoop>
#include <QThread>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Stands in as the product's FullName when a row needs a product card that LoadProduct did not
// find. The card is saved under this text only after queryProduct has returned true, so the name
// also tells that a request for the real card went out.
const QString Placeholder = QStringLiteral("Новый товар. Ждет обновления справочника ЕГАИС");

// Radio buttons of one option in a group box of their own.
QGroupBox *Options3(QWidget *parent, QVBoxLayout *into, const QString &caption, const QList<std::pair<QRadioButton **, QString>> &buttons,
                    const QStringList &names, int checked)
{
    auto *box = new QGroupBox(caption, parent);
    auto *l = new QVBoxLayout(box);
    auto *group = new QButtonGroup(box);
    int i = 0;
    for (const auto &[slot, text] : buttons) {
        *slot = new QRadioButton(text, box);
        (*slot)->setObjectName(names[i]);
        (*slot)->setMinimumHeight(TBaseForm::TouchButtonHeight);
        (*slot)->setChecked(i == checked);
        // The group makes the buttons of this option exclusive among themselves, so a choice in
        // one box leaves the other boxes alone.
        group->addButton(*slot);
        l->addWidget(*slot);
        ++i;
    }
    into->addWidget(box);
    return box;
}

// Expects a filled organisation: an empty one would give just " /". ShowAddRestsPage therefore
// substitutes its own text when Cod is below 1, and FilterContragentButtonClick calls this only
// after a choice with a ClientRegId. The function of the same name beside the header pages does
// its own empty check; both have internal linkage, so they clash only if the two sources are
// compiled as one unit.
QString OrganisationText(const TEGAISContragent &c)
{
    return c.Name() + QStringLiteral(" ") + c.INN + QStringLiteral("/") + c.KPP;
}

} // namespace

// Builds the page where the user narrows down which rests to load. The radio buttons are the only
// store of these choices: ConfirmLoadRestsButtonClick reads them when the load starts, so a new
// option here needs a matching code there. The preselected buttons are warehouse rests, "Все" for
// the three filters and a load without a range.
QWidget *TEGAISRestsAddForm::BuildAddRestsPage()
{
    auto *page = new QWidget(MainTabControl);
    page->setObjectName(QStringLiteral("AddRestsTabItem"));
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    auto *c = new QWidget(scroll);
    auto *l = new QVBoxLayout(c);
    scroll->setWidget(c);
    outer->addWidget(scroll);
    l->addWidget(new QLabel(QStringLiteral("Загрузка остатков ЕГАИС в документ"), c));
    Options3(c, l, QStringLiteral("Регистр остатков"),
             {{&Registr1RadioButton, QStringLiteral("Остатки склада")}, {&Registr2RadioButton, QStringLiteral("Остатки магазина")}},
             {QStringLiteral("Registr1RadioButton"), QStringLiteral("Registr2RadioButton")}, 0);
    Options3(c, l, QStringLiteral("Тип партии"),
             {{&PartyonPartyRadioButton, QStringLiteral("Партионные")},
              {&MarkedPatryRadioButton, QStringLiteral("Помарочные")},
              {&AllPartyRadioButton, QStringLiteral("Все")}},
             {QStringLiteral("PartyonPartyRadioButton"), QStringLiteral("MarkedPatryRadioButton"), QStringLiteral("AllPartyRadioButton")}, 2);
    Options3(c, l, QStringLiteral("Тип товара"),
             {{&MarkedProductsRadioButton, QStringLiteral("Маркированные")},
              {&NotMarkedProductsRadioButton, QStringLiteral("Не маркированные")},
              {&AllProductsRadioButton, QStringLiteral("Все")}},
             {QStringLiteral("MarkedProductsRadioButton"), QStringLiteral("NotMarkedProductsRadioButton"),
              QStringLiteral("AllProductsRadioButton")},
             2);
    Options3(c, l, QStringLiteral("Вид фасовки"),
             {{&NotWeightRadioButton, QStringLiteral("Штучный")},
              {&WeightRadioButton, QStringLiteral("Разливной")},
              {&AllWeightRadioButton, QStringLiteral("Все")}},
             {QStringLiteral("NotWeightRadioButton"), QStringLiteral("WeightRadioButton"), QStringLiteral("AllWeightRadioButton")}, 2);
    QGroupBox *how = Options3(c, l, QStringLiteral("Как загружать"),
                              {{&RadioButton1, QStringLiteral("Все")}, {&DiapazonRadioButton, QStringLiteral("Частями")}},
                              {QStringLiteral("RadioButton1"), QStringLiteral("DiapazonRadioButton")}, 0);
    // The range fields live inside the "Как загружать" box, below its radio buttons, so that one
    // setVisible call on this widget shows or hides both edits with their labels.
    DiapazonListBoxItem = new QWidget(how);
    DiapazonListBoxItem->setObjectName(QStringLiteral("DiapazonListBoxItem"));
    auto *range = new QHBoxLayout(DiapazonListBoxItem);
    FromEdit = new QLineEdit(DiapazonListBoxItem);
    FromEdit->setObjectName(QStringLiteral("FromEdit"));
    ToEdit = new QLineEdit(DiapazonListBoxItem);
    ToEdit->setObjectName(QStringLiteral("ToEdit"));
    for (QLineEdit *e : {FromEdit, ToEdit})
        e->setMinimumHeight(TouchButtonHeight);
    range->addWidget(new QLabel(QStringLiteral("Выберите диапазон с"), DiapazonListBoxItem));
    range->addWidget(FromEdit);
    range->addWidget(new QLabel(QStringLiteral("по"), DiapazonListBoxItem));
    range->addWidget(ToEdit);
    how->layout()->addWidget(DiapazonListBoxItem);
    LoadSpravABCheckBox = new QCheckBox(QStringLiteral("Заполнять справки А и Б по поступлениям"), how);
    LoadSpravABCheckBox->setObjectName(QStringLiteral("LoadSpravABCheckBox"));
    LoadMarksCheckBox = new QCheckBox(QStringLiteral("Заполнять марки в строке по остаткам марок"), how);
    LoadMarksCheckBox->setObjectName(QStringLiteral("LoadMarksCheckBox"));
    LoadFromTransferToShopCheckBox = new QCheckBox(QStringLiteral("Заполнять справки Б по перемещениям на магазин"), how);
    LoadFromTransferToShopCheckBox->setObjectName(QStringLiteral("LoadFromTransferToShopCheckBox"));
    for (QCheckBox *b : {LoadSpravABCheckBox, LoadMarksCheckBox, LoadFromTransferToShopCheckBox}) {
        b->setMinimumHeight(TouchButtonHeight);
        how->layout()->addWidget(b);
    }
    auto *supplier = new QGroupBox(QStringLiteral("Отбор по поставщику"), c);
    auto *sl = new QHBoxLayout(supplier);
    FilterContragentLabel = new TValueLabel(supplier, 2);
    FilterContragentLabel->setObjectName(QStringLiteral("FilterContragentLabel"));
    FilterContragentLabel->setWordWrap(true);
    FilterContragentButton = new QPushButton(QStringLiteral("Выбрать получателя"), supplier);
    FilterContragentButton->setObjectName(QStringLiteral("FilterContragentButton"));
    FilterContragentButton->setMinimumHeight(TouchButtonHeight);
    sl->addWidget(FilterContragentLabel, 1);
    sl->addWidget(FilterContragentButton);
    l->addWidget(supplier);
    ConfirmLoadRestsButton = new QPushButton(QStringLiteral("Загрузить остатки"), c);
    ConfirmLoadRestsButton->setObjectName(QStringLiteral("ConfirmLoadRestsButton"));
    ConfirmLoadRestsButton->setMinimumHeight(TouchButtonHeight);
    l->addWidget(ConfirmLoadRestsButton);
    l->addStretch(1);
    // DiapazonRadioButton starts unchecked and so emits no toggled signal at build time. The
    // explicit hide on the next line sets the initial state, and the signal takes care of later
    // changes.
    connect(DiapazonRadioButton, &QRadioButton::toggled, DiapazonListBoxItem, &QWidget::setVisible);
    DiapazonListBoxItem->setVisible(false);
    connect(FilterContragentButton, &QPushButton::clicked, this, &TEGAISRestsAddForm::FilterContragentButtonClick);
    connect(ConfirmLoadRestsButton, &QPushButton::clicked, this, &TEGAISRestsAddForm::ConfirmLoadRestsButtonClick);
    return page;
}

// Brings the page in line with the present state each time it is shown. The supplier text comes
// from TTN().Consignee, the same field that FilterContragentButtonClick writes and the waybill
// page uses as the recipient, so a recipient picked there also appears here as the supplier
// filter.
void TEGAISRestsAddForm::ShowAddRestsPage()
{
    SetPage(AddRestsTabItem);
    DiapazonListBoxItem->setVisible(DiapazonRadioButton->isChecked());
    FilterContragentLabel->setText(TTN().Consignee.Cod < 1 ? QStringLiteral("Все поставщики") : OrganisationText(TTN().Consignee));
}

void TEGAISRestsAddForm::FilterContragentButtonClick()
{
    auto *sprav = new TEGAISSpravForm(&fEGAIS, this);
    TEGAISContragent chosen;
    // A choice without a ClientRegId is dropped and the former filter stays. The waybill send
    // demands that identifier of the consignee too, and this handler writes to that same
    // consignee.
    if (sprav->GetContragent(chosen) && !chosen.ClientRegId.isEmpty()) {
        TTN().Consignee = chosen;
        FilterContragentLabel->setText(OrganisationText(chosen));
    }
}

// Translates the page into the arguments of TActEditorDoc::LoadRests and runs it through
// RunDocWork, off the interface thread. Range input is checked before anything starts: a value
// that is not an integer gets the focus and ends the method with the document unchanged. Without
// the partial mode both bounds stay 0.
void TEGAISRestsAddForm::ConfirmLoadRestsButtonClick()
{
    int first = 0, last = 0;
    if (DiapazonRadioButton->isChecked()) {
        bool ok = true;
        // An empty lower bound is accepted and means 0, while an empty upper bound fails toInt and
        // returns the focus to ToEdit. For example, an empty FromEdit with 100 in ToEdit passes
        // first = 0 and last = 100.
        if (!FromEdit->text().trimmed().isEmpty())
            first = FromEdit->text().trimmed().toInt(&ok);
        if (!ok) {
            FromEdit->setFocus();
            return;
        }
        last = ToEdit->text().trimmed().toInt(&ok);
        if (!ok) {
            ToEdit->setFocus();
            return;
        }
    }
    const int registr = Registr2RadioButton->isChecked() ? 2 : 1;
    // The codes do not follow the order of the buttons: the first button, PartyonPartyRadioButton,
    // gives 2 and the second gives 1. The product and packing lines below number theirs 1 and 2 in
    // button order. In these three a 0 stands for "Все".
    const int party = PartyonPartyRadioButton->isChecked() ? 2 : MarkedPatryRadioButton->isChecked() ? 1 : 0;
    const int product = MarkedProductsRadioButton->isChecked() ? 1 : NotMarkedProductsRadioButton->isChecked() ? 2 : 0;
    const int packing = NotWeightRadioButton->isChecked() ? 1 : WeightRadioButton->isChecked() ? 2 : 0;
    const bool fillAB = LoadSpravABCheckBox->isChecked(), fillMarks = LoadMarksCheckBox->isChecked();
    // This and the values above are read into locals here because the lambda copies them and runs
    // on the worker thread, where widgets must not be touched.
    const int supplier = TTN().Consignee.Cod;
    QPointer<TEGAISRestsAddForm> self(this);
    const QString error = RunDocWork(QStringLiteral("Заполнение строк"), [=](TActEditorDoc &doc) {
        doc.LoadRests(registr, party, product, packing, fillAB, fillMarks, supplier, first, last);
    });
    // RunDocWork spins an event loop, during which the form can be destroyed. Members may be used
    // again only after this check.
    if (!self)
        return;
    // Runs after a failure as well: RunDocWork keeps the rows made before an error, so the user
    // sees them behind the message.
    SetPage(RowsTabItem);
    FillRowsList();
    if (!error.isEmpty())
        UserInteraction(this).Message(QStringLiteral("Ошибка загрузки остатков: ") + error);
}

// Maps the chosen position to a loader, so the order of items and the case numbers must change
// together. A cancelled file dialog needs no handling here: PickFile then returns an empty name,
// and the file loaders return at once on it. The loaders that change rows refill the list
// themselves; case 6 works on m_doc directly and therefore refills it here.
void TEGAISRestsAddForm::LoadButtonClick()
{
    const QStringList items{QStringLiteral("Загрузить из другого документа ЕГАИС"),
                            QStringLiteral("Загрузить из файла XML в формате ЕГАИС"),
                            QStringLiteral("Загрузить марки из файла как новые строки"),
                            QStringLiteral("Загрузить справки Б из файла"),
                            QStringLiteral("Загрузить марки 2 регистра из инвентаризации"),
                            QStringLiteral("Заполнить марки в строках из файла (старые марки для списания)"),
                            QStringLiteral("Установить количество в строках по количеству марок"),
                            QStringLiteral("Запросить справки 1 (А) по строкам")};
    switch (UserInteraction(this).Choice(QStringLiteral("Выберите вариант"), items)) {
    case 0: LoadFromEGAISDocument(); break;
    case 1: LoadFromXMLFile(PickFile(FileFilter::Xml)); break;
    case 2: LoadMarksFileAsRows(PickFile(QString())); break;
    case 3: LoadFormBFile(PickFile(QString())); break;
    case 4: LoadInventoryMarks(); break;
    case 5: LoadOldMarksFile(PickFile(QString())); break;
    case 6:
        m_doc->SetQuantitiesByMarks();
        FillRowsList();
        break;
    case 7: RequestFormAForRows(); break;
    default: break;
    }
}

// Returns the chosen path, or an empty string when the dialog is cancelled. If the ChooseFile
// callback is set, it replaces the dialog completely and its answer is returned unchanged.
QString TEGAISRestsAddForm::PickFile(const QString &Filter)
{
    if (ChooseFile)
        return ChooseFile(Filter);
    QString name;
    // An XML document's file typed without extension is an ".xml" one.
    const QString suffix = Filter == FileFilter::Xml ? QStringLiteral("xml") : QStringLiteral("zip");
    return SelectFile(false, name, Filter, this, suffix) ? name : QString();
}

// Reads the whole file into memory. On an open failure the user has already been told and Data is
// left as it was, so callers just return without a second message.
bool TEGAISRestsAddForm::ReadFile(const QString &FileName, QByteArray &Data)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly)) {
        UserInteraction(this).Message(QStringLiteral("Не удалось прочитать файл ") + FileName + QStringLiteral(": ") + f.errorString());
        return false;
    }
    Data = f.readAll();
    return true;
}

// Copies the rows of a stored document into the current one. The document is parsed first, because
// its Rows are what gets copied, and UpdateDocRowsInfo then works on those parsed rows before
// AddRow sees them. The raw doc pointer is only a view: chosen owns the object and must outlive
// the loop.
void TEGAISRestsAddForm::LoadFromEGAISDocument()
{
    auto *picker = new TEGAISSelectDocForm(fEGAIS, this);
    TEGAISDOCPtr chosen;
    if (!picker->GetDoc(chosen, TEGAISSelectDocForm::AllKinds) || !chosen)
        return;
    auto *doc = dynamic_cast<TEGAISRests *>(chosen.get());
    if (!doc)
        return;
    UserInteraction().BeginWait(QStringLiteral("Загрузка документа"));
    try {
        doc->Parse();
        fEGAIS.DBDataModule().UpdateDocRowsInfo(*doc);
        for (const auto &row : doc->Rows)
            ReportAddRow(m_doc->AddRow(*row));
        // The task goes to both documents because either may be sent later: acts are sent from
        // Rests(), the outgoing waybill from TTN().
        Rests().TaskID = doc->TaskID;
        TTN().TaskID = doc->TaskID;
        if (auto *ttn = dynamic_cast<TEGAISTTN *>(doc)) {
            // For a source of type 14, the outgoing waybill, the same recipient is taken over. For
            // another waybill type its shipper becomes the consignee, which turns the direction
            // round, as for goods going back to whoever sent them.
            TTN().Consignee = ttn->DocType == 14 ? ttn->Consignee : ttn->Shipper;
            TTN().TRANSPORT_REGNUMBER = ttn->TRANSPORT_REGNUMBER;
        }
    } catch (const std::exception &e) {
        // The wait is closed before the message opens. Rows added before the exception stay in the
        // document, hence the refill on this path too.
        UserInteraction().EndWait();
        UserInteraction(this).Message(QStringLiteral("Ошибка загрузки документа: ") + QString::fromUtf8(e.what()));
        FillRowsList();
        return;
    }
    UserInteraction().EndWait();
    FillRowsList();
}

// Reads an XML file as a document of the same type as the one being edited. Source rows without
// marks are added as they stand. A row with marks is split up: each mark that yields a product
// code gets a new row of quantity 1, so three such marks lead to three AddRow calls. An exception
// leaves the rows added so far in place.
void TEGAISRestsAddForm::LoadFromXMLFile(const QString &FileName)
{
    if (FileName.isEmpty())
        return;
    TEGAISDOCPtr loaded = CreateEGAISDocByType(Rests().DocType);
    auto *doc = dynamic_cast<TEGAISRests *>(loaded.get());
    if (!doc)
        return;
    UserInteraction().BeginWait(QStringLiteral("Загрузка данных"));
    try {
        QByteArray data;
        QFile f(FileName);
        // Open and parse failures are thrown rather than handled on the spot, so they share the
        // catch block below, which ends the wait, refills the list and shows the reason.
        if (!f.exists() || !f.open(QIODevice::ReadOnly))
            throw std::runtime_error(QStringLiteral("файл не открывается").toStdString());
        doc->DocType = Rests().DocType;
        doc->XML = QString::fromUtf8(f.readAll());
        doc->Adres = FileName;
        if (!doc->Parse())
            throw std::runtime_error(QStringLiteral("документ не прочитан").toStdString());
        fEGAIS.DBDataModule().UpdateDocRowsInfo(*doc);
        for (const auto &src : doc->Rows) {
            if (src->Marks().empty()) {
                ReportAddRow(m_doc->AddRow(*src));
                continue;
            }
            for (const TEGAISMark *m : src->Marks()) {
                // The product code is derived from the mark itself. A mark that gives none is
                // passed over without a message, since neither a product nor a price could be
                // looked up for it.
                const QString alc = fEGAIS.GetAPCodFromAM(m->Mark);
                if (alc.isEmpty())
                    continue;
                TEGAISRow row;
                fEGAIS.DBDataModule().FillRowByMark(m->Mark, row);
                row.AddMark(m->Mark, false, DateTimeUtils::zeroDateTime(), QString());
                // With no stored card the product is requested, and once the request is accepted a
                // placeholder card is saved, so the next mark with this code can find a card. A
                // failed request is only logged: the row is still added, just without the
                // placeholder name and code.
                if (!fEGAIS.DBDataModule().LoadProduct(alc, row.Product)) {
                    bool queried = false;
                    try {
                        queried = fEGAIS.queryProduct(false, alc);
                    } catch (const std::exception &e) {
                        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("EGAIS"));
                    }
                    if (queried) {
                        row.Product.FullName = Placeholder;
                        row.Product.AlcCod = alc;
                        fEGAIS.DBDataModule().SaveProduct(row.Product, false);
                    }
                }
                row.Quantity = 1;
                row.Price = src->Price;
                // A price in the file wins. At zero, a type 14 document whose row has a BRegID
                // takes the purchase price by form B, and the shop catalogue is then not tried
                // even if that price is zero too. Other rows take the catalogue price when a
                // catalogue module exists and knows the code; otherwise the price stays zero.
                if (row.Price.isZero()) {
                    TProduct card;
                    if (Rests().DocType == 14 && !row.BRegID.isEmpty())
                        row.Price = fEGAIS.DBDataModule().GetPriceZakByFormB(row.BRegID);
                    else if (DBKassaDataModule && DBKassaDataModule->FindByAPCode(alc, card))
                        row.Price = card.Price;
                }
                ReportAddRow(m_doc->AddRow(row));
            }
        }
    } catch (const std::exception &e) {
        UserInteraction().EndWait();
        FillRowsList();
        UserInteraction(this).Message(QStringLiteral("Не удалось прочитать файл ") + FileName + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        return;
    }
    FillRowsList();
    UserInteraction().EndWait();
    UserInteraction(this).Message(QStringLiteral("Акт списания успешно считан из файла\r") + FileName);
}

// Feeds the codes of a file through onReceiveData one at a time, so a code from a file takes the
// same path as one received singly. m_bulk must be set before the first code and cleared after the
// last, or later single codes would still be handled as part of a batch.
void TEGAISRestsAddForm::LoadMarksFileAsRows(const QString &FileName)
{
    if (FileName.isEmpty())
        return;
    QByteArray data;
    if (!ReadFile(FileName, data))
        return;
    const QStringList codes = ReadFirstFields(data);
    UserInteraction().BeginWait(QStringLiteral("Загрузка данных"));
    // One refill at the end instead of one per code.
    QWidget *page = MainTabControl->currentWidget();
    m_bulk = true;
    int done = 0;
    for (const QString &code : codes) {
        onReceiveData(code);
        // Progress is refreshed at each 500th code only. With 1200 codes that means two updates,
        // at 500 / 1200 (about 0.42) and 1000 / 1200 (about 0.83).
        if (++done % 500 == 0)
            UserInteraction().UpdateWait(QStringLiteral("Загрузка данных"), double(done) / codes.size());
    }
    m_bulk = false;
    // Drops the product cache with the end of the batch, so later lookups do not answer from
    // entries kept during it.
    m_productCache.clear();
    UserInteraction().EndWait();
    // onReceiveData may have moved the user to another page. The list is refilled only if the page
    // that was open at the start is still the current one.
    if (page == MainTabControl->currentWidget())
        FillRowsList();
    UserInteraction(this).Message(QStringLiteral("Строки документа успешно считаны из файла\r") + FileName);
}

// Makes one row per form B number in the file. A number that FillRowByFormB does not know is
// collected into errors and the loop goes on, so a single bad line does not stop the rest. The
// final message shows either success or the collected list, while the rows that were found are in
// the document in both cases.
void TEGAISRestsAddForm::LoadFormBFile(const QString &FileName)
{
    if (FileName.isEmpty())
        return;
    QByteArray data;
    if (!ReadFile(FileName, data))
        return;
    const QStringList formBs = ReadFirstFields(data);
    UserInteraction().BeginWait(QStringLiteral("Загрузка данных"));
    QString errors;
    const int kind = Rests().DocType;
    int index = 0;
    for (const QString &formB : formBs) {
        // The position advances before a continue can skip the rest of the body, so unknown
        // numbers are counted as well. It starts from 0.
        const int i = index++;
        TEGAISRow row;
        if (!fEGAIS.DBDataModule().FillRowByFormB(formB, row)) {
            errors += QString::number(i) + QStringLiteral(": не найдена справка Б: ") + formB + QStringLiteral("\r");
            continue;
        }
        if (!fEGAIS.DBDataModule().LoadProduct(row.Product.AlcCod, row.Product)) {
            bool queried = false;
            try {
                queried = fEGAIS.queryProduct(false, row.Product.AlcCod);
            } catch (const std::exception &e) {
                Log().Error(QString::fromUtf8(e.what()), QStringLiteral("EGAIS"));
            }
            if (queried) {
                row.Product.FullName = Placeholder;
                fEGAIS.DBDataModule().SaveProduct(row.Product, false);
            }
        }
        // These types take the rest kept for this very form B as the quantity. The other types ask
        // without a form B, and the result only fills or caps the quantity: with a rest of 5, a
        // quantity of 12 or 0 becomes 5, while 3 stays 3.
        if (kind == 11 || kind == 14 || kind == 20 || kind == 33 || kind == 34) {
            row.Quantity = fEGAIS.DBDataModule().GetProductRest(fEGAIS.FSRARID(), row.Product.Cod, 1, formB);
        } else {
            const double rest = fEGAIS.DBDataModule().GetProductRest(fEGAIS.FSRARID(), row.Product.Cod, 2, QString());
            if (row.Quantity == 0 || row.Quantity > rest)
                row.Quantity = rest;
        }
        // Must follow the quantity and precede AddRow: the method is given the finished row, and
        // what it puts there has to be in place when the row enters the document.
        m_doc->FillMarksFromRests(row);
        ReportAddRow(m_doc->AddRow(row));
    }
    FillRowsList();
    UserInteraction().EndWait();
    UserInteraction(this).Message(errors.isEmpty() ? QStringLiteral("Строки документа успешно считаны из файла\r") + FileName
                                               : QStringLiteral("Ошибки при загрузке:\r") + errors);
}

// Lets the user pick an inventory and hands its loaded contents to m_doc. The callback writes to
// the local chosen by reference, so this relies on SelectItem returning only when the choice is
// over. Without a choice chosen stays 0 and nothing is loaded.
void TEGAISRestsAddForm::LoadInventoryMarks()
{
    // The picker frees itself on close.
    QPointer<TEGAISInventForm> picker = new TEGAISInventForm(fEGAIS, this);
    QPointer<TEGAISRestsAddForm> self(this);
    int chosen = 0;
    // The picker is captured as a QPointer copy, so the callback and the close below can both tell
    // whether the widget still exists.
    picker->SelectItem(QStringLiteral("Выберите инвентаризацию"), this, [&chosen, picker](QObject *) {
        if (picker)
            chosen = picker->GetSelectedItemCod();
    });
    if (picker)
        picker->close();
    if (!self || chosen <= 0)
        return;
    TEGAISInvent invent;
    fEGAIS.DBDataModule().LoadInvent(chosen, invent, true);
    m_doc->LoadInventoryMarks(invent);
    FillRowsList();
}

// Passes the codes to TActEditorDoc::LoadOldMarks together with a function that derives the
// product code from a mark, so the document class needs no TEGAIS object for it. The returned
// count goes into the final message and lets the user compare it with the size of the file.
void TEGAISRestsAddForm::LoadOldMarksFile(const QString &FileName)
{
    if (FileName.isEmpty())
        return;
    QByteArray data;
    if (!ReadFile(FileName, data))
        return;
    UserInteraction().BeginWait(QStringLiteral("Загрузка данных"));
    const int put = m_doc->LoadOldMarks(ReadFirstFields(data), [this](const QString &m) { return fEGAIS.GetAPCodFromAM(m); });
    FillRowsList();
    UserInteraction().EndWait();
    UserInteraction(this).Message(QStringLiteral("Строки документа успешно считаны из файла\r") + FileName + QStringLiteral("\r") +
                              QStringLiteral("Загружено: ") + QString::number(put));
}

// Sends one request per row that has a form A number, one after another, and stops at the first
// failure. The rows themselves are not changed.
void TEGAISRestsAddForm::RequestFormAForRows()
{
    for (const auto &row : Rests().Rows) {
        if (row->ARegID.isEmpty())
            continue;
        const QString formA = row->ARegID;
        QString error;
        bool lost = false;
        // Passing &lost keeps a missing answer local to this request. Without it RunSend would set
        // m_unknown, and the editor would then refuse to send the act or waybill because of a mere
        // query.
        if (!RunSend(QStringLiteral("Отправка запроса"), [formA](TEGAIS &e) { return e.QueryFormF1F2(formA); }, error, &lost)) {
            UserInteraction(this).Message(SendFailureText(QStringLiteral("Ошибка: "), error, lost));
            return;
        }
    }
}

// The file is read and checked on this thread, and only the fill runs in RunDocWork. A file with
// an Error is rejected whole before the document is touched.
void TEGAISRestsAddForm::FillFromShopRestsAndFile(const QString &FileName)
{
    if (FileName.isEmpty())
        return;
    QByteArray data;
    if (!ReadFile(FileName, data))
        return;
    const TWaybillRowsFile file = ReadWaybillRowsFile(data);
    if (!file.Error.isEmpty()) {
        UserInteraction(this).Message(file.Error + QStringLiteral(" файла ") + FileName);
        return;
    }
    const std::vector<TFileRow> rows = file.Rows;
    QPointer<TEGAISRestsAddForm> self(this);
    const QString error = RunDocWork(QStringLiteral("Заполнение строк"), [rows](TActEditorDoc &doc) { doc.FillFromShopRestsAndFile(rows); });
    if (!self)
        return;
    FillRowsList();
    if (!error.isEmpty())
        UserInteraction(this).Message(QStringLiteral("Ошибка заполнения строк: ") + error);
}

// Runs long document work on a worker thread while a local event loop keeps the window alive. The
// worker gets a copy of the rows and its own data modules, and the form takes the rows back only
// after the thread has ended, so the two never share rows and no lock is needed. Returns the error
// text, empty on success; callers must check that the form still exists before using it. A second
// call during a run does nothing and returns the busy text.
QString TEGAISRestsAddForm::RunDocWork(const QString &WaitText, const std::function<void(TActEditorDoc &)> &Work)
{
    if (m_busy)
        return QStringLiteral("Дождитесь окончания начатой операции");
    m_busy = true;
    auto rows = std::make_shared<TEGAISRests>();
    rows->Assign(Rests());
    auto error = std::make_shared<QString>();
    const QString fsrarId = fEGAIS.FSRARID();
    QThread *thread = QThread::create([rows, error, fsrarId, Work] {
        try {
            TDBEGAISDataModule db;
            db.ConnectDB(false);
            // The mark archive is optional. If it cannot be opened, the work still runs and
            // IsSoldMark answers false for each mark.
            std::unique_ptr<TMarkArhivDataModule> arhiv;
            try {
                arhiv = std::make_unique<TMarkArhivDataModule>();
                arhiv->ConnectDB(false);
            } catch (const std::exception &) {
                arhiv.reset();
            }
            TActEditorDoc doc(db, fsrarId);
            doc.Rests.Assign(*rows);
            // A mark counts as sold when ValidateAM returns false. An exception inside the check
            // counts as not sold, so a failing archive does not break off the load. The archive is
            // captured by reference and is declared before doc, so it outlives the lambda stored
            // there.
            doc.IsSoldMark = [&arhiv](const QString &m) {
                if (!arhiv)
                    return false;
                try {
                    QString data;
                    return !arhiv->ValidateAM(m, data);
                } catch (const std::exception &) {
                    return false;
                }
            };
            // This inner catch is what preserves partial results: after an exception in Work
            // control still reaches the move below. If opening the database fails instead, the
            // outer catch runs and rows still holds the copy taken at the start.
            try {
                Work(doc);
            } catch (const std::exception &e) {
                *error = QString::fromUtf8(e.what());
            }
            rows->Rows = std::move(doc.Rests.Rows);
        } catch (const std::exception &e) {
            *error = QString::fromUtf8(e.what());
        }
    });
    UserInteraction().BeginWait(WaitText);
    QEventLoop loop;
    // The loop belongs to this thread, so quit arrives as a queued event. Even a worker that ends
    // before exec() starts will therefore stop the loop.
    connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    QPointer<TEGAISRestsAddForm> self(this);
    thread->start();
    loop.exec();
    // finished is emitted shortly before the thread has really ended, and a QThread must not be
    // deleted while it runs, so the wait comes before the delete.
    thread->wait();
    delete thread;
    UserInteraction().EndWait();
    // If the form was destroyed during the loop, neither m_busy nor the documents exist any more.
    // Only the shared error text can still be used.
    if (!self)
        return *error;
    m_busy = false;
    // Rows already made before a failure stay, as they would on this thread.
    m_doc->SelectedRow = nullptr;
    // NewRow and SelectedRow are cleared before the rows are replaced, because the move on the
    // next line discards the row objects that the editor was working with until now.
    m_doc->NewRow.reset();
    Rests().Rows = std::move(rows->Rows);
    if (!error->isEmpty())
        Log().Error(*error, QStringLiteral("EGAIS"));
    return *error;
}
