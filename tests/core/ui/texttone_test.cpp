#include "core/ui/texttone.h"
#include "core/ui/uiutils.h"
#include "core/ui/winstylesdatamodule.h"
#include "kit/printers.h"
#include "uitestenv.h"

#include <QColor>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const TTextTone Tones[] = {TTextTone::Refusal, TTextTone::Success, TTextTone::Information, TTextTone::Muted,
                           TTextTone::Attention};

struct TBackground {
    const char *colour;
    const char *what;
    bool inBook = true;   // else a screen's own panel or the drawn lists' style
};

// What texts stand on in the light book: its windows, buttons, fields and
// lists, bars, the message bar, the white dialog panel and its buttons, the
// mark check's count strip.
const TBackground LightBackgrounds[] = {
    {"#f3f3f3", "window"},        {"#ffffff", "button, field, list, dialog"},
    {"#dcdcdc", "bars"},          {"#fff7d6", "message bar"},
    {"#f4f4f4", "dialog button"}, {"#e0e0e0", "mark count strip", false}};
// And in the dark book; its dialog panel is the light one above.
const TBackground DarkBackgrounds[] = {
    {"#26282b", "window"},      {"#3b3f44", "button"},
    {"#33363a", "bars"},        {"#1d1f21", "field"},
    {"#3a3524", "message bar"}, {"#2b2b2b", "list"},
    {"#333333", "list row, totals panel"}, {"#3a3a3a", "alternate list row", false},
    {"#3c3c3c", "wait panel"}};

QString name(TTextTone tone)
{
    switch (tone) {
    case TTextTone::Refusal: return "refusal";
    case TTextTone::Success: return "success";
    case TTextTone::Information: return "information";
    case TTextTone::Muted: return "muted";
    case TTextTone::Attention: return "attention";
    case TTextTone::Plain: break;
    }
    return "plain";
}

TEST(TextTone, EachShadeReadsOnEveryBackgroundOfItsSurface)
{
    for (TTextTone tone : Tones) {
        for (const TBackground &bg : LightBackgrounds) {
            const double ratio = ContrastRatio(TextToneColour(tone, TToneSurface::Light), QColor(bg.colour));
            EXPECT_GE(ratio, 4.5) << name(tone).toStdString() << " on the light " << bg.what << " " << bg.colour;
        }
        for (const TBackground &bg : DarkBackgrounds) {
            const double ratio = ContrastRatio(TextToneColour(tone, TToneSurface::Dark), QColor(bg.colour));
            EXPECT_GE(ratio, 4.5) << name(tone).toStdString() << " on the dark " << bg.what << " " << bg.colour;
        }
    }
}

TEST(TextTone, BackgroundsAreTheBooks)
{
    // The table above is the books' own: a changed background is judged again.
    const QString light = TWinStylesDataModule::StyleBook(true);
    const QString dark = TWinStylesDataModule::StyleBook(false);
    for (const TBackground &bg : LightBackgrounds)
        if (bg.inBook)
            EXPECT_TRUE(light.contains(QLatin1String(bg.colour), Qt::CaseInsensitive)) << bg.colour;
    for (const TBackground &bg : DarkBackgrounds)
        if (bg.inBook)
            EXPECT_TRUE(dark.contains(QLatin1String(bg.colour), Qt::CaseInsensitive)) << bg.colour;
}

TEST(TextTone, ShadesKeepTheirHue)
{
    // A shade is the same colour made lighter or darker, not another one.
    for (TTextTone tone : Tones) {
        const QColor light = TextToneColour(tone, TToneSurface::Light);
        const QColor dark = TextToneColour(tone, TToneSurface::Dark);
        if (light.hslSaturationF() < 0.1f) {
            EXPECT_LT(dark.hslSaturationF(), 0.1f) << name(tone).toStdString();
            continue;
        }
        const int diff = std::abs(light.hslHue() - dark.hslHue());
        EXPECT_LE(std::min(diff, 360 - diff), 12) << name(tone).toStdString();
        EXPECT_GT(dark.lightnessF(), light.lightnessF()) << name(tone).toStdString();
    }
}

class TextToneWidgets : public uitest::Env {
protected:
    // A window in a book with a toned label and button on it, in the white
    // dialog panel and on a dark panel.
    void build(bool light)
    {
        window = std::make_unique<QWidget>();
        window->setStyleSheet(TWinStylesDataModule::StyleBook(light));
        auto *column = new QVBoxLayout(window.get());
        label = new QLabel("Отказ", window.get());
        button = new QPushButton("Марка не читается", window.get());
        auto *panel = new QWidget(window.get());
        panel->setObjectName("r1");
        panelLabel = new QLabel("Отказ", panel);
        auto *dark = new QWidget(window.get());
        SetDarkSurface(dark);
        darkLabel = new QLabel("Возврат", dark);
        for (QWidget *w : {static_cast<QWidget *>(label), static_cast<QWidget *>(button), panel, dark})
            column->addWidget(w);
        window->ensurePolished();
        for (QWidget *w : window->findChildren<QWidget *>())
            w->ensurePolished();
    }

    static QColor shown(QWidget *w) { return w->palette().color(QPalette::Active, w->foregroundRole()); }

    std::unique_ptr<QWidget> window;
    QLabel *label = nullptr;
    QPushButton *button = nullptr;
    QLabel *panelLabel = nullptr;
    QLabel *darkLabel = nullptr;
};

TEST_F(TextToneWidgets, StyleBooksPaintEachToneInTheShadeOfItsSurface)
{
    for (bool light : {true, false}) {
        build(light);
        const QColor plain = shown(label);
        const TToneSurface surface = light ? TToneSurface::Light : TToneSurface::Dark;
        for (TTextTone tone : Tones) {
            SCOPED_TRACE((name(tone) + (light ? " light" : " dark")).toStdString());
            for (QWidget *w : std::initializer_list<QWidget *>{label, button, panelLabel, darkLabel})
                SetTextTone(w, tone);
            EXPECT_EQ(TextToneOf(label), tone);
            EXPECT_EQ(shown(label), TextToneColour(tone, surface));
            EXPECT_EQ(shown(button), TextToneColour(tone, surface));
            EXPECT_EQ(shown(panelLabel), TextToneColour(tone, TToneSurface::Light));   // white in both styles
            EXPECT_EQ(shown(darkLabel), TextToneColour(tone, TToneSurface::Dark));
        }
        SetTextTone(label, TTextTone::Plain);
        EXPECT_EQ(TextToneOf(label), TTextTone::Plain);
        EXPECT_EQ(shown(label), plain);
        SetTextTone(darkLabel, TTextTone::Plain);   // the totals on the dark panel, light in both styles
        EXPECT_EQ(shown(darkLabel), TextToneColour(TTextTone::Plain, TToneSurface::Dark));
    }
}

TEST_F(TextToneWidgets, ToneSurvivesAStyleSwitch)
{
    build(false);
    SetTextTone(label, TTextTone::Refusal);
    EXPECT_EQ(shown(label), TextToneColour(TTextTone::Refusal, TToneSurface::Dark));
    window->setStyleSheet(TWinStylesDataModule::StyleBook(true));
    EXPECT_EQ(shown(label), TextToneColour(TTextTone::Refusal, TToneSurface::Light));
}

TEST_F(TextToneWidgets, ColourFollowsThePresentStyle)
{
    Options->SetKassaClassicStyle(false);
    EXPECT_EQ(TextToneColour(TTextTone::Success), TextToneColour(TTextTone::Success, TToneSurface::Dark));
    Options->SetKassaClassicStyle(true);
    EXPECT_EQ(TextToneColour(TTextTone::Success), TextToneColour(TTextTone::Success, TToneSurface::Light));
}

} // namespace

// What a list's data states in a colour is painted in the tone of its hue,
// in the shade of the ground it lies on.
TEST(TextTone, StatedColoursTakeTheToneOfTheirHue)
{
    const struct {
        QRgb stated;
        TTextTone tone;
    } cases[] = {
        {0xFFFF0000, TTextTone::Refusal},     {0xFFC00000, TTextTone::Refusal},
        {0xFFA52A2A, TTextTone::Attention},   // brown: a kind apart from red
        {0xFF008000, TTextTone::Success},     {0xFF228B22, TTextTone::Success},
        {0xFF0000FF, TTextTone::Information}, {0xFF6A5ACD, TTextTone::Information},
        {0xFF8A2BE2, TTextTone::Attention},   {0xFF808080, TTextTone::Muted},
        {0xFFA9A9A9, TTextTone::Muted},       {0xFF000000, TTextTone::Plain},
        {0xFFFFFFFF, TTextTone::Plain},
    };
    for (const auto &c : cases)
        EXPECT_EQ(name(ToneOfColour(c.stated)), name(c.tone)) << QColor::fromRgb(c.stated).name().toStdString();
    for (TTextTone tone : Tones) {
        EXPECT_EQ(TextToneColourOn(tone, QColor("#2b2b2b")), TextToneColour(tone, TToneSurface::Dark));
        EXPECT_EQ(TextToneColourOn(tone, QColor("#f4f4f4")), TextToneColour(tone, TToneSurface::Light));
        EXPECT_GE(ContrastRatio(TextToneColourOn(tone, QColor("#333333")), QColor("#333333")), 4.5);
    }
}
