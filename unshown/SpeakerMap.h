#pragma once

#include <QPoint>
#include <QString>
#include <QVector>

class QLabel;
class QObject;
class QPushButton;
class QWidget;

// The car picture with its 29 speaker-position buttons. One table drives the
// three hosts; each host owns one map built on its own widget.
class SpeakerMap {
public:
    enum Host { OutSpeakerDelay = 0, OutSettings = 1, DelayDialog = 2 };
    enum Orientation { Left, Right, Top, Down };

    struct Position {
        Orientation orientation;
        QPoint place[3]; // top-left corner per host
    };
    static constexpr int kCount = 29;
    static const Position kTable[kCount]; // entry n-1 is position n

    // Builds `lbBg` and `speak1`..`speak29` as children of holder; the buttons
    // start visible with the plain top icon, the picture beneath them.
    SpeakerMap(QWidget *holder, Host host);

    QLabel *background() const { return m_bg; }
    QPushButton *button(int pos) const;
    // Position number of a button of this map, 0 for anything else.
    int positionOf(const QObject *sender) const;
    // Widgets shown and hidden together with the buttons (entry per position).
    void setCompanions(const QVector<QWidget *> &perPosition);

    void showSpeaker(int pos);
    void setSpeakerIcon(int pos, bool pressed, quint8 soundOn);
    // Steps up to the highlight of the selected output.
    void placeOutputs();
    // Presses every output of the selected output's position group.
    void highlightGroup();

    static QString iconPath(Orientation o, bool pressed, bool muted);
    // Image last given to the button of pos.
    QString iconOf(int pos) const
    {
        return pos >= 1 && pos <= kCount ? m_icons[pos - 1] : QString();
    }

private:
    Host m_host;
    QLabel *m_bg = nullptr;
    QPushButton *m_buttons[kCount] = {};
    QVector<QWidget *> m_companions;
    QString m_icons[kCount];
};
