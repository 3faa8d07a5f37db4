/*
 * Handles what a user can do with a stored receipt or a whole shift in the archive: printing,
 * cancelling, sending write-off acts, and exporting to files or the office. Shift operations start
 * from a drawer of buttons built once and laid over the right side of the form; each button hides
 * the drawer and then runs its handler. Handlers take their subject from the form's state: aCheck
 * for the receipt page, fSmenaNumber and SelectedFRSerial() for shifts. Dialogs, the register and
 * act sending go through static hooks that can be replaced. Exceptions are caught in the handlers
 * that do the work and shown to the user, and after a change the list or the shift marks are read
 * again from the database.
 */
#include "sale/ui/kassaarhivform.h"

#include "catalog/checkrow.h"
#include "catalog/dbkassadatamodule.h"
#include "core/atomicfile.h"
#include "core/db/transaction.h"
#include "core/log.h"
#include "core/ui/widgetuserinteraction.h"
#include "report/reportdatamodule.h"
#include "report/reportexpression.h"
#include "core/settings/deviceparams.h"
#include "core/settings/options.h"
#include "core/ui/mainuiservices.h"
#include "core/ui/myperiodquery.h"
#include "core/ui/touchfont.h"
#include "core/userinteraction.h"
#include "core/utils.h"
#include "egais/egais.h"
#include "egais/markarhivdatamodule.h"
#include "fiscal/createfr.h"
#include "fiscal/fr.h"
#include "backoffice/exchangedatamodule.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QEventLoop>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

const QString NeedSerial = QStringLiteral("Выберите серийный номер ФР перед выгрузкой!");
const QString Unloading = QStringLiteral("Выгрузка данных");

QString errorText(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

// Text for failure messages. KASSAEGAIS may be null, and then the message simply ends without a
// reason.
QString lastEGAISError()
{
    return KASSAEGAIS ? KASSAEGAIS->LastErrorMessage : QString();
}

// Only answer 0, the OK button, counts as consent. Any other result means the action must not
// start.
bool askOK(const QString &question, QWidget *owner)
{
    return UserInteraction(owner).Question(question, {QStringLiteral("OK"), QStringLiteral("Отмена")}) == 0;
}

// The period dialog run to its answer.
bool periodDialog(QDate &from, QDate &to, QWidget *parent)
{
    bool chosen = false;
    QEventLoop loop;
    auto *query = new TMyPeriodQuery(QStringLiteral("Введите период"), false, from, to, parent, TProc());
    // The dialog can be destroyed while this function still runs, so it is reached through a
    // QPointer, which turns null at that moment instead of dangling.
    QPointer<TMyPeriodQuery> dialog(query);
    // The lambda writes to this function's locals and parameters by reference. That holds because
    // the function does not return before the dialog has been destroyed. Without a call to OKProc,
    // chosen stays false and from and to keep the caller's values.
    query->OKProc = [&, dialog] {
        if (dialog) {
            from = dialog->FromDateEdit->date();
            to = dialog->ToDateEdit->date();
            chosen = true;
        }
    };
    // Destruction of the dialog is the one event that ends the loop, so closing by OK and closing
    // by cancel both lead back to the caller.
    QObject::connect(query, &QObject::destroyed, &loop, &QEventLoop::quit);
    query->ShowMe();
    // If the dialog is already gone when ShowMe returns, its destroyed signal has passed, and
    // entering the loop would wait forever.
    if (dialog)
        loop.exec();
    return chosen;
}

} // namespace

// The hooks are static, so replacing one affects every instance of the form. The file name works
// in both directions: a suggestion goes in and the chosen path comes back. False means the caller
// must stop without writing.
std::function<bool(QString &, const QString &, QWidget *)> TKassaArhivForm::SaveFileDialog =
    [](QString &fileName, const QString &filter, QWidget *parent) { return SelectFile(true, fileName, filter, parent); };
std::function<std::unique_ptr<TFR>(int)> TKassaArhivForm::FRFactory = [](int n) { return CreateFR(n); };
std::function<bool(TSendBeerInEGAISType, const TFRSerial &, int, bool, const QString &)> TKassaArhivForm::SendSmena =
    SendSmenaToEGAIS;
std::function<bool(QDate &, QDate &, QWidget *)> TKassaArhivForm::PeriodDialog = periodDialog;
std::function<void(const QString &)> TKassaArhivForm::OpenLink = OpenURL;

// Builds the drawer as a direct child of the form, outside its layouts, so it can lie over the
// pages; placeOperations therefore has to give it its geometry. It starts hidden.
void TKassaArhivForm::buildOperations()
{
    auto *drawer = new QFrame(this);
    drawer->setFrameShape(QFrame::StyledPanel);
    OperationsMultiView = drawer;
    OperationsMultiView->setObjectName(QStringLiteral("OperationsMultiView"));
    auto *outer = new QVBoxLayout(OperationsMultiView);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(OperationsMultiView);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    auto *v = new QVBoxLayout(content);
    v->setContentsMargins(12, 8, 12, 8);
    // Everything sits on the scroll area, which carries the style's background.
    auto *head = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral("Операции"), content);
    SetTextRole(title, TTextRole::Title);
    auto *close = new QPushButton(QStringLiteral("Закрыть"), content);
    close->setMinimumSize(120, TouchButtonHeight);
    connect(close, &QPushButton::clicked, OperationsMultiView, &QWidget::hide);
    head->addWidget(title, 1);
    head->addWidget(close);
    v->addLayout(head);
    auto group = [&](const char *text) {
        auto *label = new QLabel(QString::fromUtf8(text), content);
        SetTextRole(label, TTextRole::Title);
        v->addWidget(label);
    };
    // Adds one button to the column and ties it to a member function. The drawer is hidden before
    // the handler runs, so the questions and messages the handler opens do not appear with the
    // drawer still spread over the form. The button is returned for handlers and state updates
    // that need it later.
    auto item = [&](const char *text, void (TKassaArhivForm::*handler)()) {
        auto *b = new QPushButton(QString::fromUtf8(text), content);
        b->setMinimumHeight(TouchButtonHeight);
        v->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, handler] {
            OperationsMultiView->hide();
            (this->*handler)();
        });
        return b;
    };
    group("ЕГАИС");
    SendSmenaEGAISButton = item("Отправить акт списания в ЕГАИС", &TKassaArhivForm::SendSmenaEGAISButtonClick);
    ExportAlcSalesButton = item("Сохранить продажи алкоголя в файл", &TKassaArhivForm::ExportAlcSalesButtonClick);
    SaveAlcoMarksToFileButton =
        item("Сохранить марки алкоголя в файл", &TKassaArhivForm::SaveAlcoMarksToFileButtonClick);
    group("Обмен с учетной программой");
    ExportButton = item("Выгрузить отчет о продажах в ОФИС", &TKassaArhivForm::ExportButtonClick);
    ExportPeriodButton = item("Выгрузить отчет о продажах за диапазон смен", &TKassaArhivForm::ExportPeriodButtonClick);
    ReSendOfficeButton = item("Выгрузить повторно в офис", &TKassaArhivForm::ReSendOfficeButtonClick);
    // Stays hidden until updateSmenaMarks finds that the current shift is marked as sent to the
    // office; before that there is nothing to repeat.
    ReSendOfficeButton->hide();
    SaveButton = item("Сохранить в CSV", &TKassaArhivForm::SaveButtonClick);
    group("Отложенные чеки");
    CancelLayOffCheckButton = item("Отмена всех отложенных чеков", &TKassaArhivForm::CancelLayOffCheckButtonClick);
    group("Маркировка товаров");
    ExportMarksButton =
        item("Сохранить продажи маркированных товаров в файл", &TKassaArhivForm::ExportMarksButtonClick);
    SmenaSendedEGAISCheckBox = new QCheckBox(QStringLiteral("Отправлен акт списания в ЕГАИС"), content);
    SmenaSendedEGAISCheckBox->setMinimumHeight(TouchButtonHeight);
    // Shown, not edited.
    SmenaSendedEGAISCheckBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Ignoring the mouse is not enough: with keyboard focus the space key could still toggle the
    // box and make it disagree with the database.
    SmenaSendedEGAISCheckBox->setFocusPolicy(Qt::NoFocus);
    v->addWidget(SmenaSendedEGAISCheckBox);
    v->addStretch();
    scroll->setWidget(content);
    outer->addWidget(scroll);
    OperationsMultiView->hide();
}

// Docks the drawer to the right edge, from the top of MainTabControl down to the bottom of the
// form, so whatever lies above the pages stays reachable. A resize can arrive before
// buildOperations has run, hence the null check.
void TKassaArhivForm::placeOperations()
{
    if (!OperationsMultiView)
        return;
    const int top = MainTabControl->mapTo(this, QPoint(0, 0)).y();
    // Two fifths of the form, but at least 620 pixels and never wider than the form. A width of
    // 1920 gives 768, a width of 1200 gives 620 because 480 is too little, and a width of 600
    // gives 600.
    const int w = qMin(width(), qMax(620, width() * 2 / 5));
    OperationsMultiView->setGeometry(width() - w, top, w, height() - top);
}

void TKassaArhivForm::resizeEvent(QResizeEvent *event)
{
    TBaseForm::resizeEvent(event);
    placeOperations();
}

// Works as a toggle. On opening, the geometry is computed anew because the pages may have moved
// since the last resize, and raise() puts the drawer above sibling widgets created after it.
void TKassaArhivForm::OperationsButtonClick()
{
    if (OperationsMultiView->isVisible()) {
        OperationsMultiView->hide();
        return;
    }
    placeOperations();
    OperationsMultiView->show();
    OperationsMultiView->raise();
}

// Brings the EGAIS check box and the repeat button in line with the database for the selected
// shift and register. Handlers that may change these marks call it afterwards, on failure too, so
// the drawer shows the stored state and not the expected one.
void TKassaArhivForm::updateSmenaMarks()
{
    if (!SmenaSendedEGAISCheckBox)
        return;
    const TFRSerial serial = SelectedFRSerial();
    // Both marks start as false and the database is asked only for a shift number above zero; the
    // initial -1 means no shift. A failed read is logged without a message, and a mark that could
    // not be read counts as not set.
    bool egais = false, office = false;
    try {
        egais = fSmenaNumber > 0 && DBKassaDataModule->isSmenaSendedEGAIS(fSmenaNumber, serial);
        office = fSmenaNumber > 0 && DBKassaDataModule->isSmenaSendedOffice(fSmenaNumber, serial);
    } catch (const std::exception &e) {
        Log().Error(errorText(e), QStringLiteral("TKassaArhivForm.SmenaSpinBoxChange"));
    }
    SmenaSendedEGAISCheckBox->setChecked(egais);
    ReSendOfficeButton->setVisible(office);
}

// Lists the same shift with the same status again and returns to the list page, since the receipt
// that was open may have changed or gone.
void TKassaArhivForm::refill()
{
    FillArhiv(fSmenaNumber, fCheckStatus);
    MainTabControl->setCurrentWidget(ListTabItem);
}

// Guard for exports that need one definite register. Index 0 and the -1 of an empty selection are
// both refused with a message, so callers just return on false.
bool TKassaArhivForm::needSerial()
{
    if (FRComboBox->currentIndex() >= 1)
        return true;
    UserInteraction(this).Message(NeedSerial);
    return false;
}

// ---- the receipt page

void TKassaArhivForm::PrintQRButtonClick()
{
    // The proof of sending depends on the type: a sale carries the SendedEGAIS flag, a return must
    // have a non-empty Response. A receipt of any other type is refused.
    const bool sent = (aCheck.CheckType == ctSale && aCheck.SendedEGAIS) ||
                      (aCheck.CheckType == ctReturn && !aCheck.Response.isEmpty());
    if (!sent) {
        UserInteraction(this).Message(QStringLiteral("Этот чек не отправлен в ЕГАИС!"));
        return;
    }
    if (Options->UseFR()) {
        try {
            std::unique_ptr<TFR> fr = FRFactory(1);
            fr->Connect();
            // The inner try exists to close the connection: on an exception it disconnects and
            // rethrows, and the outer catch reports it. A PrintQR that returns false is not an
            // exception and takes the normal path to DisConnect.
            try {
                // The register keeps why it did not print.
                if (!fr->PrintQR(aCheck, false))
                    UserInteraction(this).Message(QStringLiteral("Ошибка печати QR ЕГАИС: ") + fr->GetLastError());
            } catch (...) {
                fr->DisConnect();
                throw;
            }
            fr->DisConnect();
        } catch (const std::exception &e) {
            ShowFailure(QStringLiteral("Ошибка печати QR ЕГАИС: "), e, QStringLiteral("PrintQR"));
        }
    }
    // Reloads the receipt page from the database by its Cod, after a failed print as well.
    FillCheckInfo(aCheck.Cod);
}

void TKassaArhivForm::DeleteCheckButtonClick()
{
    if (!askOK(QStringLiteral("Удалить документ?"), this))
        return;
    try {
        // What deletion means depends on the document. An opened-bottle document is really
        // removed; a deferred receipt is kept and only gets the status csCanceled. Any other
        // document passes through both branches unchanged.
        if (aCheck.CheckType == ctOpenBottle) {
            // The opened bottles' marks go back to sale with the document's
            // delete: the delete waits uncommitted until they are back, so a
            // failure of either leaves the document and its marks as they were.
            db::Transaction transaction(DBKassaDataModule->KassaDatabase);
            DBKassaDataModule->DeleteCheck(aCheck.Cod);
            TMarkArhivDataModule arhiv;
            arhiv.ConnectDB(false);
            arhiv.AddCheckMarksToArhiv(ptAlcohol, aCheck, true);
            transaction.commit();
        } else if (aCheck.Status == csLayOff) {
            aCheck.Status = csCanceled;
            DBKassaDataModule->SaveCheck(aCheck, false);
        }
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка удаления документа: "), e, QStringLiteral("DeleteCheck"));
    }
    // Runs after a failure too, so the list shows what the database really holds.
    refill();
}

void TKassaArhivForm::CheckLinkLabelClick()
{
    if (!aCheck.url.isEmpty())
        OpenLink(aCheck.url);
}

void TKassaArhivForm::EditButton1Click()
{
    // With no mark selected the clipboard keeps its previous content instead of being emptied.
    if (!RowMarkEdit->text().isEmpty())
        QApplication::clipboard()->setText(RowMarkEdit->text());
}

// ---- shift reports

void TKassaArhivForm::InfoButtonClick()
{
    // Without a fiscal register only the printer report is possible, so the question is skipped.
    if (!Options->UseFR()) {
        PrintZReportonPaper();
        return;
    }
    // The answer is the position in the list, so the order of the texts and the case numbers must
    // change together. An answer outside 0 to 2, such as a cancelled question, prints nothing.
    switch (UserInteraction(this).Choice(QStringLiteral("Выберите вариант отчета"),
                                     {QStringLiteral("Сводный. Печать на принтере (PDF)"),
                                      QStringLiteral("Сводный. Печать на фискальном регистраторе"),
                                      QStringLiteral("Товарный. Печать на фискальном регистраторе")})) {
    case 0: PrintZReportonPaper(); break;
    case 1: PrintZReportonFR(); break;
    case 2: PrintProductReportOnFR(); break;
    default: break;
    }
}

void TKassaArhivForm::PrintZReportonPaper()
{
    try {
        TReportDataModule report;
        if (!report.LoadReport(QStringLiteral("PREDEF/SmenaResult.fr3"))) {
            UserInteraction(this).Message(QStringLiteral("Не найден шаблон отчета PREDEF/SmenaResult.fr3"));
            return;
        }
        const TFRSerial serial = SelectedFRSerial();
        report.SetStandardVariables();
        // The shift number goes in as a bare number, while the serials below are text and have to
        // be quoted to be read as string values.
        report.AddVariable(QStringLiteral("Smena"), QString::number(fSmenaNumber));
        // Values, never expression text taken from the receipts.
        report.AddVariable(QStringLiteral("FRSerialNumber"), TReportExpression::quoted(serial.FRSerialNumber));
        report.AddVariable(QStringLiteral("FNSerialNumber"), TReportExpression::quoted(serial.FNSerialNumber));
        report.PrintLoadedReport(true, this);
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка печати отчета:"), e, QStringLiteral("ShiftReport"));
    }
}

namespace {

// Shared path of both register reports. The text comes from a callback because its line width is
// taken from the FRParams of the register after Connect. The callback reads the database and may
// throw while the connection is open; the inner catch then disconnects before the error is
// reported.
void printOnFR(const std::function<std::unique_ptr<TFR>(int)> &factory,
               const std::function<QString(int width)> &text, QWidget *owner)
{
    try {
        std::unique_ptr<TFR> fr = factory(1);
        fr->Connect();
        try {
            if (!fr->PrintString(text(fr->FRParams.RibbonWidth), false))
                UserInteraction(owner).Message(QStringLiteral("Ошибка печати отчета:") + fr->GetLastError());
            fr->PrintHeader();
        } catch (...) {
            fr->DisConnect();
            throw;
        }
        fr->DisConnect();
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка печати отчета:"), e, QStringLiteral("ShiftReport"));
    }
}

} // namespace

void TKassaArhivForm::PrintZReportonFR()
{
    // The register and shift are copied first, so the whole report is built for one selection. The
    // lambda may hold them by reference because printOnFR calls it before returning.
    const TFRSerial serial = SelectedFRSerial();
    const int smena = fSmenaNumber;
    printOnFR(FRFactory, [&](int width) { return DBKassaDataModule->CreateZReportText(serial, smena, width); }, this);
}

void TKassaArhivForm::PrintProductReportOnFR()
{
    const TFRSerial serial = SelectedFRSerial();
    const int smena = fSmenaNumber;
    printOnFR(FRFactory, [&](int width) { return DBKassaDataModule->CreateProductReportText(serial, smena, width); }, this);
}

// ---- EGAIS write-off acts of the shift

void TKassaArhivForm::SendSmenaEGAISButtonClick()
{
    // items and kinds are parallel lists: the answer's position selects the act type, so every
    // added text needs its type at the same place. Position 2, for example, means sbeRegister2
    // when opened bottles are in use, but sbeUTM2 when they are not and the second UTM is enabled.
    QStringList items{QStringLiteral("Все типы актов списания")};
    QList<TSendBeerInEGAISType> kinds{sbeAll};
    if (Options->UseOpenBottle()) {
        items << QStringLiteral("Списание продукции с новыми марками")
              << QStringLiteral("Списание продукции со старыми марками и немаркированной продукции");
        kinds << sbeRegister1 << sbeRegister2;
    } else {
        items << QStringLiteral("Списание немаркированной продукции");
        kinds << sbeRegister2;
    }
    if (Options->SendBeerToUTM2()) {
        items << QStringLiteral("Списание на второй (пивной) УТМ");
        kinds << sbeUTM2;
    }
    const int chosen = UserInteraction(this).Choice(QStringLiteral("Выберите тип документа"), items);
    if (chosen < 0 || chosen >= kinds.size())
        return;
    bool sent = false;
    try {
        // The wait scope lives inside the try block, so it has ended before either a result or a
        // failure message opens.
        TWaitScope wait(QStringLiteral("Отправка данных в ЕГАИС"));
        // The last argument is a file name. None is given here, while ExportAlcSalesButtonClick
        // passes one through the same hook to have the act saved.
        sent = SendSmena(kinds[chosen], SelectedFRSerial(), fSmenaNumber, true, QString());
    } catch (const std::exception &e) {
        // A database that fails under the act: it may not have gone, so the
        // user is told, and can send it again from here.
        ShowFailure(QStringLiteral("Ошибка отправки акта списания: "), e, QStringLiteral("SendSmenaEGAIS"));
        updateSmenaMarks();
        return;
    }
    if (sent)
        UserInteraction(this).Message(QStringLiteral("Акт списания успешно отправлен"));
    else
        UserInteraction(this).Message(QStringLiteral("Ошибка отправки акта списания: ") + lastEGAISError() +
                                  QStringLiteral("\r\nВы можете повторить отправку из архива чеков"));
    updateSmenaMarks();
}

void TKassaArhivForm::ExportAlcSalesButtonClick()
{
    if (!needSerial())
        return;
    // Unlike sending, saving offers no choice for all types at once, as each act goes to its own
    // file.
    QStringList items{QStringLiteral("Акт списания продукции с новыми марками"),
                      QStringLiteral("Акт списания продукции со старыми марками и немаркированной продукции")};
    QList<TSendBeerInEGAISType> kinds{sbeRegister1, sbeRegister2};
    if (Options->SendBeerToUTM2()) {
        items << QStringLiteral("Акт списания на второй (пивной) УТМ");
        kinds << sbeUTM2;
    }
    const int chosen = UserInteraction(this).Choice(QStringLiteral("Выберите тип документа"), items);
    if (chosen < 0 || chosen >= kinds.size())
        return;
    // Indexed by the enum value itself and not by the position in kinds, so the order must match
    // TSendBeerInEGAISType, and a new type needs an entry here. With value 1, shift 125 gets the
    // suggestion Smena125_REG1.xml.
    static const char *const suffixes[] = {"", "_REG1.xml", "_REG2.xml", "_UTM2.xml"};
    QString fileName = QStringLiteral("Smena") + QString::number(fSmenaNumber) + QLatin1String(suffixes[kinds[chosen]]);
    if (!SaveFileDialog(fileName, FileFilter::Xml, this))
        return;
    // The user may type a name without an extension: "act" becomes "act.xml", while "act.XML" is
    // left alone because case is ignored.
    if (!fileName.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
        fileName += QLatin1String(".xml");
    bool saved = false;
    try {
        TWaitScope wait(Unloading);
        saved = SendSmena(kinds[chosen], SelectedFRSerial(), fSmenaNumber, true, fileName);
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка сохранения акта списания: "), e, QStringLiteral("ExportAlcSales"));
        return;
    }
    if (saved)
        UserInteraction(this).Message(QStringLiteral("Акт списания успешно сохранен в файл: ") + fileName);
    else
        UserInteraction(this).Message(QStringLiteral("Ошибка сохранения акта списания: ") + lastEGAISError());
}

// ---- the office exchange

void TKassaArhivForm::ExportButtonClick()
{
    if (!needSerial())
        return;
    const TFRSerial serial = SelectedFRSerial();
    // Tells whether the selected register is the one named in the settings; the channel filter
    // below depends on it.
    const bool mainRegister = serial.FRSerialNumber == Options->FRSerialNumber();
    try {
        TWaitScope wait(Unloading);
        TExchangeDataModule exchange;
        for (int channel = 1; channel <= (Options->UseExchange2() ? 2 : 1); ++channel) {
            TExchangeParams params;
            Options->LoadExchangeParams(channel, params);
            // FRNumber 0 lets a channel take shifts of every register, 1 only those of the main
            // register, 2 only those of the others. A shift of another register therefore skips a
            // channel set to 1 and goes out through one set to 0 or 2.
            if (params.FRNumber == 0 || (params.FRNumber == 1 && mainRegister) || (params.FRNumber == 2 && !mainRegister)) {
                exchange.Channel = channel;
                exchange.MakeZReportExchange(serial, fSmenaNumber);
            }
        }
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка выгрузки смены: "), e, QStringLiteral("ExportSmena"));
        return;
    }
    UserInteraction(this).Message(QStringLiteral("Выгрузка завершена"));
}

void TKassaArhivForm::ExportPeriodButtonClick()
{
    if (!needSerial())
        return;
    bool ok = false;
    const std::optional<QString> first = UserInteraction(this).InputText(QStringLiteral("Введите начальный номер смены:"), QString());
    // A cancelled input leaves ok false, just as empty or non-numeric text does, so one check
    // covers them all.
    const int from = first ? first->trimmed().toInt(&ok) : 0;
    if (!ok)
        return;
    const std::optional<QString> last = UserInteraction(this).InputText(QStringLiteral("Введите конечный номер смены:"), QString());
    const int to = last ? last->trimmed().toInt(&ok) : 0;
    // Here ok alone is not enough: after a cancelled second input it would still be true from the
    // first number, so the missing answer is tested separately.
    if (!last || !ok)
        return;
    ExportSmenaPeriod(from, to);
}

// Both ends are included: 5 to 7 exports shifts 5, 6 and 7 for each channel in turn. One
// TExchangeDataModule serves the whole run, and an exception ends it, leaving the remaining shifts
// and channels unprocessed.
void TKassaArhivForm::ExportSmenaPeriod(int First, int Last)
{
    const TFRSerial serial = SelectedFRSerial();
    try {
        TWaitScope wait(Unloading);
        TExchangeDataModule exchange;
        for (int channel = 1; channel <= (Options->UseExchange2() ? 2 : 1); ++channel) {
            TExchangeParams params;
            Options->LoadExchangeParams(channel, params);
            exchange.Channel = channel;
            // One file per channel gathers the range unless each shift has its own.
            exchange.KeepZFile = !params.ZFileAddShift;
            for (int smena = First; smena <= Last; ++smena)
                exchange.MakeZReportExchange(serial, smena);
        }
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка выгрузки смен: "), e, QStringLiteral("ExportSmena"));
        return;
    }
    UserInteraction(this).Message(QStringLiteral("Выгрузка завершена"));
}

void TKassaArhivForm::ReSendOfficeButtonClick()
{
    try {
        // Passing false takes the sent mark off the shift instead of setting it. The refresh below
        // then reads the mark back and hides the repeat button once it is gone.
        DBKassaDataModule->MarkSmenaAsSended(fSmenaNumber, SelectedFRSerial(), false);
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка повторной выгрузки в офис: "), e, QStringLiteral("ReSendOffice"));
    }
    updateSmenaMarks();
}

void TKassaArhivForm::SaveButtonClick()
{
    if (!needSerial())
        return;
    QString fileName;
    if (!SaveFileDialog(fileName, FileFilter::Csv, this))
        return;
    if (!fileName.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        fileName += QLatin1String(".csv");
    try {
        TWaitScope wait(Unloading);
        TExchangeDataModule exchange;
        exchange.ExportCSV(SelectedFRSerial(), fSmenaNumber, fileName);
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка выгрузки смены: "), e, QStringLiteral("ExportSmena"));
    }
}

// ---- deferred receipts and mark lists

void TKassaArhivForm::CancelLayOffCheckButtonClick()
{
    if (!askOK(QStringLiteral("Отменить все отложенные чеки?"), this))
        return;
    // Receives the number of deferred receipts that were not cancelled because they are already
    // paid. Zero gives the plain success text; otherwise the number is shown so the user can close
    // those receipts or return the payment.
    int left = 0;
    try {
        left = DBKassaDataModule->CancelLayOffChecks();
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка отмены отложенных чеков: "), e, QStringLiteral("CancelLayOff"));
        return;
    }
    UserInteraction(this).Message(left == 0 ? QStringLiteral("Выполнено. Все отложенные чеки помечены как отмененные")
                                        : QStringLiteral("Выполнено. Отложенные чеки помечены как отмененные, кроме "
                                                         "оплаченных: %1. Закройте их или верните оплату")
                                              .arg(left));
    FillArhiv(fSmenaNumber, fCheckStatus);
}

void TKassaArhivForm::SaveAlcoMarksToFileButtonClick()
{
    // Today is offered for both ends. The dialog changes the two dates in place, and the export
    // starts only if it was confirmed.
    QDate from = QDate::currentDate(), to = QDate::currentDate();
    if (PeriodDialog(from, to, this))
        ExportMarkedSalesToFile(ptAlcohol, from, to);
}

void TKassaArhivForm::ExportMarksButtonClick()
{
    QDate from = QDate::currentDate(), to = QDate::currentDate();
    if (PeriodDialog(from, to, this))
        ExportMarkedSalesToFile(ptNotAlcohol, from, to);
}

void TKassaArhivForm::ExportMarkedSalesToFile(TProductTypes ProductType, const QDate &StartDate, const QDate &EndDate)
{
    try {
        std::vector<std::unique_ptr<TCheckRow>> rows;
        DBKassaDataModule->GetMarkedProductsSales(StartDate.startOfDay(), EndDate.startOfDay(), ProductType, rows);
        // Checked before the save dialog, so the user is not asked for a file when the period
        // holds no marks.
        if (rows.empty()) {
            UserInteraction(this).Message(QStringLiteral("За указанный период не найдено марок в архиве операций"));
            return;
        }
        QString fileName = QStringLiteral("Marks_") + StartDate.toString(QStringLiteral("yyyy-MM-dd")) +
                           QStringLiteral(" - ") + EndDate.toString(QStringLiteral("yyyy-MM-dd")) +
                           QStringLiteral(".csv");
        if (!SaveFileDialog(fileName, FileFilter::Csv, this))
            return;
        QByteArray text;
        // Writes one mark per line in UTF-8 with CRLF endings and no header. Rows with a zero or
        // negative quantity are left out, so the file can hold fewer lines than there are rows.
        for (const auto &row : rows)
            if (row->Quantity() > 0)
                text += row->AM.toUtf8() + "\r\n";
        // The whole text is gathered in memory and saved in a single call. The success message
        // follows only if that call returns; an exception goes to the handler below.
        AtomicFile::save(fileName, text);
        UserInteraction(this).Message(QStringLiteral("Марки сохранены в файл: ") + fileName);
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Ошибка сохранения марок: "), e, QStringLiteral("ExportMarks"));
    }
}
