#pragma once

#include "common/MessageKind.h"
#include <QColor>
#include <QString>

class QWidget;

// The program's colours, named for what they paint, and the style sheets
// several widgets share. Colours are spelled as in a sheet ("#RRGGBB",
// "#AARRGGBB" or rgb()); tests read sheets as text, so a sheet that always
// spelled a colour in lower case keeps doing so through lower().
namespace Theme {

// Accent: active borders, checked states, level fills.
inline constexpr QLatin1String Accent("#8BC400");
// The background of pages and dialogs.
inline constexpr QLatin1String Surface("#333333");
inline constexpr QLatin1String Text("#FFFFFF");
// Inactive texts and borders.
inline constexpr QLatin1String Muted("#888888");
// Dialog contents, separators, the empty part of a progress bar.
inline constexpr QLatin1String Panel("#666666");
// Title bars, the window frame and their borders.
inline constexpr QLatin1String Frame("#12171B");
// Behind the pages: the main-volume strip and the menus.
inline constexpr QLatin1String Backdrop("#26282B");
// The border of a plain button.
inline constexpr QLatin1String Border("#AAAAAA");
inline constexpr QLatin1String Clear("#00000000");
// Fully transparent spellings some sheets use in place of Clear.
inline constexpr QLatin1String ClearFrame("#0012171B");
inline constexpr QLatin1String ClearSlate("#00222D37");
inline constexpr QLatin1String ClearHandle("#00484848");
inline constexpr QLatin1String ContentBorder("#222A31");
inline constexpr QLatin1String EntryBackground("#F0F0F0");
inline constexpr QLatin1String EntryBorder("#555E66");
inline constexpr QLatin1String ButtonPressed("#20272E");
inline constexpr QLatin1String ButtonPressedBorder("#4C555D");
// A text box's border.
inline constexpr QLatin1String BoxBorder("#32434F");
inline constexpr QLatin1String MenuBackground("#C7CDD1");
inline constexpr QLatin1String MenuHighlight("#FC8416");
inline constexpr QLatin1String MenuText("rgb(255,255,255)");
inline constexpr QLatin1String MenuCheckBorder("rgb(180,180,180)");
// The shade over the pages while the data are encrypted, and its text.
inline constexpr QLatin1String EncryptedShade("#88222D37");
inline constexpr QLatin1String Alarm("#FF0000");
// The firmware dialog's notes.
inline constexpr QLatin1String FirmwareNote("#B419A8");
// The shutdown-delay slider.
inline constexpr QLatin1String DelayGroove("#C0C0C0");
inline constexpr QLatin1String DelayFill("rgba(71, 140, 182)");
// The device list's light background.
inline constexpr QLatin1String DeviceList("rgba(229, 229, 229,255)");
// The input-source dialog's light background.
inline constexpr QLatin1String SourceList("rgba(229,229, 229,255)");
// The main-volume slider's groove.
inline constexpr QLatin1String VolumeGroove("rgba(0,0,0,255)");
// A slider's groove and the part of it above the handle.
inline constexpr QLatin1String Groove("#CBCBCB");
// Transparent, as the EQ pages' labels spell it.
inline constexpr QLatin1String ClearWhite("rgba(255, 255, 255,0)");
// EQ band fields: the chosen band's and a band that cannot be edited.
inline constexpr QLatin1String BandChosen("rgb(57, 158,252)");
inline constexpr QLatin1String BandFixed("rgb(87, 104, 120)");
// EQ graph: handle texts, an unchosen handle, the Q handles' ring.
inline constexpr QLatin1String HandleText("rgb(255, 255, 255)");
inline constexpr QLatin1String HandleNormal("rgba(50, 76, 99,255)");
inline constexpr QLatin1String QHandleRing("rgb(57, 158, 252)");
// The outer colour of the chosen input's glowing button.
inline constexpr QLatin1String Glow("#FFC830");
// A speaker LED.
inline constexpr QLatin1String LedOff("#1B1712");
inline constexpr QLatin1String LedOn("#E60012");
// Behind a number that can be typed, and the strip frames' outline.
inline constexpr QLatin1String Black("#000000");
// The text of a strip's frame.
inline constexpr QLatin1String StripText("#CDD6E1");
inline constexpr QLatin1String MenuItemText("rgb(186,186,186)");
inline constexpr QLatin1String MenuSeparator("rgba(255,255,255,1)");
inline constexpr QLatin1String ClearBackdrop("#0026282B");
inline constexpr QLatin1String GroupBorder("#627790");
// The delay strips: a chosen strip's shade, the group buttons' borders.
inline constexpr QLatin1String AccentShade("#228BC400");
inline constexpr QLatin1String GroupButtonBorder("#4B6272");
inline constexpr QLatin1String GroupButtonLitBorder("#3AA5F9");
inline constexpr QLatin1String ClearWhiteHex("#00FFFFFF");
inline constexpr QLatin1String SliderGroove("#FF000000");
// The speaker-position dialogs: a chosen and an unchosen choice button,
// the group frames, the box behind a shown value or text, a phase button's texts.
inline constexpr QLatin1String ChoiceOn("#40A8FF");
inline constexpr QLatin1String ChoiceOff("#F2F2F2");
inline constexpr QLatin1String PositionGroupBorder("#2588EE");
inline constexpr QLatin1String ValueBox("#222D37");
inline constexpr QLatin1String PhaseInverted("#A50607");
inline constexpr QLatin1String PhaseNormal("#8B929C");
// Clear, as the speaker-delay entries spell it (border and background).
inline constexpr QLatin1String ClearEntry("rgba(255,255, 255,0)");
inline constexpr QLatin1String ClearEntryBorder("rgba(255,255, 255,  0)");
// The input-mixer dialog's rows: frames (chosen and not) and the slider.
inline constexpr QLatin1String RowChosen("#0D8BE7");
inline constexpr QLatin1String RowFill("#3DA6FF");
inline constexpr QLatin1String RowEmpty("rgb(130,130,130)");
inline constexpr QLatin1String RowHandleHover("#FFFF00");
// The tiles of the system page and a preset name: background, border,
// blue text and border of a chosen one, a chosen button and its border,
// the titles, the empty part of the transfer bar.
inline constexpr QLatin1String Tile("#25303C");
inline constexpr QLatin1String TileBorder("#496376");
inline constexpr QLatin1String TileText("#40ACFF");
inline constexpr QLatin1String TileChosen("#2C9AFE");
inline constexpr QLatin1String TileChosenBorder("#0D7E9C");
inline constexpr QLatin1String TileTitle("#898D91");
inline constexpr QLatin1String TransferEmpty("rgb(34, 45, 55)");
// The green fill of the output settings' sliders.
inline constexpr QLatin1String LevelFill("rgb(56, 200, 41)");
// The round volume dial: its ring and the level on it.
inline constexpr QLatin1String DialRing("#A0A0A4");
inline constexpr QLatin1String DialLevel("#FFFF00");
// The effect page's title badge.
inline constexpr QLatin1String Badge("#282828");
// A crossover frequency's text.
inline constexpr QLatin1String FrequencyText("#E6E6E6");

// The colour in lower case, as some sheets spell it.
QString lower(QLatin1String colour);
// The colour for painting; takes every spelling above.
QColor color(QLatin1String colour);
// The colour of each of the 16 channels (curves and their toggles).
QLatin1String channelColour(int ch);

// Sets w's sheet only when it differs: setting one re-polishes the widget,
// which is what a refresh would otherwise spend its time on.
void setSheet(QWidget *w, const QString &sheet);

// Frameless dialogs: the window, its content frame, its title bar.
QString window();
QString content();
QString titleBar();
// No background and no border: labels and icon buttons on a page.
QString transparent();
// Page text on the page background.
QString page();
QString entry();
// A value shown on the dialog's background, in a box whose border is not seen.
QString clearValue(const QString &text = lower(Text));
QString button();
// A radio button with the given look whose indicator is drawn by the sheet:
// a border on the button would otherwise leave an unchecked one invisible.
QString radioButton(const QString &look);
// A channel's round button, lit when chosen.
QString channelButton(bool selected);
// The framed buttons on the pages: white or grey text, and accent while on.
QString textButton();
QString greyButton();
QString accentButton();
// The small square buttons of a strip (phase, mute), plain and lit.
QString plainButton();
QString litButton();
// The vertical slider with the round handle, filled below the handle. Some
// sheets name the fill "background-color"; each keeps its spelling.
QString verticalSlider(const QString &fill = lower(Accent), int grooveWidth = 5,
                       bool fillAsBackgroundColor = false);
// The EQ pages: the frame around the strips and a strip's rounded panel.
QString pageFrame();
QString roundedPanel();
// The same frame as the delay and mixer pages spell it.
QString pageGroup();
// A transparent push button or label: a border style is named, or Qt would
// paint a native, opaque button under it.
QString transparentButton();
// A round-cornered choice button, blue while chosen.
QString choiceButton(bool on);
// A picture button with nothing drawn behind it or in its text.
QString pictureButton();
// The rounded frame (#gbCon) of the effect panels.
QString effectFrame();
// A grey caption on a clear background.
QString caption();
// A number entry on a black field.
QString numberEntry();
// A strip's frame (#gbAll), its border accent while chosen.
QString stripFrame(bool selected);
// A progress bar drawn by a disabled slider, empty part in `empty`.
QString progressSlider(QLatin1String empty);
// The message icon for a message kind.
QString iconForType(MessageKind type);

} // namespace Theme
