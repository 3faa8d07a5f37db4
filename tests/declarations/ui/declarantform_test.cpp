/*
 * Drives the declaration form with synthesized keys and mouse clicks over a database fixture, and
 * checks what reaches the settings, the written XML file and the user's messages. The tests get
 * their form from open(), which destroys the previous one, so opening again separates what was
 * stored from what lived only in the form. Messages are collected in shown and error log lines in
 * errors, while a fixed current date makes the file headers predictable. The shipper dialog comes
 * from a global maker function that outlives a test, so tests that install one put it back to null
 * at the end.
 */
#include "../declarationfixture.h"

#include "core/log.h"
#include "core/ui/mainuiservices.h"
#include "core/xml/cp1251codec.h"
#include "declarations/ui/declarantform.h"
#include "declarations/ui/egaiscontragentpicker.h"
#include "egais/workplace/ui/egaisspravform.h"
#include "egais/workplace/ui/spravcontragentpicker.h"
#include "kit/waitfor.h"
#include "egais/egaiscontragent.h"
#include "kit/printers.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMutex>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <optional>

using namespace decltest;

namespace {

// Answers at once with a fixed result, so that a click on the choice button needs no window to be
// operated. An empty optional plays the cancelled dialog.
class FakePicker : public IEGAISContragentPicker {
public:
    explicit FakePicker(std::optional<TEGAISContragent> pick) : m_pick(std::move(pick)) {}
    bool GetContragent(TEGAISContragent &Contragent) override
    {
        // On cancel the caller's object stays untouched, and the false result alone says that
        // nothing was picked.
        if (!m_pick)
            return false;
        Contragent = *m_pick;
        return true;
    }

private:
    std::optional<TEGAISContragent> m_pick;
};

// Types text (any alphabet) into the widget, one key press per character.
void typeText(QWidget *widget, const QString &text)
{
    for (QChar c : text) {
        // The key code is 0 and the character travels in the event's text, which is what a line
        // edit inserts. Cyrillic therefore needs no key codes or keyboard layout.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        // sendEvent delivers before it returns, so the change handlers have run for one character
        // before the next is sent, and the settings can be checked right after the call.
        QApplication::sendEvent(widget, &press);
    }
}

// A file that cannot be opened reads as empty, so a missing export shows up as a failed comparison
// of the text in the test.
QByteArray readBytes(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Owns the form under test and the two captures of its output. The base fixture supplies the
// database and the settings, so the form has to be gone before the base is torn down.
class DeclarantScreen : public DeclarationDBTest {
protected:
    void SetUp() override
    {
        DeclarationDBTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it has
        // to be asked about here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        SetLogObserver([this](TLogType level, const QString &text, const QString &tag) {
            // The lock lets a log line arrive from another thread while a test is looking at
            // errors.
            QMutexLocker lock(&logMutex);
            // Only errors are kept, stored as tag, colon and text. Other levels are dropped, so a
            // test can compare the whole list.
            if (level == TLogType::Error)
                errors << tag + ": " + text;
        });
    }
    void TearDown() override
    {
        // The form goes first, while the database and settings it works with still exist. If it
        // was not opened or has already destroyed itself, the pointer is null and delete does
        // nothing.
        delete form.data();
        // Objects released with deleteLater wait for an event loop that does not run here, so
        // their deletion is forced. A null receiver means the objects of the whole thread.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The observer holds this, so it is removed before the fixture is destroyed.
        SetLogObserver(nullptr);
        DeclarationDBTest::TearDown();
    }
    // Replaces the current form with a new one and returns it once its window is exposed. Pointers
    // from an earlier call dangle afterwards, so a test that goes on working must take the new
    // result.
    TDeclarantForm *open()
    {
        delete form.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        form = new TDeclarantForm;
        form->onMessage = [this](const QString &text) { shown << text; };
        // 15.07.2021 is the date the tests expect in the ДатаДок attribute of the written files.
        form->Today = [] { return QDate(2021, 7, 15); };
        form->resize(1024, 768);
        form->show();
        // An EXPECT is used because the ASSERT macros return without a value and do not compile in
        // a function that returns a pointer.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.data()));
        return form.data();
    }
    // Sends the key to the form itself, whichever child has the focus.
    void key(Qt::Key k)
    {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(form.data(), &e);
    }
    QString target() const { return QDir(folder()).filePath(QStringLiteral("Декларация.xml")); }

    // Becomes null by itself when the form is destroyed, so deleting it again does no harm and a
    // test can see that the form has gone.
    QPointer<TDeclarantForm> form;
    // Grows over the whole test, also across open(). A test that compares the full list after
    // several runs clears it between them.
    QStringList shown;
    // Guards errors. The shown list is filled and read without it.
    QMutex logMutex;
    QStringList errors;
};

TEST_P(DeclarantScreen, TheSettingsAreReadOnShowAndWrittenOnEveryChange)
{
    TDeclarantForm *f = open();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Декларирование"));
    EXPECT_EQ(f->FileNameEdit->text(), QString());
    EXPECT_EQ(f->YearComboEdit->currentText(), QStringLiteral("2018"));
    EXPECT_EQ(f->PeriodComboBox->currentText(), QStringLiteral("4 квартал"));
    // The first two tabs stay hidden, which is why the current page is the one with index 2.
    EXPECT_FALSE(f->MainTabControl->isTabVisible(0));
    EXPECT_FALSE(f->MainTabControl->isTabVisible(1));
    EXPECT_EQ(f->MainTabControl->currentWidget(), f->MainTabControl->widget(2));

    // The old year is selected so that the typed digits replace 2018 instead of being added to it.
    f->YearComboEdit->lineEdit()->selectAll();
    typeText(f->YearComboEdit->lineEdit(), QStringLiteral("2021"));
    EXPECT_EQ(settings->options().DeclarantYear(), QStringLiteral("2021"));
    // The index counts from zero: 1 is the second quarter, and the initial fourth quarter is index
    // 3.
    f->PeriodComboBox->setCurrentIndex(1);
    EXPECT_EQ(settings->options().DeclarantPeriod(), 1);
    typeText(f->FileNameEdit, target());
    EXPECT_EQ(settings->options().DeclarantFileName(), target());
    // The kind of file and the shipper are not stored. Both are changed here so that the reopened
    // form can be seen to start again with the reference books and with 0.
    f->Form12RadioButton->setChecked(true);
    f->ShiperCod = 7;

    // open() has deleted the form f pointed to, so f must be assigned again.
    f = open();
    EXPECT_EQ(f->FileNameEdit->text(), target());
    EXPECT_EQ(f->YearComboEdit->currentText(), QStringLiteral("2021"));
    EXPECT_EQ(f->PeriodComboBox->currentIndex(), 1);
    EXPECT_EQ(f->ShipperNameLabel->text(), QStringLiteral("Все поставщики"));
    EXPECT_EQ(f->ShiperCod, 0);
    EXPECT_TRUE(f->SpravRadioButton->isChecked());

    // A stored quarter outside the list is read as the nearest one.
    settings->options().SetDeclarantPeriod(9);
    // The list ends at index 3, so the stored 9 is shown as the fourth quarter.
    EXPECT_EQ(open()->PeriodComboBox->currentIndex(), 3);
}

TEST_P(DeclarantScreen, APickedShipperFiltersAndTheClearButtonTakesItBack)
{
    TDeclarantForm *f = open();
    TEGAISContragent vega;
    vega.Cod = 1;
    vega.ClientRegId = QStringLiteral("010000000001");
    vega.FullName = QStringLiteral("ООО Вега");
    vega.INN = QStringLiteral("2200000001");
    vega.KPP = QStringLiteral("220001001");
    std::optional<TEGAISContragent> pick = vega;
    // The maker captures pick by reference, so each later change of pick alters the answer to the
    // next click without installing a new maker.
    EGAISContragentPickerMaker() = [&](QWidget *, TEGAIS &) -> std::unique_ptr<IEGAISContragentPicker> {
        return std::make_unique<FakePicker>(pick);
    };
    QTest::mouseClick(f->ContragentChoiseButton, Qt::LeftButton);
    EXPECT_EQ(f->ShipperNameLabel->text(), QStringLiteral("ООО Вега 2200000001/220001001"));
    EXPECT_EQ(f->ShiperCod, 1);
    // Cancelled, or an organisation without an EGAIS identifier: nothing changes.
    pick.reset();
    QTest::mouseClick(f->ContragentChoiseButton, Qt::LeftButton);
    TEGAISContragent bare = vega;
    // A code other than 1 makes a wrongly accepted pick visible in ShiperCod.
    bare.Cod = 9;
    bare.ClientRegId.clear();
    pick = bare;
    QTest::mouseClick(f->ContragentChoiseButton, Qt::LeftButton);
    EXPECT_EQ(f->ShiperCod, 1);
    EXPECT_EQ(f->ShipperNameLabel->text(), QStringLiteral("ООО Вега 2200000001/220001001"));
    QTest::mouseClick(f->ClearShipperButton, Qt::LeftButton);
    EXPECT_EQ(f->ShipperNameLabel->text(), QStringLiteral("Все поставщики"));
    EXPECT_EQ(f->ShiperCod, 0);
    // The maker refers to the local variable pick, so it must not remain installed after this test
    // returns.
    EGAISContragentPickerMaker() = nullptr;
}

// Uses the real picker and its window instead of the fake, so the path from the stored
// organisations to the label is covered as a whole.
TEST_P(DeclarantScreen, TheShipperIsPickedInTheEGAISReferenceBook)
{
    org(101, 1, QStringLiteral("010000000101"), QStringLiteral("ООО Вега"), QStringLiteral("Вега"), QStringLiteral("2200000001"),
        QStringLiteral("220001001"), QStringLiteral("643"), QStringLiteral("22"));
    org(102, 1, QStringLiteral("010000000102"), QStringLiteral("ООО Альфа"), QStringLiteral("Альфа"), QStringLiteral("2200000002"),
        QStringLiteral("220001001"), QStringLiteral("643"), QStringLiteral("22"));
    EGAISContragentPickerMaker() = [](QWidget *owner, TEGAIS &egais) -> std::unique_ptr<IEGAISContragentPicker> {
        return std::make_unique<TSpravContragentPicker>(owner, egais);
    };
    TDeclarantForm *f = open();
    // Looks the window up anew on each call, because it does not exist until the click and a
    // second one belongs to the second pass. Hidden windows are passed over.
    const auto book = [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<TEGAISSpravForm *>(w); s && s->isVisible())
                return s;
        return static_cast<TEGAISSpravForm *>(nullptr);
    };
    QStringList listed;
    // The order matters: the first pass confirms and sets the shipper, and the second cancels and
    // must leave that choice in place.
    for (bool confirm : {true, false}) {
        // The reaction is scheduled before the click, because the click comes back only when the
        // picker has its answer. It waits until the window is visible and its list has been
        // filled.
        kit::whenTrue([book] { return book() && book()->ContragentsListView->count() > 0; }, [book, &listed, confirm] {
            TEGAISSpravForm *s = book();
            EXPECT_EQ(s->SpravTabControl->currentWidget(), s->ContragentsTabItem);
            listed.clear();
            for (int i = 0; i < s->ContragentsListView->count(); ++i) {
                QListWidgetItem *item = s->ContragentsListView->item(i);
                // An item's text has several lines, and only the first is kept for the check of
                // the names.
                listed << item->text().section('\n', 0, 0);
                // The row is found by its text, so the order of the list does not matter.
                if (item->text().contains(QStringLiteral("Вега")))
                    s->ContragentsListView->setCurrentItem(item);
            }
            (confirm ? s->OkButton : s->CancelButton)->click();
        });
        QTest::mouseClick(f->ContragentChoiseButton, Qt::LeftButton);
        EXPECT_TRUE(listed.contains(QStringLiteral("Альфа")) || listed.contains(QStringLiteral("ООО Альфа")))
            << listed.join(" | ").toStdString();
        // Cancelled: the shipper picked before stays.
        EXPECT_EQ(f->ShipperNameLabel->text(), QStringLiteral("Вега 2200000001/220001001"));
        // 101 is the first value given to org() for Вега, so the right record was taken and not
        // just the right name.
        EXPECT_EQ(f->ShiperCod, 101);
    }
    EGAISContragentPickerMaker() = nullptr;
}

TEST_P(DeclarantScreen, WithoutTheReferenceBookTheScreenSaysSo)
{
    // Set explicitly, so that the result does not depend on which test ran before.
    EGAISContragentPickerMaker() = nullptr;
    TDeclarantForm *f = open();
    QTest::mouseClick(f->ContragentChoiseButton, Qt::LeftButton);
    EXPECT_EQ(shown, QStringList{QStringLiteral("Справочник организаций ЕГАИС недоступен")});
    EXPECT_EQ(f->ShiperCod, 0);
}

TEST_P(DeclarantScreen, TheFileDialogFillsTheNameAndCancelKeepsIt)
{
    TDeclarantForm *f = open();
    f->FileNameEdit->setText(QStringLiteral("/tmp/old.xml"));
    QString asked, filter;
    bool confirm = true;
    // Stands in for the file dialog. The name is passed in with the present text and carries the
    // choice back, but the form may use it only when the result is true.
    f->onSelectFile = [&](bool save, QString &name, const QString &mask) {
        EXPECT_TRUE(save);
        asked = name;
        filter = mask;
        if (confirm)
            name = target();
        return confirm;
    };
    QTest::mouseClick(f->ChoiceFileButton, Qt::LeftButton);
    EXPECT_EQ(asked, QStringLiteral("/tmp/old.xml"));
    EXPECT_EQ(filter, FileFilter::Xml);
    EXPECT_EQ(f->FileNameEdit->text(), target());
    EXPECT_EQ(settings->options().DeclarantFileName(), target());
    confirm = false;
    // The handler now returns false and leaves the name as it came, so the edit has to keep the
    // path from the first click.
    QTest::mouseClick(f->ChoiceFileButton, Qt::LeftButton);
    EXPECT_EQ(f->FileNameEdit->text(), target());
}

TEST_P(DeclarantScreen, ARunWritesTheChosenKindOfFileAndSaysWhere)
{
    // The settings are written before open(), because the form reads them when it is shown.
    settings->options().SetDeclarantYear(QStringLiteral("2021"));
    settings->options().SetDeclarantPeriod(1);
    TDeclarantForm *f = open();
    f->FileNameEdit->setText(target());
    // Pointers to members let one loop go through three of the radio buttons. The two declaration
    // forms differ in the start of the file only by the version, 4.31 or 4.33.
    const struct {
        QRadioButton *TDeclarantForm::*button;
        const char *start;   // the file's first element
    } cases[] = {
        {&TDeclarantForm::SpravRadioButton, "<Справочники>"},
        {&TDeclarantForm::DEclarationRadioButton, "<Файл ДатаДок=\"15.07.2021\" НаимПрог=\"МИРВАЛТ:ЕГАИС\" ВерсФорм=\"4.31\">"},
        {&TDeclarantForm::Form12RadioButton, "<Файл ДатаДок=\"15.07.2021\" НаимПрог=\"МИРВАЛТ:ЕГАИС\" ВерсФорм=\"4.33\">"},
    };
    for (const auto &c : cases) {
        (f->*c.button)->setChecked(true);
        // Cleared for each kind, so the exact comparison sees the message of this run alone.
        shown.clear();
        QTest::mouseClick(f->SaveToFileButton, Qt::LeftButton);
        EXPECT_EQ(shown, QStringList{QStringLiteral("Выгрузка выполнена в файл ") + target()});
        // The file is written in code page 1251, so its bytes are decoded before they are compared
        // with Unicode text.
        const QString text = TCp1251Codec::Decode(readBytes(target()));
        EXPECT_TRUE(text.section('\n', 1, 1).startsWith(QString::fromUtf8(c.start))) << text.left(200).toStdString();
    }
    // Index 1 gives the second quarter, from 1 April up to midnight of 1 July. The end is the
    // first moment of the next quarter, not the last day of this one.
    EXPECT_EQ(f->FromDate, QDateTime(QDate(2021, 4, 1), QTime(0, 0)));
    EXPECT_EQ(f->ToDate, QDateTime(QDate(2021, 7, 1), QTime(0, 0)));

    // The buttons are asked in the order Sprav, Declaration, Form11, Form12.
    for (QRadioButton *r : {f->SpravRadioButton, f->DEclarationRadioButton, f->Form11RadioButton, f->Form12RadioButton})
        r->setAutoExclusive(false);
    // With exclusivity switched off several buttons can be checked at once, which reveals the
    // order of the questions. Form11 and Form12 are both on, and the answer comes from Form11.
    f->SpravRadioButton->setChecked(false);
    f->DEclarationRadioButton->setChecked(false);
    f->Form11RadioButton->setChecked(true);
    f->Form12RadioButton->setChecked(true);
    // The loop above left a file here. Without removing it the check below could not tell whether
    // this run wrote one.
    QFile::remove(target());
    shown.clear();
    QTest::mouseClick(f->SaveToFileButton, Qt::LeftButton);
    EXPECT_EQ(shown, QStringList{QStringLiteral("Выгрузка по форме 11 еще не реализована")});
    EXPECT_FALSE(QFile::exists(target()));
    // Form11 and Form12 are still checked, but the declaration is asked about earlier, so version
    // 4.31 is written.
    f->DEclarationRadioButton->setChecked(true);
    QTest::mouseClick(f->SaveToFileButton, Qt::LeftButton);
    EXPECT_TRUE(TCp1251Codec::Decode(readBytes(target())).contains(QStringLiteral("ВерсФорм=\"4.31\"")));
}

TEST_P(DeclarantScreen, AFailedRunIsShownAndLoggedWithoutSuccess)
{
    TDeclarantForm *f = open();
    f->FileNameEdit->setText(target());
    f->YearComboEdit->setEditText(QStringLiteral("20x1"));
    QTest::mouseClick(f->SaveToFileButton, Qt::LeftButton);
    EXPECT_EQ(shown, QStringList{QStringLiteral("Ошибка выгрузки: Неверный год декларации: \"20x1\"")});
    // The bad year stops the run before a file appears at the target path.
    EXPECT_FALSE(QFile::exists(target()));
    {
        // The block releases the lock before the next run. That run may log an error, and the
        // observer would wait for ever on this non-recursive mutex if the same thread still held
        // it.
        QMutexLocker lock(&logMutex);
        // The log gets the bare reason, without the prefix that is put before it on the screen.
        EXPECT_EQ(errors, QStringList{QStringLiteral("ERROR: Неверный год декларации: \"20x1\"")});
    }
    shown.clear();
    f->YearComboEdit->setEditText(QStringLiteral("2021"));
    f->FileNameEdit->clear();
    QTest::mouseClick(f->SaveToFileButton, Qt::LeftButton);
    // An ASSERT, because the next line reads element 0.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Ошибка выгрузки: "))) << shown[0].toStdString();
}

// The region the declaration will carry is on the screen: the own EGAIS
// organisation's, shown only; without it the owner types it, it is stored
// in DECLARANT/RegionCode and the declaration is written with it.
TEST_P(DeclarantScreen, TheRegionCodeIsShownAndTypedWhenTheReferenceHasNone)
{
    settings->options().SetDeclarantYear(QStringLiteral("2021"));
    settings->options().SetDeclarantPeriod(1);
    TDeclarantForm *f = open();
    EXPECT_EQ(f->RegionCodeEdit->text(), QStringLiteral("54"));
    EXPECT_TRUE(f->RegionCodeEdit->isReadOnly());
    EXPECT_EQ(f->RegionSourceLabel->text(), QStringLiteral("Из справочника ЕГАИС (своя организация)"));

    // A shop whose own organisation is not in the reference.
    settings->options().SetFSRARID(QStringLiteral("030000000099"));
    // The form is opened again so that it looks up the organisation for the changed identifier.
    f = open();
    EXPECT_TRUE(f->RegionCodeEdit->text().isEmpty());
    EXPECT_FALSE(f->RegionCodeEdit->isReadOnly());
    EXPECT_TRUE(f->RegionSourceLabel->text().contains(QStringLiteral("введите")));
    EXPECT_GE(f->RegionCodeEdit->height(), 48);
    f->FileNameEdit->setText(target());
    f->DEclarationRadioButton->setChecked(true);
    QTest::mouseClick(f->SaveToFileButton, Qt::LeftButton);
    EXPECT_EQ(shown, QStringList{QStringLiteral("Ошибка выгрузки: Не задан код региона организации для декларации")});
    // Of the four keys x is refused as no digit, and 1 comes when two digits are already there, so
    // 77 remains.
    typeText(f->RegionCodeEdit, QStringLiteral("7x71"));   // two digits only
    EXPECT_EQ(f->RegionCodeEdit->text(), QStringLiteral("77"));
    // Typing alone stores the code, before a file is written.
    EXPECT_EQ(settings->options().DeclarantRegionCode(), QStringLiteral("77"));
    shown.clear();
    QTest::mouseClick(f->SaveToFileButton, Qt::LeftButton);
    EXPECT_EQ(shown, QStringList{QStringLiteral("Выгрузка выполнена в файл ") + target()});
    EXPECT_TRUE(TCp1251Codec::Decode(readBytes(target())).contains(QStringLiteral("<КодРегион>77</КодРегион>")));
    // Shown again on the next visit.
    EXPECT_EQ(open()->RegionCodeEdit->text(), QStringLiteral("77"));
}

TEST_P(DeclarantScreen, EscapeAndTheBackKeyCloseTheScreen)
{
    // Each key needs a form of its own, since the one before has been closed by then.
    for (Qt::Key k : {Qt::Key_Escape, Qt::Key_Back}) {
        open();
        key(k);
        // Carries out a pending deleteLater, so the form may be either destroyed or merely hidden.
        // The check below accepts both.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(form.isNull() || !form->isVisible()) << k;
    }
}

// Tests written with TEST_P run only for the parameters their suite is instantiated with, so
// without this line none of the above would run.
MIRVALT_DB_TEST_SUITE(DeclarantScreen);
