/*
 * Drives the registration screen through its real widgets and checks three things: what the
 * widgets show, what the options hold afterwards and which calls reached the scripted operator. A
 * test first stores a record, then opens the form, because the form is filled from that record and
 * the certificate. A message the screen will raise is queued with Expect before the click that
 * raises it. Closing is seen through a QPointer that turns null once the form is destroyed.
 */
#include "ediscreensfixture.h"

#include "core/ui/waitframe.h"
#include "edi/ui/ediregisterform.h"
#include "uitestkeys.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace editest;
using SI = kit::ScriptedInteraction;

class EDIRegisterFormTest : public editest::Screens {
protected:
    void SetUp() override
    {
        // A return inside the base SetUp leaves only that function, so the skip or failure has to
        // be checked again before Options is touched.
        editest::Screens::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A known token lets the tests tell a cleared one (after success) from a kept one (after a
        // refusal or no answer).
        Options->SetEDIToken(QStringLiteral("partner-token"));
    }
    // The record of the certificate's organisation, its INN the section.
    void storeRecord(const QString &inn, int orgType, const QString &email = {})
    {
        // The certificate and the record must carry the same INN, or the form would look up
        // another section than the one written here.
        cert.setINN(inn);
        TEDIUserInfo info;
        info.ID = inn;
        info.OrgType = orgType;
        info.email = email;
        Options->SaveEDIUserInfo(info);
    }
    TEDIRegisterForm *open()
    {
        // Overwrites the pointer, so the previous form should be gone before the next call.
        form = new TEDIRegisterForm;
        form->resize(1024, 768);
        form->show();
        return form;
    }
    void fillRequired()
    {
        form->KPPEdit->setText(QStringLiteral("770101001"));
        form->NameEdit->setText(QStringLiteral("ООО \"Ромашка\""));
        form->TaxBranchEdit->setText(QStringLiteral("7701"));
        form->StateEdit->setText(QStringLiteral("77"));
        form->PositionEdit->setText(QStringLiteral("Директор"));
        // Typed with punctuation on purpose: the tests expect it stored and sent as 79991234567.
        form->PhoneEdit->setText(QStringLiteral("+7 (999) 123-45-67"));
    }
    TEDIUserInfo stored(const QString &section = OwnINN)
    {
        // Reads the options afresh, so a check sees what was saved and not what the widgets still
        // show.
        TEDIUserInfo info;
        Options->LoadEDIUserInfo(section, info);
        return info;
    }
    QPointer<TEDIRegisterForm> form;
};

TEST_P(EDIRegisterFormTest, TheOrganisationTypeFollowsTheINNAndEmptyFieldsComeFromTheCertificate)
{
    // A ten-digit INN means a company even when the record says type 1. With twelve digits the
    // record decides: 1 gives a sole trader, 0 a company.
    struct Case {
        QString inn;
        int orgType;
        bool company;
    } const cases[] = {{OwnINN, 1, true}, {QStringLiteral("770123456789"), 1, false}, {QStringLiteral("770123456789"), 0, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.inn.toStdString());
        storeRecord(c.inn, c.orgType, QStringLiteral("own@example.test"));
        open();
        EXPECT_EQ(form->INNEdit->text(), c.inn);
        EXPECT_EQ(form->OOORadio->isChecked(), c.company);
        EXPECT_EQ(form->KPPLine->isVisible(), c.company);
        EXPECT_EQ(form->EmailEdit->text(), QStringLiteral("own@example.test"));   // a filled one stays
        // The record has no surname or OGRN, so these two show the fallback to the certificate,
        // while the e-mail above shows that a stored value wins.
        EXPECT_EQ(form->LastNameEdit->text(), QStringLiteral("Иванов"));
        EXPECT_EQ(form->OGRNEdit->text(), QStringLiteral("1027700000001"));
        form->IPRadio->click();
        EXPECT_FALSE(form->KPPLine->isVisible());
        delete form.data();
    }
    // Without a stored e-mail the certificate's address appears. This also puts OwnINN back into
    // the certificate after the loop.
    storeRecord(OwnINN, 0);
    open();
    EXPECT_EQ(form->EmailEdit->text(), QStringLiteral("shop@example.test"));
}

TEST_P(EDIRegisterFormTest, MissingDataIsStoredAllTheSameAndNothingIsSent)
{
    storeRecord(OwnINN, 0);
    open();
    fillRequired();
    form->KPPEdit->clear();
    // A company needs its KPP.
    si->Expect(SI::message(QStringLiteral("Заполните обязательные поля для регистрации")));
    form->RegisterButton->click();
    EXPECT_TRUE(form->isVisible());
    // The data is saved before the required fields stop the registration, so the user's typing
    // survives a refused click.
    EXPECT_EQ(stored().state, QStringLiteral("77"));
    EXPECT_EQ(stored().phone, QStringLiteral("79991234567"));
    EXPECT_EQ(script.count(QStringLiteral("RegisterNewUser")), 0);

    // A sole trader does not: the registration goes.
    si->Expect(SI::message(QStringLiteral("Регистрация прошла успешно")));
    // The same form goes on with KPP still empty; only the organisation type has changed.
    form->IPRadio->click();
    form->RegisterButton->click();
    // Comparing the whole filtered list proves a single request, as well as the INN and the
    // digits-only phone in it.
    EXPECT_EQ(script.calls().filter(QStringLiteral("RegisterNewUser")), QStringList{"RegisterNewUser " + OwnINN + " 79991234567"});
    ASSERT_TRUE(kit::waitUntil([this] { return form.isNull(); }));
    const TEDIUserInfo info = stored();
    EXPECT_TRUE(info.registered);
    // The record began with type 0, so the 1 comes from the radio button.
    EXPECT_EQ(info.OrgType, 1);
    EXPECT_EQ(info.EDIID, QStringLiteral("2BE-NEW-ID"));
    EXPECT_EQ(Options->EDIToken(), QString());
}

TEST_P(EDIRegisterFormTest, ARefusedOrUnansweredRegistrationKeepsTheScreenAndTheRecord)
{
    storeRecord(OwnINN, 1);
    open();
    fillRequired();
    // The operator returns false and leaves its refusal text, which the screen shows after its own
    // prefix.
    script.registration = OperatorScript::Answer::No;
    si->Expect(SI::message(QStringLiteral("Ошибка регистрации: Документ уже подписан")));
    form->RegisterButton->click();
    EXPECT_TRUE(form->isVisible());
    // Here the request throws instead, and the message must differ: the operator may have
    // registered the user before the connection broke.
    script.registration = OperatorScript::Answer::Lost;
    si->Expect(SI::message(QStringLiteral("Нет ответа оператора ЭДО: неизвестно, прошла ли регистрация")));
    form->RegisterButton->click();
    EXPECT_TRUE(form->isVisible());
    // The user can try again: the button is live and no wait window is left over the form.
    EXPECT_TRUE(form->RegisterButton->isEnabled());
    EXPECT_FALSE(WaitDialog());
    EXPECT_FALSE(stored().registered);
    EXPECT_EQ(Options->EDIToken(), QStringLiteral("partner-token"));
    EXPECT_EQ(stored().position, QStringLiteral("Директор"));
}

TEST_P(EDIRegisterFormTest, OtherOperatorsSaveAndCloseAndTheBackButtonStores)
{
    // The fixture's factory ignores which operator is asked for, so a registration request would
    // be logged here too. A count of zero therefore shows that none was made.
    Options->SetEDIOperator(opPotok);
    storeRecord(OwnINN, 1);
    open();
    fillRequired();
    form->RegisterButton->click();
    ASSERT_TRUE(kit::waitUntil([this] { return form.isNull(); }));
    EXPECT_EQ(script.count(QStringLiteral("RegisterNewUser")), 0);
    EXPECT_EQ(stored().taxBranch, QStringLiteral("7701"));
    EXPECT_FALSE(stored().registered);

    open();
    // The city is not among the fields fillRequired sets, so finding it stored proves that the
    // back button saved this second form.
    form->CityEdit->setText(QStringLiteral("Москва"));
    form->BackButton->click();
    ASSERT_TRUE(kit::waitUntil([this] { return form.isNull(); }));
    EXPECT_EQ(stored().city, QStringLiteral("Москва"));
    EXPECT_EQ(script.count(QStringLiteral("RegisterNewUser")), 0);
}

MIRVALT_DB_TEST_SUITE(EDIRegisterFormTest);
