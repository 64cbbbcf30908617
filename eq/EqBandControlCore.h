#pragma once
#include <QIcon>
#include <QObject>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

class EntryGroup;
class QEvent;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QSlider;
class QWheelEvent;
class QWidget;
struct EqBand;
enum class EqSide;

// The behaviour shared by the output and the input EQ band controls: showing,
// typing, stepping, the gain slider, the reset button and the keys of the
// three entries of one band. The widgets own the form and forward to it; what
// differs between their sides is described by a Target.
class EqBandControlCore {
    Q_GADGET

public:
    // What the controls tell their host. A change of a column is reported
    // under the column's number (1 frequency, 2 Q, 3 gain).
    enum class Report {
        Selected = 0,      // the band was chosen
        Freq = 1,          // its frequency changed
        Q = 2,             // its Q changed
        Gain = 3,          // its gain changed
        KeysToOutputs = 4, // past the last column: the output strips take the keys
    };
    Q_ENUM(Report)

    // Where one side's controls read and write: the side's bands, through
    // the EQ edits, of the side's current channel.
    struct Target {
        EqSide side;
        int (*channel)();
        const quint16 *gainMin;
        const quint16 *gainSpan;
        qint32 *itemFocus; // keyboard column: 1 frequency, 2 Q, 3 gain
        // When set, a press on the band the editor already selected is not
        // announced again.
        const quint16 *selectedBand;
        // Using the controls takes focusOwner (PAGE_FUN_EQ), and their keys,
        // focus and focus-loss commits wait for it. Off: they work whoever
        // owns the keys.
        bool claimsKeys;
    };

    // The form's children.
    struct Widgets {
        QLabel *id;
        QLineEdit *freq;
        QLineEdit *q;
        QLineEdit *gain;
        QSlider *slider;
        QPushButton *reset;
    };

    EqBandControlCore(const Target &target, const Widgets &widgets);
    ~EqBandControlCore();

    std::function<void(Report type, int band)> sendUpdate; // the host's update signal
    std::function<void(bool right)> moveSideways;          // Left / Right in an entry

    // Styles the form and hooks its entries to the host. Called once the
    // callbacks are set: from here on the entries' events reach the core.
    void setUp(QWidget *host);

    int index() const { return bandIndex; }
    void setIndex(int band);
    void setSelected(bool selected);
    void updateUI();

    // Typed text of a column (1 frequency, 2 Q, 3 gain) into the band.
    void commit(int column);
    void textEdited(int column, const QString &text);
    void sliderMoved(int value);
    void resetClicked();

    // The host's wheelEvent forwards here.
    void wheel(QWheelEvent *event);

private:
    void setUpEntries();
    EqBand band() const;
    bool geqMode() const;
    void takeKeys();
    bool mayTakeFocus() const;
    bool hasKeys() const;
    void announceSelection();
    void showFreq();
    void showQ();
    void showGainView();
    void showColumn(int column);
    QLineEdit *entry(int column) const;
    // After an edit of column: shows it and tells the host.
    void changed(int column);
    void stepColumn(int column, bool up);

    Target target;
    Widgets ui;
    QWidget *hostWidget = nullptr;
    int shownIcon = -1; // 0 the 0 dB icon, 1 the gain-set icon
    int bandIndex = 0;
    QIcon iconZero;
    QIcon iconSet;
    QString styleSelected;
    QString styleNormal;
    QString styleFixed;
    int shown[4] = {-1, -1, -1, -1}; // value each entry shows; -1 unknown
    std::unique_ptr<EntryGroup> entries;
};
