/*
 * Shows the keypad, tile menu, header and message bar as real widgets, drives them with mouse
 * clicks and resizes, and checks the sizes, fonts, colours and callbacks that result. The menu
 * tests share one order: fill MenuButtonsList, resize and show the frame, call CreateButtons, then
 * process events so that the layout settles before anything is measured. Expected tile sizes are
 * worked out from the panel's actual size, and the shared font from the same fitting function the
 * test calls itself. Where colours or drawn text matter, the widget is rendered into an image and
 * its pixels are read.
 */
#include "kit/printers.h"
#include "core/uigeometry.h"
#include "core/ui/beep.h"
#include "core/ui/buttonsframe.h"
#include "core/ui/buttonsmenuframe.h"
#include "core/ui/cornerbutton.h"
#include "core/ui/headerframe.h"
#include "core/ui/messageframe.h"
#include "core/ui/uiutils.h"
#include "core/ui/winstylesdatamodule.h"
#include "uitestenv.h"

#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

using namespace uitest;

namespace {
class FramesTest : public Env {};
} // namespace

TEST_F(FramesTest, KeypadSendsCharactersAndBackspace)
{
    TButtonsFrame keypad;
    keypad.resize(300, 400);
    keypad.show();
    QList<std::pair<int, QChar>> keys;
    // The handler gets either a character with key 0, or key 8 with a null character for "<".
    keypad.fonClick = [&](QObject *, int &key, QChar &keyChar, Qt::KeyboardModifiers) { keys.append({key, keyChar}); };
    QList<std::pair<int, int>> beeps;
    // The observer writes into a local list, so it has to be removed again before this test
    // returns.
    SetBeepObserver([&](int hz, int ms) { beeps.append({hz, ms}); });

    QTest::mouseClick(keypad.Button7, Qt::LeftButton);
    QTest::mouseClick(keypad.Button11, Qt::LeftButton);
    QTest::mouseClick(keypad.Button13, Qt::LeftButton);
    // The same Button11 now sends "+" where it sent "." before.
    keypad.SetPlusKey(true);
    QTest::mouseClick(keypad.Button11, Qt::LeftButton);
    // Silences only the last of the five clicks, which is why five keys but four beeps are
    // expected.
    Options->SetBeepOnPress(false);
    QTest::mouseClick(keypad.Button0, Qt::LeftButton);
    SetBeepObserver(nullptr);

    const QList<std::pair<int, QChar>> expected = {{0, '7'}, {0, '.'}, {8, QChar()}, {0, '+'}, {0, '0'}};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(beeps, (QList<std::pair<int, int>>(4, {750, 150})));
    EXPECT_EQ(keypad.Button13->text(), "<");
    // The tag of the "<" key is the same 8 that the click handler received as its key.
    EXPECT_EQ(TButtonsFrame::TagOf(keypad.Button13), 8);
    EXPECT_EQ(TButtonsFrame::HintOf(keypad.Button13), "");

    // One font size, fitted to the first button, for all twelve.
    const int size = keypad.Button1->font().pointSize();
    for (QPushButton *b : keypad.Buttons())
        EXPECT_EQ(b->font().pointSize(), size);
    EXPECT_GT(size, 9);
}

// Each caption fits its key, "<" and "0" too, whether the keypad is laid
// out while shown or resized while hidden (the keys take their sizes after
// the keypad's own resize, as in a frame opened in a window not yet shown).
TEST_F(FramesTest, KeypadCaptionsFitTheirKeys)
{
    // Both ways are needed, since a hidden window gets its layout at another moment than one on
    // screen.
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "shown" : "resized hidden");
        QWidget window;
        window.setStyleSheet(TWinStylesDataModule::StyleBook(true));
        auto *layout = new QVBoxLayout(&window);
        auto *keypad = new TButtonsFrame(&window);
        layout->addWidget(keypad);
        window.resize(300, 900);   // a first layout at one size ...
        if (shown) {
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        }
        // Lets the first layout happen, so that the second resize has to refit fonts already
        // chosen for other key sizes.
        QCoreApplication::processEvents();
        window.resize(200, 600);   // ... then the window's real size: keys taller than wide
        QCoreApplication::processEvents();
        const QImage shot = window.grab().toImage();   // a hidden one lays out as it is drawn
        ASSERT_FALSE(shot.isNull());
        const int size = keypad->Button1->font().pointSize();
        // Rules out a keypad that passes the fit checks below merely by using a tiny font.
        EXPECT_GT(size, 20);
        for (QPushButton *b : keypad->Buttons()) {
            EXPECT_EQ(b->font().pointSize(), size) << b->text().toStdString();
            const QSize text = QFontMetrics(b->font()).size(0, b->text());
            // Four pixels of the width must stay free beside the text; the height may be used in
            // full.
            EXPECT_LE(text.width() + 4, b->width()) << b->text().toStdString();
            EXPECT_LE(text.height(), b->height()) << b->text().toStdString();
        }
    }
}

TEST_F(FramesTest, LandscapeTileMenu)
{
    TButtonsMenuFrame menu;
    int clicked = -1;
    // The third value disables a tile, here only the one with i == 3. Each handler copies its own
    // i but shares clicked by reference.
    for (int i = 0; i < 8; ++i)
        menu.MenuButtonsList.append({100 + i, QStringLiteral("Пункт %1").arg(i + 1), i == 3, 0xFF202020, false,
                                     [&clicked, i](QObject *) { clicked = i; }});
    menu.MenuButtonsList[7].Text = "Очень длинное название";
    menu.MenuButtonsList[7].FitText = true;
    // This text, and not the tiles' own captions, sets the font size shared by the tiles without
    // FitText.
    menu.MenuButtonsList.SizeText = "Продажа";
    menu.resize(1000, 700);
    menu.show();
    menu.CreateButtons();
    QApplication::processEvents();

    ASSERT_EQ(menu.Tiles().size(), 8);
    EXPECT_TRUE(menu.MainButtonsPanel->isVisible());
    EXPECT_FALSE(menu.VertScrollBox1->isVisible());
    const QSizeF layout = menu.StartButtonsPanelLayout->size();
    // The panel takes the frame's height divided by 1.2, cut to whole pixels: 700 / 1.2 = 583.3,
    // so 583.
    EXPECT_EQ(layout.height(), int(700 / 1.2));
    const QSizeF tile = UiGeometry::MenuTileSize(false, layout);
    EXPECT_DOUBLE_EQ(tile.width(), layout.width() / 4 - 20);
    // A tile is never taller than wide. With a panel 1000 wide and 583 high the width is 1000 / 4
    // - 20 = 230 and a row would allow 583 / 2 - 20 = 271.5, so the tile is 230 by 230.
    EXPECT_DOUBLE_EQ(tile.height(), std::min(layout.height() / 2 - 20, tile.width()));

    QFont font = menu.Tiles()[0]->CaptionLabel()->font();
    // Repeats the fitting with 20 pixels taken off the tile's width, to get the size that tiles 0
    // to 6 must share.
    const int shared = FitFontSize("Продажа", font, tile.width() - 20, tile.height(), 200);
    for (int i = 0; i < 8; ++i) {
        TCornerButton *t = menu.Tiles()[i];
        EXPECT_EQ(t->objectName(), QStringLiteral("MenuButton%1").arg(i));
        EXPECT_EQ(t->Tag, i);
        EXPECT_EQ(t->size(), tile.toSize());
        EXPECT_EQ(t->isEnabled(), i != 3);
        // Tile 7 has FitText set, so it is left out here and checked after the loop.
        if (i < 7) {
            EXPECT_EQ(t->CaptionLabel()->font().pointSize(), shared) << i;
        }
    }
    EXPECT_NE(menu.Tiles()[7]->CaptionLabel()->font().pointSize(), shared);
    // Four in a row, two rows.
    EXPECT_EQ(menu.Tiles()[0]->y(), menu.Tiles()[3]->y());
    // Tile 4 opens the second row, so it must lie lower than tile 0.
    EXPECT_GT(menu.Tiles()[4]->y(), menu.Tiles()[0]->y());
    QTest::mouseClick(menu.Tiles()[5], Qt::LeftButton);
    EXPECT_EQ(clicked, 5);
    QTest::mouseClick(menu.Tiles()[3], Qt::LeftButton);   // disabled
    // Qt gives no mouse clicks to a disabled widget, so the value from tile 5 remains.
    EXPECT_EQ(clicked, 5);

    // The lookup goes by ID and not by position: 105 is 100 + 5, the sixth entry.
    EXPECT_EQ(menu.MenuButtonsList.GetButtonByID(105).Text, "Пункт 6");
    // An unknown ID gives an entry with an empty text instead of failing.
    EXPECT_EQ(menu.MenuButtonsList.GetButtonByID(999).Text, "");

    // Rebuilt from a list of one tile.
    menu.MenuButtonsList.erase(menu.MenuButtonsList.begin() + 1, menu.MenuButtonsList.end());
    menu.CreateButtons();
    // A second CreateButtons replaces the earlier tiles and does not add to them.
    ASSERT_EQ(menu.Tiles().size(), 1);
    // A lone tile still gets a quarter of the panel's width and is not stretched over the row.
    EXPECT_EQ(menu.Tiles()[0]->width(), int(menu.StartButtonsPanelLayout->width() / 4.0 - 20));
}

// A disabled tile is dimmed in both styles: its background moves towards the
// window's and its caption loses most of its contrast.
TEST_F(FramesTest, DisabledTileIsClearlyDimmed)
{
    for (const bool classic : {false, true}) {
        QWidget window;
        window.setStyleSheet(TWinStylesDataModule::StyleBook(classic));
        TButtonsMenuFrame menu(&window);
        // Two tiles alike in caption and colour, of which only the second is disabled, so any
        // difference measured comes from that state.
        for (int i = 0; i < 2; ++i)
            menu.MenuButtonsList.append({i, "Обмен", i == 1, classic ? 0xFF1E1E1E : 0xFFF0F0F0, false, nullptr});
        window.resize(1000, 700);
        menu.resize(1000, 700);
        window.show();
        menu.CreateButtons();
        QApplication::processEvents();

        struct Look {
            QColor back;
            int contrast;   // of the caption's strongest pixel against the background
        };
        // Draws one tile into an image of its own and measures it there, independent of what the
        // screen shows.
        auto look = [](TCornerButton *tile) {
            QImage image(tile->size(), QImage::Format_ARGB32);
            // A new QImage holds undefined pixels, so it gets a known colour before the tile is
            // drawn.
            image.fill(Qt::magenta);
            tile->render(&image);
            // Sampled at mid-width, 8 pixels below the top edge, and used as the background
            // colour. A caption reaching up to this point would spoil the measurement.
            const QColor back = image.pixelColor(tile->width() / 2, 8);
            int contrast = 0;
            // geometry() is relative to the label's parent, so these coordinates fit the image
            // only while the label is a direct child of the tile.
            const QRect caption = tile->CaptionLabel()->geometry();
            for (int y = caption.top(); y <= caption.bottom(); ++y)
                for (int x = caption.left(); x <= caption.right(); ++x)
                    contrast = std::max(contrast, std::abs(qGray(image.pixel(x, y)) - qGray(back.rgb())));
            return Look{back, contrast};
        };
        const Look enabled = look(menu.Tiles()[0]);
        const Look disabled = look(menu.Tiles()[1]);
        const int moved = std::abs(qGray(enabled.back.rgb()) - qGray(disabled.back.rgb()));
        // Grey levels run from 0 to 255; the two backgrounds must differ by at least 12 of them.
        EXPECT_GE(moved, 12) << classic;
        EXPECT_GT(enabled.contrast, 150) << classic;
        // The limit follows the enabled tile: with a contrast of 200 there, the disabled one must
        // stay below 100.
        EXPECT_LT(disabled.contrast, enabled.contrast / 2) << classic;
    }
}

// A caption with its own font is fitted over the tile's lines, not squeezed
// onto one line: a long one keeps a size near the shared one.
TEST_F(FramesTest, FittedCaptionWrapsOverTheTile)
{
    TButtonsMenuFrame menu;
    // This tile has the same text as SizeText and no fitting of its own, so it supplies the shared
    // size used for comparison below.
    menu.MenuButtonsList.append({0, "Настройки", false, 0xFF000000, false, nullptr});
    // The fifth value is FitText: this caption gets its own size instead of the shared one.
    menu.MenuButtonsList.append({1, "Закрытие смены и инкассация", false, 0xFF000000, true, nullptr});
    menu.MenuButtonsList.SizeText = "Настройки";
    menu.resize(1024, 700);
    menu.show();
    menu.CreateButtons();
    QApplication::processEvents();

    TCornerButton *tile = menu.Tiles()[1];
    QLabel *caption = tile->CaptionLabel();
    const int shared = menu.Tiles()[0]->CaptionLabel()->font().pointSize();
    // At least three quarters of the shared size, in whole points: for 20 the limit is 15, for 22
    // it is 16.
    EXPECT_GE(caption->font().pointSize(), shared * 3 / 4);
    // Every line fits the label: none is cut at the sides, top or bottom.
    const QRect needed = QFontMetrics(caption->font())
                             .boundingRect(QRect(0, 0, caption->width(), 10000), Qt::TextWordWrap, caption->text());
    // The text was measured in a box of the label's width and 10000 high, so the height is free to
    // grow with the wrapped lines. A single word wider than the label would still show up here.
    EXPECT_LE(needed.width(), caption->width());
    EXPECT_LE(needed.height(), caption->height());
    // Without this check a caption kept on one line could pass the two checks above.
    EXPECT_GT(needed.height(), 2 * QFontMetrics(caption->font()).height()) << "on several lines";
}

TEST_F(FramesTest, PortraitTileMenuScrolls)
{
    TButtonsMenuFrame menu;
    for (int i = 0; i < 8; ++i)
        menu.MenuButtonsList.append({i, QStringLiteral("Пункт %1").arg(i), false, 0xFF000000, false, nullptr});
    menu.resize(600, 900);
    menu.show();
    menu.CreateButtons();
    QApplication::processEvents();
    // A frame higher than it is wide puts the tiles into the scroll box.
    EXPECT_TRUE(menu.VertScrollBox1->isVisible());
    EXPECT_EQ(menu.VertScrollBox1->widget(), menu.StartButtonsPanelLayout);
    const int width = menu.StartButtonsPanelLayout->width();
    // Two columns make four rows of eight tiles. For a panel 600 wide a row is 600 / 2 - 20 = 280
    // high and the panel 1120, more than the frame's 900, so it has to scroll.
    EXPECT_EQ(menu.StartButtonsPanelLayout->height(), (width / 2 - 20) * 4);
    // A tile is 20 pixels lower than its row: at a width of 600 it measures 280 by 260.
    EXPECT_EQ(menu.Tiles()[0]->size(), QSize(width / 2 - 20, width / 2 - 40));
    // Back to landscape.
    menu.resize(1200, 700);
    // The resize alone has to change the arrangement; CreateButtons is not called again.
    QApplication::processEvents();
    EXPECT_TRUE(menu.MainButtonsPanel->isVisible());
    // The same panel moves between the two containers, so its parent tells which arrangement is in
    // use.
    EXPECT_EQ(menu.StartButtonsPanelLayout->parentWidget(), menu.MainButtonsPanel);
}

TEST_F(FramesTest, HeaderAndMessageBar)
{
    THeaderFrame header;
    header.resize(600, 60);
    header.show();
    QApplication::processEvents();
    EXPECT_TRUE(header.Logo1Label->isVisible());
    EXPECT_EQ(header.Logo1Label->text(), "Mirvalt");
    EXPECT_EQ(header.Logo2Label->text(), "МИРВАЛТ");
    header.resize(180, 60);
    QApplication::processEvents();
    // At a width of 180 both logo labels are hidden, while at 600 the first was shown.
    EXPECT_FALSE(header.Logo1Label->isVisible());
    EXPECT_FALSE(header.Logo2Label->isVisible());

    QWidget host;
    auto *bar = new TMessageFrame(&host);
    host.show();
    // The bar stays hidden even when its host is shown, until a message is set.
    EXPECT_FALSE(bar->isVisible());
    bar->ShowMessageText("Загрузка", false, 0);
    EXPECT_TRUE(bar->isVisible());
    // With progress 0 on a fresh bar, the message appears without the progress bar.
    EXPECT_FALSE(bar->UpdateProgressBar->isVisible());
    bar->ShowMessageText("Загрузка", false, 40);
    EXPECT_TRUE(bar->UpdateProgressBar->isVisible());
    EXPECT_EQ(bar->UpdateProgressBar->value(), 40);
    bar->ShowMessageText("Ошибка", true, 0);
    EXPECT_TRUE(bar->UpdateProgressBar->isVisible());   // 0 leaves the bar as it was
    int actions = 0;
    bar->onButtonClick = [&](QObject *) { ++actions; };
    // A click on the text runs the action and also hides the bar.
    QTest::mouseClick(bar->MessageLabel, Qt::LeftButton);
    EXPECT_EQ(actions, 1);
    EXPECT_FALSE(bar->isVisible());
    bar->ShowMessageText("Снова", false, 0);
    QTest::mouseClick(bar->MessageCloseButton, Qt::LeftButton);
    // The close button hides the bar without running the action, so the count stays at 1 although
    // the handler is still set.
    EXPECT_EQ(actions, 1);
    EXPECT_FALSE(bar->isVisible());
}
