#pragma once

#include <QObject>
#include <QString>
#include <QVector>

#include <functional>

class QEvent;
class QLineEdit;
class QWheelEvent;

// The one behaviour of the value entries of a widget: Return commits, a focus
// loss commits what was typed, the arrow keys and the wheel step, a press
// chooses the entry. What differs between widgets is told per field and per
// group; the values themselves are read, stepped and stored by the callbacks
// (the named edits of device/).
//
// The host holds its group as a member, not as a child object: a focused
// entry loses its focus when the host's widgets are deleted, and by then the
// callbacks must be gone with the group.
class EntryGroup : public QObject {
    Q_OBJECT

public:
    // What Left / Right do in an entry.
    enum class SideKeys {
        Step, // down / up, like Down / Up
        Move, // moveSideways(right): the host walks to a neighbour
        Ignore,
    };
    // A wheel event without a turn (touch-pad phases).
    enum class ZeroWheel { Ignore, StepDown };
    // Return on text the validator refuses (an emptied entry): the entry
    // sends no returnPressed for it.
    enum class RefusedReturn {
        Ignore,
        Commit,     // commits, which shows the stored value again
        CommitOnce, // the same, and the key ends here: no second commit
    };

    struct Field {
        QLineEdit *entry = nullptr;
        // Stored in the active-field index when the entry is chosen; the wheel
        // steps the field whose id it holds. -1: the field's position.
        int id = -1;
        std::function<void(bool up)> step;             // one step, clamped, shown
        std::function<void(bool fromFocusOut)> commit; // the typed text, clamped, shown
        // Shows the stored value again; a focus loss on a fixed field (or one
        // whose commit is refused) uses it instead of the commit.
        std::function<void()> show;
        std::function<void(const QString &text)> typed; // after the edited mark
        std::function<bool()> fixed;                    // true: not chosen, not stepped, not stored
        std::function<void()> chosen;                   // a press chose it: before it takes focus
        std::function<void()> focused;                  // a press chose it: after it took focus
        std::function<void()> focusLost;                // every focus loss, before a commit
        std::function<void()> focusGained;              // every focus gain, whatever gave it
    };

    struct Options {
        // Gates; an unset one is open. Closed arrows leave the keys to the
        // entry; closed typing also swallows the other keys.
        std::function<bool()> keysAllowed;
        std::function<bool()> wheelAllowed;
        std::function<bool()> typingAllowed;
        std::function<void(int key)> keyArrived; // every key, before the gates
        std::function<void()> keysRefused;       // a key arrived while keys were closed
        // The entry takes the focus after every key it handled.
        bool focusAfterKey = false;
        SideKeys sideKeys = SideKeys::Step;
        std::function<void(bool right)> moveSideways;
        ZeroWheel zeroWheel = ZeroWheel::Ignore;
        bool horizontalWheel = false; // a sideways turn steps when there is no vertical one
        bool wheelFocuses = false;    // the stepped entry takes the focus
        bool pressFocuses = true;     // a press also gives the entry the focus itself
        bool pressSelects = true;     // a press selects the whole text
        // Ctrl also read from the application, not only from the event.
        bool ctrlFromApplication = false;
        // A press on a field is not taken when this says so (already chosen).
        std::function<bool()> pressSkipped;
        RefusedReturn refusedReturn = RefusedReturn::Ignore;
        // A focus loss commits only while this holds; otherwise the field's
        // show() puts the stored value back or, without one, the typing waits
        // for a later focus loss.
        std::function<bool()> focusOutCommits;
    };

    // `active` is the index of the active field, shared by a row of widgets;
    // null: the group keeps its own.
    explicit EntryGroup(Options options, qint32 *active = nullptr);

    // Watches the entry and connects its returnPressed and textChanged.
    // Returns the field's position. A field may come without its entry (made
    // later, see attach); until then only the wheel steps it.
    int add(Field field);
    void attach(int position, QLineEdit *entry);

    // The host's wheelEvent forwards here. True when a field was stepped.
    bool wheel(QWheelEvent *event);

    // Steps the active field; false when none has its id.
    bool stepActive(bool up);

    int active() const { return *activeField; }
    void setActive(int id) { *activeField = id; }
    bool isEdited(int position) const;
    void clearEdited(int position);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int positionOf(const QObject *entry) const;
    int positionOfId(int id) const;
    bool isFixed(int position) const;
    void press(int position);
    void focusOut(int position);
    bool key(int position, int key); // true: the key ends here

    Options opt;
    qint32 ownActive = 0;
    qint32 *activeField;
    QVector<Field> fields;
    QVector<bool> edited;
};
