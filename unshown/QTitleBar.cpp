/*
 * Builds a 30-pixel title strip for a frameless window: an icon, the title, a stretch and three
 * 27-pixel buttons, all inside one styled container. The three buttons share one slot, which
 * chooses minimise, maximise/restore or a faded close by sender. Installed as an event filter on
 * its window, the bar copies title and icon changes and refreshes the maximise button on state
 * changes and resizes. Press, move and release drag the window by screen-coordinate deltas, and a
 * double-click acts as a maximise click.
 */
#include "unshown/QTitleBar.h"

#include "common/IconCache.h"
#include "common/MaximizeButton.h"
#include "common/Theme.h"

#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <cmath>

namespace {

// Rounds halves toward positive infinity, e.g. 2.5 gives floor(3.0) = 3 and -2.5 gives floor(-2.0)
// = -2.
int roundHalfUp(qreal v) { return int(std::floor(v + 0.5)); }

} // namespace

QTitleBar::QTitleBar(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(30);

    iconLabel = new QLabel(this);
    titleLabel = new QLabel(this);
    minimizeButton = new QPushButton(this);
    maximizeButton = new QPushButton(this);
    closeButton = new QPushButton(this);

    iconLabel->setFixedSize(20, 20);
    iconLabel->setScaledContents(true);
    minimizeButton->setFixedSize(27, 27);
    maximizeButton->setFixedSize(27, 27);
    closeButton->setFixedSize(27, 27);

    titleLabel->setObjectName(QStringLiteral("whiteLabel"));
    minimizeButton->setObjectName(QStringLiteral("minimizeButton"));
    maximizeButton->setObjectName(QStringLiteral("maximizeButton"));
    closeButton->setObjectName(QStringLiteral("closeButton"));

    minimizeButton->setToolTip(QStringLiteral("Minimize"));
    maximizeButton->setToolTip(QStringLiteral("Maximize"));
    closeButton->setToolTip(QStringLiteral("Close"));

    titleLabel->setContentsMargins(5, 0, 0, 0);
    titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    minimizeButton->setIcon(IconCache::icon(QStringLiteral(":/images/nar.png")));
    maximizeButton->setIcon(IconCache::icon(QStringLiteral(":/images/exp.png")));
    closeButton->setIcon(IconCache::icon(QStringLiteral(":/images/clo.png")));

    auto *outer = new QHBoxLayout(this);
    // Created without a parent; addWidget on the outer layout makes it a child of this bar, so the
    // bar owns it.
    auto *container = new QWidget;
    outer->addWidget(container);
    auto *inner = new QHBoxLayout;
    container->setLayout(inner);
    outer->setContentsMargins(0, 0, 0, 0);
    inner->setContentsMargins(7, 0, 0, 0);
    inner->setSpacing(0);
    // The QWidget selector also matches the labels and buttons inside the container, so they take
    // the frame and text colours unless a more specific rule overrides them.
    container->setStyleSheet(QStringLiteral("QWidget{background-color:%1;color:%2;}")
                                 .arg(Theme::Frame, Theme::lower(Theme::Text)));
    inner->addWidget(iconLabel);
    inner->addWidget(titleLabel);
    // The stretch pushes the three buttons to the right edge.
    inner->addStretch(0);
    inner->addWidget(minimizeButton);
    inner->addWidget(maximizeButton);
    inner->addWidget(closeButton);

    connect(minimizeButton, SIGNAL(clicked(bool)), this, SLOT(onClicked()));
    connect(maximizeButton, SIGNAL(clicked(bool)), this, SLOT(onClicked()));
    connect(closeButton, SIGNAL(clicked(bool)), this, SLOT(onClicked()));
}

QTitleBar::~QTitleBar() { qDebug() << "~QTitleBar"; }

void QTitleBar::onClicked()
{
    // A sender that is not a QPushButton gives null, which matches no branch, so nothing happens.
    auto *button = qobject_cast<QPushButton *>(sender());
    QWidget *w = window();
    if (!w->isWindow())
        return;
    if (button == minimizeButton) {
        w->showMinimized();
    } else if (button == maximizeButton) {
        if (w->isMaximized())
            w->showNormal();
        else
            w->showMaximized();
    } else if (button == closeButton) {
        // The window as context drops the fade when it is destroyed first.
        QTimer::singleShot(0, w, [w]() {
            // Parented to the window, so the animation dies with it; DeleteWhenStopped frees it
            // once the fade ends.
            auto *fade = new QPropertyAnimation(w, "windowOpacity", w);
            // Opacity runs from 1 to 0 over kFadeMs (1000 ms), and only the finished() signal
            // closes the window.
            fade->setDuration(kFadeMs);
            fade->setStartValue(1.0);
            fade->setEndValue(0.0);
            QObject::connect(fade, SIGNAL(finished()), w, SLOT(close()));
            fade->start(QAbstractAnimation::DeleteWhenStopped);
        });
    }
}

void QTitleBar::updateMaxButton()
{
    QWidget *w = window();
    if (!w->isWindow())
        return;
    if (w->isMaximized()) {
        maximizeButton->setToolTip(QStringLiteral("Restore"));
        maximizeButton->setProperty("maximizeProperty", QStringLiteral("restore"));
    } else {
        maximizeButton->setProperty("maximizeProperty", QStringLiteral("maximize"));
        maximizeButton->setToolTip(QStringLiteral("Maximize"));
    }
    MaximizeButton::showState(this, maximizeButton);
}

bool QTitleBar::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowTitleChange: {
        auto *w = qobject_cast<QWidget *>(watched);
        if (w)
            titleLabel->setText(w->windowTitle());
        else
            updateMaxButton();
        // Returning true consumes the event, so the watched object's own handler never receives
        // it.
        return true;
    }
    case QEvent::WindowIconChange: {
        auto *w = qobject_cast<QWidget *>(watched);
        if (w)
            iconLabel->setPixmap(w->windowIcon().pixmap(iconLabel->size()));
        else
            updateMaxButton();
        return true;
    }
    case QEvent::WindowStateChange:
    // State changes and resizes are consumed too, after the maximise button is refreshed.
    case QEvent::Resize: updateMaxButton(); return true;
    // Every other event goes to the base filter and reaches the watched object.
    default: return QWidget::eventFilter(watched, event);
    }
}

void QTitleBar::mousePressEvent(QMouseEvent *event)
{
    // Screen coordinates are used so the delta does not change while the window moves under the
    // cursor.
    lastX = roundHalfUp(event->screenPos().x());
    lastY = roundHalfUp(event->screenPos().y());
    pressed = true;
}

void QTitleBar::mouseMoveEvent(QMouseEvent *event)
{
    const int x = roundHalfUp(event->screenPos().x());
    const int y = roundHalfUp(event->screenPos().y());
    QWidget *w = window();
    // Moves only while pressed with the left button held; e.g. last (100,50) and now (104,48)
    // shift the window by (+4,-2).
    if (w->isWindow() && pressed && (event->buttons() & Qt::LeftButton))
        w->move(w->geometry().topLeft() + QPoint(x - lastX, y - lastY));
    // Updated even when no drag happens, so the next move measures from the latest point.
    lastX = x;
    lastY = y;
}

void QTitleBar::mouseReleaseEvent(QMouseEvent *) { pressed = false; }

// Emitting the button's clicked signal reaches onClicked with maximizeButton as sender, which
// toggles between maximised and normal.
void QTitleBar::mouseDoubleClickEvent(QMouseEvent *) { emit maximizeButton->clicked(false); }
