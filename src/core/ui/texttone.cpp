#include "core/ui/texttone.h"

#include "core/settings/options.h"

#include <QColor>
#include <QStyle>
#include <QWidget>

namespace {

struct TToneShades {
    TTextTone tone;
    const char *name;
    QRgb light;   // on the light style's windows and on the white dialog panel
    QRgb dark;    // on the dark style's windows and buttons and on dark panels
};

// Shades of the hues the screens always used (crimson, green, blue, grey,
// purple), each at least 4.7:1 on the darkest light and the lightest dark
// background of the books (#dcdcdc bars, #3b3f44 buttons).
constexpr TToneShades Shades[] = {
    {TTextTone::Refusal, "refusal", 0xFFB8102E, 0xFFFF8A9B},
    {TTextTone::Success, "success", 0xFF006B00, 0xFF5CD65C},
    {TTextTone::Information, "information", 0xFF0040C0, 0xFF8AB4FF},
    {TTextTone::Muted, "muted", 0xFF5C5C5C, 0xFFB0B0B0},
    {TTextTone::Attention, "attention", 0xFF800080, 0xFFFF88FF},
};

const TToneShades *shadesOf(TTextTone tone)
{
    for (const TToneShades &s : Shades)
        if (s.tone == tone)
            return &s;
    return nullptr;
}

constexpr char ToneProperty[] = "textTone";

} // namespace

QColor TextToneColour(TTextTone tone, TToneSurface surface)
{
    const TToneShades *s = shadesOf(tone);
    if (!s)
        return surface == TToneSurface::Light ? QColor(0x1E, 0x1E, 0x1E) : QColor(0xF0, 0xF0, 0xF0);
    return QColor::fromRgba(surface == TToneSurface::Light ? s->light : s->dark);
}

QColor TextToneColour(TTextTone tone)
{
    const bool light = Options && Options->KassaClassicStyle();
    return TextToneColour(tone, light ? TToneSurface::Light : TToneSurface::Dark);
}

QColor TextToneColourOn(TTextTone tone, const QColor &ground)
{
    return TextToneColour(tone, ground.lightnessF() >= 0.5 ? TToneSurface::Light : TToneSurface::Dark);
}

TTextTone ToneOfColour(QRgb stated)
{
    const QColor c = QColor::fromRgb(stated);
    if (c.hsvSaturationF() < 0.2)
        return c.valueF() < 0.15 || c.valueF() > 0.9 ? TTextTone::Plain : TTextTone::Muted;
    const int hue = c.hsvHue();
    if (hue < 15 || hue >= 345)
        return c.valueF() < 0.7 ? TTextTone::Attention : TTextTone::Refusal;
    if (hue < 70)
        return TTextTone::Attention;
    if (hue < 170)
        return TTextTone::Success;
    if (hue < 265)
        return TTextTone::Information;
    return TTextTone::Attention;
}

void SetTextTone(QWidget *widget, TTextTone tone)
{
    if (!widget || TextToneOf(widget) == tone)
        return;
    const TToneShades *s = shadesOf(tone);
    widget->setProperty(ToneProperty, s ? QVariant(QString::fromLatin1(s->name)) : QVariant());
    QStyle *style = widget->style();
    style->unpolish(widget);
    style->polish(widget);
    widget->update();
}

TTextTone TextToneOf(const QWidget *widget)
{
    const QString name = widget ? widget->property(ToneProperty).toString() : QString();
    for (const TToneShades &s : Shades)
        if (name == QLatin1String(s.name))
            return s.tone;
    return TTextTone::Plain;
}

void SetDarkSurface(QWidget *panel)
{
    if (panel)
        panel->setProperty("surface", QStringLiteral("dark"));
}

QString TextToneRules(bool light)
{
    QString rules = QStringLiteral("/* Texts with a meaning, in this style's shade (TextToneRules). */\n");
    // Plain text on a dark surface is light in both styles.
    rules += QStringLiteral("*[surface=\"dark\"] QLabel { color: %1; }\n")
                 .arg(TextToneColour(TTextTone::Plain, TToneSurface::Dark).name());
    for (const TToneShades &s : Shades) {
        const QString sel = QStringLiteral("*[textTone=\"%1\"]").arg(QLatin1String(s.name));
        const QString shadeL = QColor::fromRgba(s.light).name();
        const QString shadeD = QColor::fromRgba(s.dark).name();
        rules += QStringLiteral("%1 { color: %2; }\n").arg(sel, light ? shadeL : shadeD);
        // The dialog panel is white in both styles; the wait panel and a
        // dark surface are dark in both.
        rules += QStringLiteral("#r1 %1 { color: %2; }\n").arg(sel, shadeL);
        rules += QStringLiteral("TWaitFrame #r1 %1, *[surface=\"dark\"] %1 { color: %2; }\n").arg(sel, shadeD);
    }
    return rules;
}
