/*
 * Builds, for one of three host screens, a car picture and 29 speaker buttons placed from one
 * shared table; the host index picks the button size, the background rectangle and each button's
 * corner. Positions are numbered 1..29 and stored at index pos-1, and any position outside that
 * range is ignored. placeOutputs reads the speaker-position records, shows only the positions
 * assigned to some output along with their companion widgets, sets each icon to normal or muted,
 * then presses the selected output's icon. highlightGroup then presses the icons of every output
 * in the selected output's position group.
 */
#include "unshown/SpeakerMap.h"

#include "common/IconCache.h"
#include "common/Theme.h"
#include "device/edits/SpeakerPositionEdits.h"
#include "device/edits/SpeakerTypes.h"
#include "device/model/Limits.h"
#include "device/model/MacModel.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace {
// Indexed by Host: OutSpeakerDelay uses 28-pixel buttons, the other two hosts 40.
constexpr int kButtonSize[3] = {28, 40, 40};
// Picture rectangle per host, in the holder's coordinates.
const QRect kBgRect[3] = {QRect(20, 30, 201, 251), QRect(210, 10, 401, 551),
                          QRect(10, 10, 401, 551)};

// Valid positions are 1..kCount; 0 is what positionOf returns for a foreign sender.
bool posOk(int pos) { return pos >= 1 && pos <= SpeakerMap::kCount; }

int selectedOutput() { return gMac.curOutCh; }

// An output outside the records has no type and counts as sounding.
int typeOf(const SpeakerPositionEdits::Positions &p, int ch)
{
    // The 0 returned for an outside channel fails posOk, so setSpeakerIcon ignores it.
    return ch >= 0 && ch < 16 ? p.type[ch] : 0;
}

quint8 onOf(const SpeakerPositionEdits::Positions &p, int ch)
{
    // 1 means sounding, so no mute icon is used.
    return ch >= 0 && ch < 16 ? p.on[ch] : 1;
}
} // namespace

// Expands to a Position: the orientation, then a top-left corner per host in Host order; e.g. the
// first row puts position 1 at (35,0), (250,40) and (50,40).
#define P(o, a, b, c, d, e, f)                                                                     \
    {                                                                                              \
        SpeakerMap::o, { QPoint(a, b), QPoint(c, d), QPoint(e, f) }                                \
    }
const SpeakerMap::Position SpeakerMap::kTable[SpeakerMap::kCount] = {
    P(Left, 35, 0, 250, 40, 50, 40),        P(Left, 35, 25, 250, 80, 50, 80),
    P(Left, 35, 50, 250, 120, 50, 120),     P(Left, 35, 75, 250, 160, 50, 160),
    P(Left, 35, 100, 250, 200, 50, 200),    P(Right, 175, 0, 530, 40, 330, 40),
    P(Right, 175, 25, 530, 80, 330, 80),    P(Right, 175, 50, 530, 120, 330, 120),
    P(Right, 175, 75, 530, 160, 330, 160),  P(Right, 175, 100, 530, 200, 330, 200),
    P(Left, 35, 140, 250, 300, 50, 300),    P(Left, 35, 165, 250, 340, 50, 340),
    P(Left, 35, 190, 250, 380, 50, 380),    P(Left, 35, 215, 250, 420, 50, 420),
    P(Left, 35, 240, 250, 460, 50, 460),    P(Right, 175, 140, 530, 300, 330, 300),
    P(Right, 175, 165, 530, 340, 330, 340), P(Right, 175, 190, 530, 380, 330, 380),
    P(Right, 175, 215, 530, 420, 330, 420), P(Right, 175, 240, 530, 460, 330, 460),
    P(Top, 105, 0, 390, 40, 190, 40),       P(Top, 105, 30, 390, 100, 190, 100),
    P(Down, 105, 220, 390, 420, 190, 420),  P(Down, 105, 190, 390, 360, 190, 360),
    P(Down, 70, 250, 310, 480, 110, 520),   P(Down, 140, 250, 470, 480, 270, 520),
    P(Down, 105, 250, 390, 480, 190, 520),  P(Left, 10, 120, 210, 250, 50, 250),
    P(Right, 200, 120, 570, 250, 330, 250),
};
#undef P

SpeakerMap::SpeakerMap(QWidget *holder, Host host) : m_host(host)
{
    m_bg = new QLabel(holder);
    m_bg->setObjectName(QStringLiteral("lbBg"));
    m_bg->setGeometry(kBgRect[host]);
    // The small host gets a fixed picture size; the others may scale between 201x251 and ten times
    // that.
    if (host == OutSpeakerDelay)
        m_bg->setFixedSize(kBgRect[host].size());
    else {
        m_bg->setMinimumSize(201, 251);
        m_bg->setMaximumSize(2010, 2510);
    }
    m_bg->setPixmap(QPixmap(QStringLiteral(":images/delayset_mcar.png")));
    m_bg->setScaledContents(true);
    const int size = kButtonSize[host];
    for (int i = 0; i < kCount; ++i) {
        auto *b = new QPushButton(holder);
        b->setObjectName(QStringLiteral("speak%1").arg(i + 1));
        b->setFixedSize(size, size);
        // Each button takes this host's corner from the table row of its position.
        b->move(kTable[i].place[host]);
        b->setIconSize(QSize(size, size));
        // Every button starts with the top icon whatever its orientation, until setSpeakerIcon
        // replaces it.
        m_icons[i] = QStringLiteral(":/images/top_normal.png");
        b->setIcon(IconCache::icon(m_icons[i]));
        b->setStyleSheet(Theme::pictureButton());
        // A click on a speaker leaves keyboard focus where it was, e.g. on a delay entry.
        b->setFocusPolicy(Qt::NoFocus);
        m_buttons[i] = b;
    }
    // Moves the picture below all its siblings in holder, including widgets created before this
    // map.
    m_bg->lower();
}

QPushButton *SpeakerMap::button(int pos) const { return posOk(pos) ? m_buttons[pos - 1] : nullptr; }

int SpeakerMap::positionOf(const QObject *sender) const
{
    // A null sender never matches, so the result is 0.
    for (int i = 0; i < kCount; ++i)
        if (sender && m_buttons[i] == sender)
            return i + 1;
    return 0;
}

void SpeakerMap::setCompanions(const QVector<QWidget *> &perPosition)
{
    m_companions = perPosition;
}

void SpeakerMap::showSpeaker(int pos)
{
    if (!posOk(pos))
        return;
    m_buttons[pos - 1]->setVisible(true);
    // The companion vector may be shorter than kCount or hold nulls; those positions show only the
    // button.
    if (pos - 1 < m_companions.size() && m_companions[pos - 1])
        m_companions[pos - 1]->setVisible(true);
}

QString SpeakerMap::iconPath(Orientation o, bool pressed, bool muted)
{
    // Indexed in Orientation order; e.g. Down, pressed, muted gives
    // ":/images/down_press_mute.png".
    static const char *const names[] = {"left", "right", "top", "down"};
    return QStringLiteral(":/images/%1_%2%3.png")
        .arg(QLatin1String(names[o]), pressed ? QStringLiteral("press") : QStringLiteral("normal"),
             muted ? QStringLiteral("_mute") : QString());
}

void SpeakerMap::setSpeakerIcon(int pos, bool pressed, quint8 soundOn)
{
    if (!posOk(pos))
        return;
    // A soundOn of 0 picks the mute image; the path is kept so iconOf can report it.
    m_icons[pos - 1] = iconPath(kTable[pos - 1].orientation, pressed, soundOn == 0);
    m_buttons[pos - 1]->setIcon(IconCache::icon(m_icons[pos - 1]));
}

void SpeakerMap::placeOutputs()
{
    const SpeakerPositionEdits::Positions p = SpeakerPositionEdits::positions();
    const int sel = selectedOutput();
    const int t0 = typeOf(p, sel);
    // Visibility is worked out first and set once, so that a shown entry
    // keeps its keyboard focus across a refresh.
    bool shown[kCount] = {};
    // When several outputs share a position, the last one's on-state decides its icon.
    for (int i = 0; i < p.count; ++i) {
        const int t = p.type[i];
        setSpeakerIcon(t, false, p.on[i]);
        if (posOk(t))
            shown[t - 1] = true;
    }
    for (int i = 0; i < kCount; ++i) {
        m_buttons[i]->setVisible(shown[i]);
        if (i < m_companions.size() && m_companions[i])
            m_companions[i]->setVisible(shown[i]);
    }
    // Runs after the loop so the pressed icon replaces the normal one just set for the selected
    // output's position.
    setSpeakerIcon(t0, true, onOf(p, sel));
}

void SpeakerMap::highlightGroup()
{
    const SpeakerPositionEdits::Positions p = SpeakerPositionEdits::positions();
    const int t1 = typeOf(p, selectedOutput());
    const int g = p.group;
    // Stops when the group check of the selected position against itself fails, leaving the icons
    // as placeOutputs set them.
    if (!SpeakerPositionEdits::inPositionGroup(g, t1, t1))
        return;
    for (int i = 0; i < p.count; ++i) {
        const int t = p.type[i];
        // Each output whose position shares the group with the selected one is pressed, keeping
        // its own mute state.
        if (SpeakerPositionEdits::inPositionGroup(g, t1, t))
            setSpeakerIcon(t, true, p.on[i]);
    }
}
