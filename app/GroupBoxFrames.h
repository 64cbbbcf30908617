#pragma once

#include <QObject>

// A group box works out its frame (the room its border and title take) when
// it is built, and again only on a style change, a font change or a new
// title. A style sheet set in code on a widget that is not polished yet sends
// no style change, so a box built before the sheets that style it (a page's,
// a strip's, a dialog's) would keep the frame of the style it was built under
// until its first new title. Installed once on the application, this has
// every box work its frame out when it is first polished, under the sheets in
// force then; afterwards every sheet change reaches it as a style change.
class GroupBoxFrames : public QObject {
    Q_OBJECT

public:
    // Once per application; later calls do nothing.
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
