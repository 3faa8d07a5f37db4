/*
 * Gathers the data of a correction receipt and turns it into a single row on the chosen register's
 * check. Show resets the fields and refills the lists whose positions build later stores as
 * values, so the order of entries matters. FrameKeyDown edits the amount, which is read-only as a
 * widget, and calls build on Return. Validation comes before the check is touched; then the check
 * is filled, saved and closed, in that order.
 */
#include "sale/ui/kassaformcorrectioncheckframe.h"

#include "catalog/checkrow.h"
#include "catalog/productnames.h"
#include "core/datetimeutils.h"
#include "core/keymap.h"
#include "core/settings/options.h"
#include "core/ui/elidedcombobox.h"
#include "core/ui/touchfont.h"
#include "sale/salecontroller.h"
#include "sale/ui/kassaform.h"
#include "sale/ui/payframeparts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

TKassaFormCorrectionCheckFrame::TKassaFormCorrectionCheckFrame(TKassaForm &form, QWidget *parent)
    : TKassaFormBaseFrame(form, parent)
{
    setObjectName(QStringLiteral("KassaFormCorrectionCheckFrame"));
    auto *outer = new QVBoxLayout(this);
    auto *header = new QLabel(QStringLiteral("Ввод информации для чека коррекции:"), this);
    SetTextRole(header, TTextRole::Title, true);
    outer->addWidget(header);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("CorrectionListBox"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *box = new QWidget(scroll);
    auto *rows = new QFormLayout(box);
    scroll->setWidget(box);
    outer->addWidget(scroll, 1);

    // Returns the plain QWidget pointer, so callers cast back to the type they have just created.
    auto field = [box](QWidget *w, const char *name) {
        w->setObjectName(QLatin1String(name));
        w->setMinimumHeight(48);
        SetTextRole(w, TTextRole::Body);
        return w;
    };
    auto caption = [box](const QString &text) {
        auto *l = new QLabel(text, box);
        l->setWordWrap(true);
        SetTextRole(l, TTextRole::Body);
        return l;
    };
    // One container for both radio buttons lets Show hide them together. Sharing a parent also
    // makes them exclusive: checking one unchecks the other.
    FRListBoxItem = new QWidget(box);
    auto *frRow = new QHBoxLayout(FRListBoxItem);
    frRow->setContentsMargins(0, 0, 0, 0);
    FR1RadioButton = static_cast<QRadioButton *>(field(new QRadioButton(QStringLiteral("ФР 1"), FRListBoxItem), "FR1RadioButton"));
    FR2RadioButton = static_cast<QRadioButton *>(field(new QRadioButton(QStringLiteral("ФР 2"), FRListBoxItem), "FR2RadioButton"));
    frRow->addWidget(FR1RadioButton);
    frRow->addWidget(FR2RadioButton);
    frRow->addStretch(1);
    rows->addRow(caption(QStringLiteral("ФР для коррекции")), FRListBoxItem);

    // Its two entries are sentences: the chosen one ends in "…" where the row is too narrow.
    CorrectionTypeComboBox = static_cast<QComboBox *>(field(new TElidedComboBox(box), "CorrectionTypeComboBox"));
    // build stores the position as CorrectionType: 0 for the voluntary correction, 1 for the
    // ordered one. Reordering the entries would change the stored meaning.
    CorrectionTypeComboBox->addItems(
        {QStringLiteral("Корректировка проведена самостоятельно (по собственной инициативе)"),
         QStringLiteral("Корректировка проведена по предписанию (по инициативе налогового органа, обнаружившего нарушение)")});
    // The width hint comes from a minimum of 20 characters instead of the long sentences, which
    // would otherwise widen the whole form.
    CorrectionTypeComboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CorrectionTypeComboBox->setMinimumContentsLength(20);
    rows->addRow(caption(QStringLiteral("Тип коррекции")), CorrectionTypeComboBox);
    CorrectionTextEdit = static_cast<QLineEdit *>(field(new QLineEdit(box), "CorrectionTextEdit"));
    rows->addRow(caption(QStringLiteral("Описание коррекции")), CorrectionTextEdit);
    CorrectionDocNumberEdit = static_cast<QLineEdit *>(field(new QLineEdit(box), "CorrectionDocNumberEdit"));
    rows->addRow(caption(QStringLiteral("Номер документа основания")), CorrectionDocNumberEdit);
    CorrectionDocDateEdit = static_cast<QDateEdit *>(field(new QDateEdit(box), "CorrectionDocDateEdit"));
    CorrectionDocDateEdit->setCalendarPopup(true);
    CorrectionDocDateEdit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    rows->addRow(caption(QStringLiteral("Дата документа основания")), CorrectionDocDateEdit);
    NalogComboBox = static_cast<QComboBox *>(field(new QComboBox(box), "NalogComboBox"));
    rows->addRow(caption(QStringLiteral("Ставка НДС")), NalogComboBox);
    SNOComboBox = static_cast<QComboBox *>(field(new QComboBox(box), "SNOComboBox"));
    rows->addRow(caption(QStringLiteral("Система налогообложения (СНО)")), SNOComboBox);
    ProductNameEdit = static_cast<QLineEdit *>(field(new QLineEdit(box), "ProductNameEdit"));
    rows->addRow(caption(QStringLiteral("Наименование товара/услуги")), ProductNameEdit);
    CorrectionSummaEdit = static_cast<QLineEdit *>(field(new QLineEdit(box), "CorrectionSummaEdit"));
    CorrectionSummaEdit->setReadOnly(true);   // typed through the frame's keys
    rows->addRow(caption(QStringLiteral("Сумма коррекции")), CorrectionSummaEdit);
}

// Starts each correction from fresh defaults, so nothing typed for an earlier receipt carries
// over.
void TKassaFormCorrectionCheckFrame::Show()
{
    TKassaFormBaseFrame::Show();
    CorrectionTypeComboBox->setCurrentIndex(0);
    CorrectionTextEdit->clear();
    CorrectionDocNumberEdit->clear();
    CorrectionSummaEdit->clear();
    CorrectionDocDateEdit->setDate(DateTimeUtils::Now().date());
    ProductNameEdit->setText(QStringLiteral("Корректировка"));
    SNOComboBox->clear();
    // The list starts at -1, so an entry's position is its value plus one; build subtracts that
    // one again.
    for (int sno = -1; sno <= 5; ++sno)
        SNOComboBox->addItem(SNODisplayName(sno));
    SNOComboBox->setCurrentIndex(0);
    // The position in this list is what build stores as Nalog, so the entries must stay in the
    // order FillNDSList gives them.
    QStringList nds;
    Options->FillNDSList(nds);
    NalogComboBox->clear();
    NalogComboBox->addItems(nds);
    NalogComboBox->setCurrentIndex(Options->DefaultNalog());
    // The register choice appears only when there are at least two registers. The form layout
    // keeps the caption as a separate widget, so it has to be hidden along with the field.
    const bool two = KassaForm.Sale().FRList->Count() >= 2;
    FRListBoxItem->setVisible(two);
    if (QWidget *label = static_cast<QFormLayout *>(FRListBoxItem->parentWidget()->layout())->labelForField(FRListBoxItem))
        label->setVisible(two);
    FR1RadioButton->setChecked(true);
}

// Returns false at the first missing value and moves the focus to that field. Up to that point the
// check is unchanged, so the user can complete the data and press Return again.
bool TKassaFormCorrectionCheckFrame::build()
{
    if (CorrectionTextEdit->text().isEmpty()) {
        CorrectionTextEdit->setFocus();
        return false;
    }
    if (CorrectionDocNumberEdit->text().isEmpty()) {
        CorrectionDocNumberEdit->setFocus();
        return false;
    }
    Currency summa;
    // Zero and negative amounts are refused as well as text that does not parse.
    if (!payframe::ParseAmount(CorrectionSummaEdit->text(), summa) || summa <= Currency()) {
        CorrectionSummaEdit->setFocus();
        return false;
    }
    TSaleController &sale = KassaForm.Sale();
    // The second button counts only when a second register exists; otherwise index 0 is used
    // whatever the button's state.
    const int index = sale.FRList->Count() >= 2 && FR2RadioButton->isChecked() ? 1 : 0;
    TCheck &check = *(*sale.FRList)[index]->Check;
    // Earlier rows stay in the check but are marked deleted, so the row added below is the one
    // left unmarked.
    for (const auto &r : check.Rows)
        r->Deleted = true;
    auto row = std::make_unique<TCheckRow>();
    row->Product.Cod = -1;
    row->Product.ShortName = ProductNameEdit->text();
    row->Product.FullName = ProductNameEdit->text();
    row->Product.SetProductType(ptNotAlcohol);
    // The rate is set on both the product and the row, from the same position in the list.
    row->Product.Nalog = NalogComboBox->currentIndex();
    row->Nalog = NalogComboBox->currentIndex();
    // Quantity 1 makes the price equal to the amount: 500 entered gives 1 x 500.
    row->SetQuantity(1);
    row->SetPrice(summa);
    // release ends this method's ownership, so the row is completely filled beforehand. Until then
    // the unique_ptr frees it if something throws.
    check.AddRow(row.release());
    check.CorrectionType = CorrectionTypeComboBox->currentIndex();
    check.CorrectionText = CorrectionTextEdit->text();
    check.CorrectionDocNumber = CorrectionDocNumberEdit->text();
    // The field holds only a date; the check receives the first moment of that day.
    check.CorrectionDocDate = CorrectionDocDateEdit->date().startOfDay();
    // Undoes the offset of the list: position 0 gives -1, position 3 gives 2.
    SetCheckSNO(check, int8_t(SNOComboBox->currentIndex() - 1));
    // Both calls come after the last field is set, so the saved and closed check carries the
    // correction data.
    sale.FRList->SaveCheck(true);
    sale.CloseCheck(true);
    return true;
}

void TKassaFormCorrectionCheckFrame::FrameKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)
{
    TKassaFormBaseFrame::FrameKeyDown(Key, KeyChar, Shift);
    // The key and character are copied before the caller's variables are cleared; the rest works
    // on the copies. A comma becomes a point, so "12" followed by a comma is tried as "12.".
    const int key = Key;
    const QChar ch = KeyChar == QLatin1Char(',') ? QLatin1Char('.') : KeyChar;
    Key = 0;   // every key is the frame's
    KeyChar = QChar();
    if (key == vk::Return) {
        build();
        return;
    }
    const QString text = CorrectionSummaEdit->text();
    if (key == vk::Back) {
        // On an empty field left receives -1 and returns the whole, still empty, string.
        CorrectionSummaEdit->setText(text.left(text.size() - 1));
    } else if (key == vk::Delete) {
        CorrectionSummaEdit->clear();
    } else if (key == 0 && (ch.isDigit() || ch == QLatin1Char('.'))) {
        // Only the success of the parse matters here. A character that would make the amount
        // invalid is dropped and the old text stays.
        Currency probe;
        if (payframe::ParseAmount(text + ch, probe))
            CorrectionSummaEdit->setText(text + ch);
    }
}
