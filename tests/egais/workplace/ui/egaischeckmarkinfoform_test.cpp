/*
 * Opens the check mark information form once, compares its captions, warning tone and built-in
 * instruction page with the expected texts, and then waits for Escape to close and delete it.
 */
#include "egais/workplace/ui/egaischeckmarkinfoform.h"
#include "kit/settingsscope.h"
#include "uitestkeys.h"
#include "core/ui/texttone.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTextBrowser>

namespace {

TEST(CheckMarkInfoForm, WarnsInRedAndShowsTheBuiltInInstructionsThenEscCloses)
{
    kit::SettingsScope settings;
    // The form is made on the heap and watched through a QPointer, which turns null when the
    // object is destroyed. The last wait relies on that, so a form on the stack would not do.
    QPointer<TEGAISCheckMarkInfoForm> form = new TEGAISCheckMarkInfoForm;
    EXPECT_EQ(form->windowTitle(), "Проверка марок");
    EXPECT_EQ(form->HeaderLabel->text(), "Методика проверки марок");
    EXPECT_EQ(form->CheckMarkTextLabel->text(),
              "Перед отправкой подтверждения необходимо проверить все строки накладной! Смотрите инструкцию ниже");
    EXPECT_EQ(form->CheckMarkTextLabel->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    EXPECT_EQ(TextToneOf(form->CheckMarkTextLabel), TTextTone::Refusal);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    EXPECT_EQ(form->WebBrowser1->source().toString(), TEGAISCheckMarkInfoForm::InstructionsURL());
    EXPECT_TRUE(form->WebBrowser1->toPlainText().contains("Как проверить накладную перед подтверждением"));
    uitest::press(form, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.isNull(); }, 5000));
}

} // namespace
