/*
 * Builds the title strip from its designer form, styles it with the theme's title-bar sheet and
 * clear child sheets, and turns button clicks and mouse drags into actions on the top-level window
 * that holds it. Clicks reach the on_ slots by name through setupUi, maximising is handed to
 * MaximizeButton, and the press, move and release handlers share mLastMousePos and mMousePressed
 * to drag the window.
 */
#include "common/UIDialogTitleBar.h"

#include "common/IconCache.h"
#include "common/MaximizeButton.h"
#include "common/Theme.h"
#include "ui_UIDialogTitleBar.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyle>

#include <cmath>

namespace {
// Screen positions arrive as floating point; halves round upwards.
QPoint roundedScreenPos(const QMouseEvent *event)
{
    // floor(x + 0.5) rounds 10.5 to 11 and -10.5 to -10.
    const QPointF p = event->screenPos();
    return QPoint(static_cast<int>(std::floor(p.x() + 0.5)),
                  static_cast<int>(std::floor(p.y() + 0.5)));
}
} // namespace

UIDialogTitleBar::UIDialogTitleBar(QWidget *parent) : QWidget(parent), ui(new Ui::UIDialogTitleBar)
{
    ui->setupUi(this);
    // A plain QWidget subclass paints its style-sheet background only with this.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(Theme::titleBar());
    // Each child gets the clear sheet so the bar's background shows behind the buttons and the
    // title.
    const QString clear = Theme::transparent();
    ui->btnApp->setStyleSheet(clear);
    ui->lbTitle->setStyleSheet(clear);
    ui->btnMax->setStyleSheet(clear);
    ui->btnMin->setStyleSheet(clear);
    ui->btnClose->setStyleSheet(clear);
    ui->lbTitle->setText(QStringLiteral("QUENDRAL"));
    for (QPushButton *b : {ui->btnApp, ui->btnMax, ui->btnMin, ui->btnClose})
        b->setAttribute(Qt::WA_TranslucentBackground);
    ui->btnApp->setIconSize(QSize(24, 24));
    ui->btnApp->setIcon(IconCache::icon(QStringLiteral(":/images/appss.ico")));
    for (QPushButton *b : {ui->btnMax, ui->btnMin, ui->btnClose})
        b->setIconSize(QSize(20, 20));
    ui->btnMax->setIcon(IconCache::icon(QStringLiteral(":/images/exp.png")));
    ui->btnMin->setIcon(IconCache::icon(QStringLiteral(":/images/nar.png")));
    ui->btnClose->setIcon(IconCache::icon(QStringLiteral(":/images/clo.png")));
    // Only the three window buttons are watched; their events pass through eventFilter below.
    ui->btnMax->installEventFilter(this);
    ui->btnMin->installEventFilter(this);
    ui->btnClose->installEventFilter(this);
    // The app button stays hidden until setAppButtonHidden(false) is called.
    ui->btnApp->hide();
}

UIDialogTitleBar::~UIDialogTitleBar() { delete ui; }

void UIDialogTitleBar::setTitle(const QString &title) { ui->lbTitle->setText(title); }

QString UIDialogTitleBar::title() const { return ui->lbTitle->text(); }

void UIDialogTitleBar::setMaxButtonHidden(bool hidden) { ui->btnMax->setHidden(hidden); }

void UIDialogTitleBar::setMinButtonHidden(bool hidden) { ui->btnMin->setHidden(hidden); }

void UIDialogTitleBar::setCloseButtonHidden(bool hidden) { ui->btnClose->setHidden(hidden); }

void UIDialogTitleBar::setAppButtonHidden(bool hidden) { ui->btnApp->setHidden(hidden); }

void UIDialogTitleBar::on_btnClose_clicked()
{
    QWidget *w = window();
    if (w->isWindow())
        w->close();
}

void UIDialogTitleBar::on_btnMin_clicked()
{
    QWidget *w = window();
    if (w->isWindow())
        w->showMinimized();
}

void UIDialogTitleBar::on_btnMax_clicked() { MaximizeButton::toggle(this, ui->btnMax); }

void UIDialogTitleBar::updateMaxIcon() { MaximizeButton::showState(this, ui->btnMax); }

bool UIDialogTitleBar::eventFilter(QObject *watched, QEvent *event)
{
    // Title, icon, state and resize events are consumed by returning true, so the watched widget
    // never handles them itself; all other events take the default path.
    switch (event->type()) {
    case QEvent::WindowTitleChange:
        if (auto *w = qobject_cast<QWidget *>(watched))
            ui->lbTitle->setText(w->windowTitle());
        return true;
    case QEvent::WindowIconChange:
        if (auto *w = qobject_cast<QWidget *>(watched))
            ui->btnApp->setIcon(w->windowIcon());
        return true;
    case QEvent::WindowStateChange:
    case QEvent::Resize: updateMaxIcon(); return true;
    default: return QWidget::eventFilter(watched, event);
    }
}

void UIDialogTitleBar::mousePressEvent(QMouseEvent *event)
{
    // A press anywhere on the strip starts a drag from this screen point.
    mLastMousePos = roundedScreenPos(event);
    mMousePressed = true;
    event->accept();
}

void UIDialogTitleBar::mouseReleaseEvent(QMouseEvent *event)
{
    mMousePressed = false;
    event->accept();
}

void UIDialogTitleBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double click on the strip toggles maximise just as the button does.
    on_btnMax_clicked();
    event->accept();
}

void UIDialogTitleBar::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = roundedScreenPos(event);
    QWidget *w = window();
    // The window moves by the pointer's shift since the last event: a move from (100,50) to
    // (103,48) shifts it by (3,-2). The last point is updated even when no drag is under way.
    if (w->isWindow() && mMousePressed && (event->buttons() & Qt::LeftButton))
        w->move(w->geometry().topLeft() + (pos - mLastMousePos));
    mLastMousePos = pos;
    event->accept();
}
