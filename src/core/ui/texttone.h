#pragma once

#include <QRgb>
#include <QString>

class QColor;
class QWidget;

// The colours with a meaning that screens give their texts. Each has a shade
// for a light and one for a dark surface, its hue kept, so it reads at least
// 4.5:1 on every background of either style; a screen names the meaning and
// never a colour.
enum class TTextTone {
    Plain,         // the style's own text colour
    Refusal,       // a refusal, an error, a missing thing (red)
    Success,       // done, accepted, in order (green)
    Information,   // a hint, an action to take, a state to note (blue)
    Muted,         // secondary text (grey)
    Attention,     // a kind apart that must catch the eye (purple)
};

enum class TToneSurface { Light, Dark };

QColor TextToneColour(TTextTone tone, TToneSurface surface);
// On the windows of the present style (light when KassaClassicStyle is on).
QColor TextToneColour(TTextTone tone);
// On a ground painted by hand (a list's rows): the light or the dark shade by
// how light the ground is.
QColor TextToneColourOn(TTextTone tone, const QColor &ground);

// The tone of a colour that data states (a red count of marks, a green
// status, a blue header), by its hue: what a list paints takes that tone's
// shade, never the stated colour itself. Grey is muted, black and white are
// plain, a dark red (brown) is a kind apart from red.
TTextTone ToneOfColour(QRgb stated);

// Gives the widget the tone through its dynamic property "textTone", which
// the style books colour: it takes the shade of the style it is shown in and
// of the panel it lies on (the white dialog panel, a dark panel), and keeps
// it through a style switch. Re-polishes only when the tone changes.
void SetTextTone(QWidget *widget, TTextTone tone);
TTextTone TextToneOf(const QWidget *widget);

// A panel drawn dark in both styles (the sale screen's totals): the tones of
// the texts on it take their dark shade.
void SetDarkSurface(QWidget *panel);

// The style book rules that colour the tones, for the light or the dark book.
QString TextToneRules(bool light);
