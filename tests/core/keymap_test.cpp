/*
 * Checks the translation of Qt key events into the key code and character that the screens
 * receive. A stroke carries one or the other: coded keys drop their character, and printable
 * characters have code zero. A stroke with neither is empty.
 */
#include "core/keymap.h"

#include <gtest/gtest.h>

TEST(KeyMap, QtKeysGiveTheScreensCodes)
{
    // Function keys run on from 112, so F12 is 123, but the run ends there: F13 gives 0, not 124.
    // Zero means that the key has no code.
    const std::pair<int, int> cases[] = {
        {Qt::Key_Return, 13}, {Qt::Key_Enter, 13},   {Qt::Key_Escape, 27},   {Qt::Key_Back, 137},
        {Qt::Key_F1, 112},    {Qt::Key_F12, 123},    {Qt::Key_F5, 116},      {Qt::Key_Backspace, 8},
        {Qt::Key_Delete, 46}, {Qt::Key_PageUp, 33},  {Qt::Key_PageDown, 34}, {Qt::Key_End, 35},
        {Qt::Key_Home, 36},   {Qt::Key_Left, 37},    {Qt::Key_Up, 38},       {Qt::Key_Right, 39},
        {Qt::Key_Down, 40},   {Qt::Key_Shift, 0},    {Qt::Key_A, 0},         {Qt::Key_F13, 0},
    };
    for (const auto &[qt, code] : cases)
        EXPECT_EQ(KeyCodeFromQt(qt), code) << std::hex << qt;
}

TEST(KeyMap, CharactersComeWithCodeZeroAndCodedKeysWithoutCharacter)
{
    // The character comes from the event's text, not from the key, so a Cyrillic layout works
    // although Qt reports Key_A.
    TKeyStroke s = KeyStrokeFromQt(Qt::Key_A, QStringLiteral("ф"));
    EXPECT_EQ(s.Key, 0);
    EXPECT_EQ(s.KeyChar, QChar(u'ф'));

    s = KeyStrokeFromQt(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(s.Key, 13);
    EXPECT_TRUE(s.KeyChar.isNull());

    s = KeyStrokeFromQt(Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(s.Key, 8);
    EXPECT_TRUE(s.KeyChar.isNull());

    // Ctrl+C gives a control character: nothing for the screens.
    EXPECT_TRUE(KeyStrokeFromQt(Qt::Key_C, QStringLiteral("\x03")).isEmpty());
    EXPECT_TRUE(KeyStrokeFromQt(Qt::Key_Shift, QString()).isEmpty());
}
