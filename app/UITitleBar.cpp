/*
 * Draws the window's custom title bar: window buttons, drag-to-move, the File and Option menus,
 * the link and encrypt buttons, three sequence switches with their values, and the voltage. Menu
 * actions and buttons are turned into MenuCommand values and emitted through
 * sendUITitleBar_Signals_MenuOpt for the main window to handle. The actions are rebuilt on each
 * language update, while the menus are built fresh on each click, with one open at a time. The
 * sequence entries run through an EntryGroup whose step, commit and typed callbacks store values
 * and then redraw all three from the stored state.
 */
#include "app/UITitleBar.h"

#include "common/EntryGroup.h"
#include "common/IconCache.h"
#include "common/MaximizeButton.h"
#include "common/TextTable.h"
#include "common/Theme.h"
#include "device/edits/ServiceEdits.h"
#include "device/link/LinkStatus.h"
#include "device/model/MacModel.h"
#include "ui_UITitleBar.h"

#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPropertyAnimation>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>

namespace {
// These styles are built once, when the file's statics are initialised, and are shared by every
// title bar.
const QString kPlain = Theme::textButton();
const QString kAccent = Theme::accentButton();
// The on style is filled with the lowered accent colour and has no border; the off style below has
// a 1-pixel muted border on the surface colour.
const QString kSwitchOn = QStringLiteral("background-color:%1;color:%2;border-radius:5px;"
                                         "border-color:%1;border-width:0px;border-style: solid;")
                              .arg(Theme::lower(Theme::Accent), Theme::Text);
const QString kSwitchOff = QStringLiteral("background-color:%1;color:%2;border-radius:5px;"
                                          "border-color:%2;border-width:1px;border-style: solid;")
                               .arg(Theme::Surface, Theme::Muted);

// A value the amplifier holds may have up to three digits; in the one-digit
// field it is drawn smaller rather than cut. `room` is the width for text.
QFont fittingFont(const QFont &base, const QString &text, int room)
{
    QFont font = base;
    // Steps down one point at a time and stops at 5 points even if the text still does not fit: at
    // 9 points, "128" needing 20 pixels in a room of 14 shrinks until it fits or reaches 5.
    while (font.pointSize() > 5 && QFontMetrics(font).horizontalAdvance(text) > room)
        font.setPointSize(font.pointSize() - 1);
    return font;
}

QPoint roundedGlobal(const QMouseEvent *event)
{
    const QPointF p = event->screenPos();
    // Rounds halves upward: 10.5 becomes 11 and -0.5 becomes 0, so dragging uses whole pixels.
    return QPoint(int(std::floor(p.x() + 0.5)), int(std::floor(p.y() + 0.5)));
}
} // namespace

UITitleBar::UITitleBar(QWidget *parent) : QWidget(parent), ui(new Ui::UITitleBar)
{
    // One style serves both the top menus and the language submenu; the item width and padding
    // leave room for the icons.
    mMenuStyle =
        QStringLiteral(
            "QMenu{color:%1;background-color:%2;border:none;}"
            "QMenu::item{color:%3;background-color:%4;width:96px;height:30px;padding-left:26px;"
            "border:0px solid %2;}"
            "QMenu::item:selected{color:%1;background-color:%5;}"
            "QMenu::icon{padding-left:7px; }"
            "QMenu::separator{height:1px;background-color:%6;margin-left:0px;margin-right:0px;}"
            "QMenu::indicator:unchecked{border:1px solid %7;}")
            .arg(Theme::MenuText, Theme::MenuBackground, Theme::lower(Theme::Text),
                 Theme::lower(Theme::Frame), Theme::lower(Theme::MenuHighlight), Theme::Panel,
                 Theme::MenuCheckBorder);
    ui->setupUi(this);

    QFont titleFont(QStringLiteral("Microsoft YaHei"), 11);
    titleFont.setBold(true);
    ui->lbTitle->setText(QStringLiteral("QUENDRAL"));
    ui->lbTitle->setFont(titleFont);
    // Stays hidden, yet eventFilter still updates its text when a watched widget's title changes.
    ui->lbTitle->hide();

    for (QPushButton *b :
         {ui->btnApp, ui->btnMax, ui->btnMin, ui->btnClose, ui->btnConnect, ui->btnMenu}) {
        b->setAttribute(Qt::WA_TranslucentBackground);
        b->setStyleSheet(QStringLiteral("border-style: none;"));
    }
    ui->btnInputSource->hide();
    ui->lbMainS->hide();
    ui->btnConnect->hide();

    ui->btnApp->setIconSize(QSize(128, 28));
    ui->btnApp->setIcon(IconCache::icon(QStringLiteral(":/images/logo_title.png")));
    ui->btnMax->setIconSize(QSize(20, 20));
    ui->btnMax->setIcon(IconCache::icon(QStringLiteral(":/images/exp.png")));
    ui->btnMin->setIconSize(QSize(20, 20));
    ui->btnMin->setIcon(IconCache::icon(QStringLiteral(":/images/nar.png")));
    ui->btnClose->setIconSize(QSize(20, 20));
    ui->btnClose->setIcon(IconCache::icon(QStringLiteral(":/images/clo.png")));
    ui->btnConnect->setIconSize(QSize(24, 24));
    ui->btnConnect->setIcon(IconCache::icon(QStringLiteral(":/images/disconnect.png")));
    ui->btnMenu->setIconSize(QSize(22, 22));
    ui->btnMenu->setIcon(IconCache::icon(QStringLiteral(":/images/option24.png")));
    ui->btnMenu->hide();

    // These three buttons get no hover styling, but Resize events reaching them are consumed in
    // eventFilter to refresh the maximise icon.
    for (QPushButton *b : {ui->btnMax, ui->btnMin, ui->btnClose})
        b->installEventFilter(this);
    for (QPushButton *b : {ui->btnOption, ui->btnFile, ui->btnLink, ui->btnEncrypt}) {
        b->setStyleSheet(kPlain);
        b->installEventFilter(this);
    }
    ui->btnEncrypt->hide();

    for (QWidget *w : std::initializer_list<QWidget *>{ui->leS1, ui->leS2, ui->leS3, ui->btnS1,
                                                       ui->btnS2, ui->btnS3})
        w->setStyleSheet(kPlain);
    // The designer font is kept before any fitting, so fitSeqFont always shrinks from the full
    // size rather than from an already shrunken one.
    mSeqFont = ui->leS1->font();
    auto *validator =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]+$")), this);
    for (QLineEdit *e : {ui->leS1, ui->leS2, ui->leS3}) {
        e->setValidator(validator);
        e->setMaxLength(1);
        e->installEventFilter(this);
        e->setContextMenuPolicy(Qt::NoContextMenu);
    }
    setUpSeqEntries();

    buildMenus();
}

UITitleBar::~UITitleBar() { delete ui; }

void UITitleBar::buildMenus()
{
    // A fresh set on every language refresh; the previous one goes once
    // control is back in the event loop (the refresh may run inside the
    // triggered() of one of them).
    for (QAction *a : {mActFactoryReset, mActFirmwareUpdate, mActLanguage, mActNoiseGate,
                       mActChinese, mActEnglish, mActAbout, mActLoadLocalScene, mActSaveLocalScene,
                       mActLoadWholeScene, mActSaveWholeScene})
        if (a) {
            // The old action is cut from actionsSlot and from this widget, so only deleteLater
            // frees it and a late trigger emits nothing.
            a->disconnect(this);
            a->setParent(nullptr);
            a->deleteLater();
        }
    auto make = [this](const char *zh, const char *icon) {
        // The text is translated when the action is made, which is why a language change rebuilds
        // every action.
        auto *a = new QAction(translateText(QString::fromUtf8(zh)), this);
        if (icon)
            a->setIcon(IconCache::icon(QString::fromLatin1(icon)));
        connect(a, &QAction::triggered, this, &UITitleBar::actionsSlot);
        return a;
    };
    mActFactoryReset = make("恢复出厂", ":/images/option1.png");
    mActFirmwareUpdate = make("固件更新", ":/images/option3.png");
    mActLanguage = make("语言", ":/images/option4.png");
    mActNoiseGate = make("噪声门限", ":/images/option2.png");
    mActChinese = make("中文", nullptr);
    mActEnglish = make("英文", nullptr);
    mActAbout = make("关于", ":/images/option5.png");
    mActLoadLocalScene = make("加载本地场景", ":/images/net_upload.png");
    mActSaveLocalScene = make("保存本地场景", ":/images/net_down.png");
    mActLoadWholeScene = make("加载整机场景", ":/images/net_upload_all.png");
    mActSaveWholeScene = make("保存整机场景", ":/images/net_down_all.png");
}

void UITitleBar::actionsSlot()
{
    // Resolves the command by comparing the sender with the current actions; any other sender
    // returns without emitting.
    QObject *s = sender();
    MenuCommand opt;
    if (s == mActFactoryReset)
        opt = MenuCommand::FactoryReset;
    else if (s == mActFirmwareUpdate)
        opt = MenuCommand::Upgrade;
    else if (s == mActLanguage)
        opt = MenuCommand::Language;
    else if (s == mActChinese)
        opt = MenuCommand::Chinese;
    else if (s == mActEnglish)
        opt = MenuCommand::English;
    else if (s == mActAbout)
        opt = MenuCommand::About;
    else if (s == mActNoiseGate)
        opt = MenuCommand::NoiseGate;
    else if (s == mActLoadLocalScene)
        opt = MenuCommand::LoadLocalScene;
    else if (s == mActSaveLocalScene)
        opt = MenuCommand::SaveLocalScene;
    else if (s == mActLoadWholeScene)
        opt = MenuCommand::LoadWholeScene;
    else if (s == mActSaveWholeScene)
        opt = MenuCommand::SaveWholeScene;
    else
        return;
    emit sendUITitleBar_Signals_MenuOpt(opt);
    // Every sender that gets past the chain above is one of the current QActions, so the cast
    // names a QAction.
    qDebug() << static_cast<QAction *>(s)->text() << "opt" << int(opt);
}

QMenu *UITitleBar::newMenu(QWidget *under, int minWidth)
{
    // One menu at a time, freed when it closes.
    if (mOpenMenu)
        mOpenMenu->close();
    // With WA_DeleteOnClose the menu frees itself when it closes; mOpenMenu tracks the newest one,
    // so the next click closes it first.
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setStyleSheet(mMenuStyle);
    if (minWidth > 0)
        menu->setMinimumWidth(minWidth);
    mOpenMenu = menu;
    Q_UNUSED(under)
    return menu;
}

QMenu *UITitleBar::openMenu() const { return mOpenMenu; }

void UITitleBar::on_btnFile_clicked()
{
    const int lang = gMac.var.language;
    // The minimum width depends on the language: 140 for 0, 160 for 1, and for any other value 0,
    // which newMenu treats as no minimum.
    QMenu *menu = newMenu(ui->btnFile, lang == 0 ? 140 : lang == 1 ? 160 : 0);
    menu->addAction(mActLoadLocalScene);
    menu->addSeparator();
    menu->addAction(mActSaveLocalScene);
    menu->addSeparator();
    menu->addAction(mActLoadWholeScene);
    menu->addSeparator();
    menu->addAction(mActSaveWholeScene);
    // Pops up at the button's left edge just below it: a button at (200, 5) that is 30 high opens
    // at (200, 35), mapped to screen coordinates.
    menu->popup(mapToGlobal(QPoint(ui->btnFile->x(), ui->btnFile->y() + ui->btnFile->height())));
}

void UITitleBar::on_btnOption_clicked()
{
    const int lang = gMac.var.language;
    QMenu *menu = newMenu(ui->btnOption, lang == 0 ? 140 : lang == 1 ? 180 : 0);
    QMenu *language = menu->addMenu(IconCache::icon(QStringLiteral(":/images/option4.png")),
                                    translateText(QStringLiteral("语言")));
    // The submenu is given the same style sheet, so its items match the top menu.
    language->setStyleSheet(mMenuStyle);
    language->addAction(mActChinese);
    language->addAction(mActEnglish);
    menu->addSeparator();
    menu->addAction(mActNoiseGate);
    menu->addSeparator();
    menu->addAction(mActFirmwareUpdate);
    menu->addSeparator();
    menu->addAction(mActFactoryReset);
    menu->addSeparator();
    menu->addAction(mActAbout);
    menu->popup(
        mapToGlobal(QPoint(ui->btnOption->x(), ui->btnOption->y() + ui->btnOption->height())));
}

void UITitleBar::updateLanguage()
{
    // Actions are rebuilt first so the next menu shows the new language. The link and encrypt
    // buttons are then restyled from the current gMac state.
    buildMenus();
    updateStatus();
    ui->btnOption->setText(translateText(QStringLiteral("选项")));
    ui->btnFile->setText(translateText(QStringLiteral("文件")));
    ui->btnEncrypt->setText(translateText(QStringLiteral("加密")));
    ui->lbVolTitle->setText(translateText(QStringLiteral("电压：")));
    ui->lbS->setText(translateText(QStringLiteral("序列开关")));
    setLinkButton(gMac.outLinkOn != 0);
    updateEncryptButton();
}

void UITitleBar::updateStatus()
{
    showSeqSwitches();
    showSeqValues();
    showVoltage();
}

void UITitleBar::showVoltage()
{
    const qint32 voltage = LinkStatus::readStatus().voltage; // the receive path writes it
    // Voltage is kept in tenths of a volt: 125 is shown as "12.5V".
    ui->lbVol->setText(QString::asprintf("%.1fV", voltage / 10.0));
}

void UITitleBar::setConnectIcon(bool connected)
{
    ui->btnConnect->setIcon(IconCache::icon(connected ? QStringLiteral(":/images/connected.png")
                                                      : QStringLiteral(":/images/disconnect.png")));
}

void UITitleBar::setLinkButton(bool linked)
{
    ui->btnLink->setText(
        translateText(linked ? QStringLiteral("取消联调") : QStringLiteral("联调")));
    ui->btnLink->setStyleSheet(linked ? kAccent : kPlain);
}

void UITitleBar::updateEncryptButton()
{
    const bool encrypted = gMac.dataEncrypted != 0;
    ui->btnEncrypt->setText(
        translateText(encrypted ? QStringLiteral("解密") : QStringLiteral("加密")));
    ui->btnEncrypt->setStyleSheet(encrypted ? kAccent : kPlain);
}

void UITitleBar::showSeqSwitches()
{
    QPushButton *buttons[3] = {ui->btnS1, ui->btnS2, ui->btnS3};
    for (int i = 0; i < 3; ++i)
        buttons[i]->setStyleSheet(seqSwitch(i) != 0 ? kSwitchOn : kSwitchOff);
}

void UITitleBar::showSeqValues()
{
    QLineEdit *edits[3] = {ui->leS1, ui->leS2, ui->leS3};
    for (int i = 0; i < 3; ++i) {
        // Shown whole (the amplifier may hold more than one digit) and not
        // counted as an edit: only what the user types or steps is stored.
        const QString text = QString::number(seqValue(i));
        // Blocks the entry's signals while the text is replaced, so the typed callback does not
        // see the redraw as user input.
        const QSignalBlocker block(edits[i]);
        // setText cuts text to the maximum length, so the limit is widened first: 123 would
        // otherwise be shown as "1".
        edits[i]->setMaxLength(text.size());
        edits[i]->setText(text);
        // Puts the cursor at the start so the leading digits stay in view in the narrow field.
        edits[i]->setCursorPosition(0);
        fitSeqFont(edits[i]);
        if (seqEntries)
            seqEntries->clearEdited(i);
    }
}

void UITitleBar::fitSeqFont(QLineEdit *edit)
{
    // Less the 1 px border and the line edit's own 2 px on each side.
    edit->setFont(fittingFont(mSeqFont, edit->text(), edit->width() - 6));
}

void UITitleBar::commitSeq(int index)
{
    QLineEdit *edits[3] = {ui->leS1, ui->leS2, ui->leS3};
    const QString text = edits[index]->text();
    // An emptied entry stores nothing, and the redraw puts the stored value back. "7" stores 7 at
    // that index.
    if (!text.isEmpty())
        setSeqValue(index, text.toInt());
    showSeqValues();
}

void UITitleBar::seqTyped(int index)
{
    // Typing admits one digit; a longer value shown from the amplifier can
    // only be replaced or cut down.
    QLineEdit *edits[3] = {ui->leS1, ui->leS2, ui->leS3};
    // A shown "123" cut to "12" gets a limit of 2, so it cannot grow back; an empty field returns
    // to one digit.
    edits[index]->setMaxLength(qMax(1, edits[index]->text().size()));
    fitSeqFont(edits[index]);
}

// The three sequence values: arrows step (Left / Right too), the wheel steps
// the one last pressed, an emptied entry shows the stored value on Return.
void UITitleBar::setUpSeqEntries()
{
    EntryGroup::Options o;
    o.zeroWheel = EntryGroup::ZeroWheel::StepDown;
    o.refusedReturn = EntryGroup::RefusedReturn::CommitOnce;
    // The group shares mSeqFocus with this widget, which is how wheelEvent reaches the entry last
    // pressed.
    seqEntries.reset(new EntryGroup(o, &mSeqFocus));
    QLineEdit *edits[3] = {ui->leS1, ui->leS2, ui->leS3};
    for (int i = 0; i < 3; ++i) {
        EntryGroup::Field f;
        f.entry = edits[i];
        f.id = i + 1;
        f.step = [this, i](bool up) {
            // After a step all three values are redrawn, which also clears their edited marks.
            stepSeqValue(i, up);
            showSeqValues();
        };
        f.commit = [this, i](bool) { commitSeq(i); };
        f.typed = [this, i](const QString &text) {
            qDebug() << QStringLiteral("leS%1_textChanged:").arg(i + 1).toUtf8().constData()
                     << text;
            seqTyped(i);
        };
        seqEntries->add(f);
    }
}

void UITitleBar::on_btnS1_clicked()
{
    // Toggles the stored switch and restyles all three buttons from the stored values; the other
    // two handlers do the same for their index.
    toggleSeqSwitch(0);
    showSeqSwitches();
}

void UITitleBar::on_btnS2_clicked()
{
    toggleSeqSwitch(1);
    showSeqSwitches();
}

void UITitleBar::on_btnS3_clicked()
{
    toggleSeqSwitch(2);
    showSeqSwitches();
}

void UITitleBar::on_btnConnect_clicked() { emit send_Signals_Connect(); }

void UITitleBar::on_btnInputSource_clicked() {}

void UITitleBar::on_btnMenu_clicked() {}

void UITitleBar::on_btnLink_clicked() { emit sendUITitleBar_Signals_MenuOpt(MenuCommand::Link); }

void UITitleBar::on_btnEncrypt_clicked()
{
    emit sendUITitleBar_Signals_MenuOpt(MenuCommand::Encrypt);
}

void UITitleBar::on_btnMin_clicked()
{
    // Only a top-level window is minimised; when the bar sits inside another widget nothing
    // happens.
    if (window()->isWindow())
        window()->showMinimized();
}

void UITitleBar::on_btnMax_clicked() { MaximizeButton::toggle(this, ui->btnMax); }

void UITitleBar::updateMaxIcon() { MaximizeButton::showState(this, ui->btnMax); }

void UITitleBar::on_btnClose_clicked()
{
    QWidget *w = window();
    if (!w->isWindow())
        return;
    // A zero-delay timer starts the fade once the click has been handled; with the window as
    // context, the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, w, [this] { fadeOutClose(); });
}

void UITitleBar::fadeOutClose()
{
    QWidget *w = window();
    // The animation has no parent and is freed by DeleteWhenStopped; it fades opacity from 1 to 0
    // over 800 ms before closing.
    auto *animation = new QPropertyAnimation(w, "windowOpacity");
    animation->setDuration(800);
    animation->setStartValue(1.0);
    animation->setEndValue(0.0);
    // The guarded pointer skips close() if the window is destroyed during the fade.
    QPointer<QWidget> target(w);
    connect(animation, &QPropertyAnimation::finished, w, [target] {
        if (target)
            target->close();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

bool UITitleBar::eventFilter(QObject *watched, QEvent *event)
{
    // Enter, Leave, Resize, window-state, title and icon events return true, so the watched object
    // does not receive them itself; all other events pass on to QWidget.
    switch (event->type()) {
    case QEvent::Enter:
        // Hover gives the four menu buttons the accent style.
        if (auto *b = qobject_cast<QPushButton *>(watched))
            if (b == ui->btnOption || b == ui->btnFile || b == ui->btnLink || b == ui->btnEncrypt)
                b->setStyleSheet(kAccent);
        return true;
    case QEvent::Leave:
        if (watched == ui->btnOption || watched == ui->btnFile || watched == ui->btnEncrypt)
            static_cast<QPushButton *>(watched)->setStyleSheet(kPlain);
        else if (watched == ui->btnLink)
            ui->btnLink->setStyleSheet(gMac.outLinkOn ? kAccent : kPlain);
        return true;
    case QEvent::Resize:
    case QEvent::WindowStateChange: updateMaxIcon(); return true;
    case QEvent::WindowTitleChange:
        ui->lbTitle->setText(static_cast<QWidget *>(watched)->windowTitle());
        return true;
    case QEvent::WindowIconChange:
        ui->btnApp->setIcon(static_cast<QWidget *>(watched)->windowIcon());
        return true;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

void UITitleBar::mousePressEvent(QMouseEvent *event)
{
    // Drag state starts from the rounded screen position of the press.
    mLastMousePos = roundedGlobal(event);
    mMousePressed = true;
}

void UITitleBar::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = roundedGlobal(event);
    QWidget *w = window();
    if (w->isWindow() && mMousePressed && (event->buttons() & Qt::LeftButton))
        w->move(w->geometry().topLeft() + (pos - mLastMousePos));
    // Updated on every move, even when no drag happens, so the next delta is measured from here.
    mLastMousePos = pos;
}

void UITitleBar::mouseReleaseEvent(QMouseEvent *) { mMousePressed = false; }

// A double-click on the bar toggles maximise, just like the button.
void UITitleBar::mouseDoubleClickEvent(QMouseEvent *) { on_btnMax_clicked(); }

// The wheel is handed to the sequence entries, which step the one last pressed.
void UITitleBar::wheelEvent(QWheelEvent *event) { seqEntries->wheel(event); }
