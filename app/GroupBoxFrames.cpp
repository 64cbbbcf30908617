#include "app/GroupBoxFrames.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QPointer>

void GroupBoxFrames::install()
{
    static QPointer<GroupBoxFrames> installed;
    QCoreApplication *app = QCoreApplication::instance();
    if (installed || !app)
        return;
    installed = new GroupBoxFrames(app);
    app->installEventFilter(installed);
}

// A parent hears that its child is polished once the child and everything
// below it are: the box's own sheet rules are in place by then.
bool GroupBoxFrames::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::ChildPolished)
        if (auto *box = qobject_cast<QGroupBox *>(static_cast<QChildEvent *>(event)->child())) {
            QEvent restyled(QEvent::StyleChange);
            QCoreApplication::sendEvent(box, &restyled);
        }
    return false;
}
