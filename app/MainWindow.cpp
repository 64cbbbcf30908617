#include "app/MainWindow.h"

#include "app/DialogAboutUs.h"
#include "app/DialogDeciphering.h"
#include "app/DialogEncryption.h"
#include "app/DialogNoiseT.h"
#include "app/DialogShutDownDelay.h"
#include "app/DialogUpgrade.h"
#include "app/GroupBoxFrames.h"
#include "app/RateOfProgressQW.h"
#include "app/UITitleBar.h"
#include "app/UIUSBDevSelect.h"
#include "common/DialogACK.h"
#include "common/DialogShowMsg.h"
#include "common/IconCache.h"
#include "common/PageStack.h"
#include "common/PaintCache.h"
#include "common/Setting.h"
#include "common/TextTable.h"
#include "common/Theme.h"
#include "delay/UIMDelay.h"
#include "device/link/COMThread.h"
#include "device/link/ConnectionCore.h"
#include "device/link/LinkStatus.h"
#include "device/link/USBThread.h"
#include "device/model/MacModel.h"
#include "eq/UIMEQ.h"
#include "eq/UIMinput.h"
#include "mixer/UIMMIX.h"
#include "output/DialogOutLink.h"
#include "presets/UIMMainVol.h"
#include "unshown/UITopFun.h"
#include "ui_MainWindow.h"

#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QBackingStore>
#include <QDebug>
#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <iterator>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {
const char *const kUnlockCodeKey = "SETTINGS_UNLOCKCODE";
const char *const kUnlockCodeDefault = "472039";
} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), ui(new Ui::MainWindow)
{
    initModel();
    setUpFrame();
    buildPanels();
    connectPanels();
    buildDialogs();
    startLink();
    buildBanner();
    startUpdateTimer();
    showStartPage();
}

void MainWindow::initModel()
{
    // The model must hold its defaults before any view reads it.
    initMacData();
    // Every box of the window's pages and dialogs takes the frame of its
    // final sheets, not of the style it was built under.
    GroupBoxFrames::install();
    // A page shown again copies back what its widgets painted last time.
    PaintCache::install();
}

void MainWindow::setUpFrame()
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    ui->setupUi(this);
    resize(1260, 720);
    const QString style = QStringLiteral("background-color:%1;color:%2;")
                              .arg(Theme::Frame, Theme::lower(Theme::Text));
    setStyleSheet(style);
    ui->statusBar->setStyleSheet(style);
    setWindowIcon(IconCache::icon(QStringLiteral(":/images/app.ico")));
    mSetting = new Setting(this);
}

void MainWindow::buildPanels()
{
    // Built where the layout puts them (the central widget), so no widget
    // tree is moved and polished a second time under the window's style.
    mUITitleBar = new UITitleBar(ui->centralWidget);
    mUIMMainVol = new UIMMainVol(ui->centralWidget);
    mPageStack = new PageStack(ui->centralWidget);
    // Only the EQ page is shown at start; the input, mixer and delay pages
    // hold empty places until the window has painted (buildHiddenPages).
    mUIMEQ = new UIMEQ(mPageStack);
    mPageStack->addWidget(new QWidget(mPageStack));
    mPageStack->addWidget(new QWidget(mPageStack));
    mPageStack->addWidget(mUIMEQ);
    mPageStack->addWidget(new QWidget(mPageStack));

    auto *layout = new QVBoxLayout;
    layout->addWidget(mUITitleBar);
    layout->addWidget(mUIMMainVol);
    layout->addWidget(mPageStack);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    ui->centralWidget->setLayout(layout);
}

void MainWindow::connectPanels()
{
    qDebug() << "gMac.var.language：" << gMac.var.language;

    connect(mUITitleBar, SIGNAL(send_Signals_Connect()), this,
            SLOT(recUITitleBar_Signals_Connect()));
    connect(mUITitleBar, &UITitleBar::sendUITitleBar_Signals_MenuOpt, this,
            &MainWindow::recUITitleBar_Signals_MenuOpt);
    mUITitleBar->updateLanguage();

    mUIMMainVol->setStyleSheet(
        QStringLiteral("background-color:%1;color:%2;border-color:%3;"
                       "border-radius:0px;border-width:0px;border-style: solid;")
            .arg(Theme::lower(Theme::Backdrop), Theme::lower(Theme::Text), Theme::ClearFrame));
    connect(mUIMMainVol, &UIMMainVol::pageChosen, this, &MainWindow::showPage);
    connect(mUIMMainVol, &UIMMainVol::pagePressed, this, [this](Page page) {
        buildHiddenPages();
        mPageStack->prepare(int(page));
    });
    connect(mUIMMainVol, &UIMMainVol::subwooferVolumeChanged, this,
            &MainWindow::updateSubwooferVolume);
    connect(mUIMMainVol, SIGNAL(send_Signals_Connect()), this,
            SLOT(recUITitleBar_Signals_Connect()));
    connect(mUIMMainVol, SIGNAL(send_Signals_InputSourceChange()), this,
            SLOT(rec_Signals_InputSourceChange()));
    connect(mUIMMainVol, SIGNAL(callEff(int)), this, SLOT(recCallEff(int)));
    connect(mUIMMainVol, SIGNAL(saveEff(int)), this, SLOT(recSaveEff(int)));
    mUIMMainVol->updateUI();

    mUIMEQ->setStyleSheet(pageStyle());
    mUIMEQ->updateUI();
}

void MainWindow::buildDialogs()
{
    mDialogEncryption = new DialogEncryption(this);
    connect(mDialogEncryption, &DialogEncryption::sendSignals_ShowMsg, this,
            &MainWindow::RecSignals_ShowMsg);
    mDialogDeciphering = new DialogDeciphering(this);
    connect(mDialogDeciphering, &DialogDeciphering::sendSignals_ShowMsg, this,
            &MainWindow::RecSignals_ShowMsg);
    // The device-lock master code is a setting; never logged or shown.
    QString unlockCode = mSetting->read(QLatin1String(kUnlockCodeKey));
    if (unlockCode.isEmpty())
        unlockCode = QLatin1String(kUnlockCodeDefault);
    mDialogDeciphering->setUnlockMasterCode(unlockCode);
    mDialogUpgrade = new DialogUpgrade(this);
    mDialogAboutUs = new DialogAboutUs(this);
    mDialogShowMsg = new DialogShowMsg(this);
    mDialogACK = new DialogACK(this);
    mDialogShutDownDelay = new DialogShutDownDelay(this);
    mDialogUSBDevSelect = new UIUSBDevSelect(this);
    connect(mDialogUSBDevSelect, SIGNAL(usbDevSelected()), this, SLOT(recUsbDevSelected()));
    mDialogUSBDevSelect->hide();
    mRateOfProgressQW = new RateOfProgressQW(this);
    mRateOfProgressQW->hide();
    mDialogOutLink = new DialogOutLink(this);
    connect(mDialogOutLink, SIGNAL(sendClickOK()), this, SLOT(recDialogOutLinkRes()));
    mDialogNoiseT = new DialogNoiseT(this);
}

void MainWindow::startLink()
{
    mCOMThread = new COMThread(this);
    mConn = std::make_unique<ConnectionCore>(mCOMThread);
    watchWorkSetEdits();
    mDialogUSBDevSelect->setTransport(mCOMThread->transport());
    connect(mCOMThread, &COMThread::update, this, &MainWindow::updateUI);
    connect(mCOMThread, SIGNAL(usb_connect(QString)), this, SLOT(usbconnect(QString)));
    connect(mCOMThread, SIGNAL(usb_disconnect()), this, SLOT(usbdisconnect()));
    connect(mCOMThread, SIGNAL(usb_send_error(quint32)), this, SLOT(usbsenderror(quint32)));
    // Made now, so every whole-device read that ends (the File menu's or the
    // system page's) has its file written.
    setUpPresetFiles();
}

void MainWindow::buildBanner()
{
    encryptedBanner = new QPushButton(this);
    encryptedBanner->setObjectName(QStringLiteral("encryptedBanner"));
    encryptedBanner->setFont(QFont(QStringLiteral("Microsoft YaHei"), 50));
    encryptedBanner->setStyleSheet(
        QStringLiteral("background-color:%1;color:%2;").arg(Theme::EncryptedShade, Theme::Alarm));
    encryptedBanner->setText(translateText(QStringLiteral("数据已加密！")));
    encryptedBanner->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    encryptedBanner->setContentsMargins(2, 2, 2, 2);
    encryptedBanner->hide();
    connect(encryptedBanner, SIGNAL(clicked()), this, SLOT(onENPageClicked()));
}

void MainWindow::startUpdateTimer()
{
    mTimer = new QTimer(this);
    mTimer->setInterval(100);
    connect(mTimer, SIGNAL(timeout()), this, SLOT(timeoutSlot()));
    mTimer->start();
    startCountdown = 1;
}

void MainWindow::showStartPage()
{
    curFunId = Page::Eq;
    mPageStack->setCurrentIndex(int(Page::Eq));
    mUIMMainVol->updateFunButtons(Page::Eq);

    takeButtonsOutOfFocusChain(this);

    flashCurPage();
}

QString MainWindow::pageStyle() { return Theme::page(); }

void MainWindow::takeButtonsOutOfFocusChain(QWidget *root)
{
    for (QPushButton *b : root->findChildren<QPushButton *>())
        b->setFocusPolicy(Qt::NoFocus);
}

bool MainWindow::event(QEvent *e)
{
    const bool handled = QMainWindow::event(e);
    // Built right after the first paint, so the window appears before them.
    if (e->type() == QEvent::Paint && !mHiddenPagesQueued) {
        mHiddenPagesQueued = true;
        QTimer::singleShot(0, this, &MainWindow::buildHiddenPages);
    }
    return handled;
}

void MainWindow::buildHiddenPages()
{
    if (mUIMinput)
        return;
    mHiddenPagesQueued = true;
    mUIMinput = new UIMinput(mPageStack);
    mUIMMIX = new UIMMIX(mPageStack);
    mUIMDelay = new UIMDelay(mPageStack);
    const std::pair<int, QWidget *> pages[] = {{0, mUIMinput}, {1, mUIMMIX}, {3, mUIMDelay}};
    for (const auto &p : pages) {
        delete mPageStack->replaceWidget(p.first, p.second);
        p.second->setStyleSheet(pageStyle());
        takeButtonsOutOfFocusChain(p.second);
    }
    mUIMinput->updateUI();
    mUIMMIX->updateUI();
    mUIMDelay->updateUI();
    // Styled now, while the user looks at the fresh window, not on the first switch.
    for (const auto &p : pages)
        p.second->ensurePolished();
    QTimer::singleShot(0, this, &MainWindow::warmUpNextPage);
}

// A page's first show otherwise lays it out, sends each of its widgets its
// first move and resize, fills Qt's glyph, pixmap and style-rule caches and
// the pages' own (the EQ graph's background), and makes each widget's
// accessibility interface, all inside the click. One page per pass of the
// event loop, the mixer once its cells are made; a page the user has already
// opened is skipped.
void MainWindow::warmUpNextPage()
{
    static const int order[] = {int(Page::Input), int(Page::Delay), int(Page::Mixer)};
    if (mPagesWarmed >= int(std::size(order))) {
#ifdef __GLIBC__
        // The warm-up's page-sized images leave about 4 MB free in the heap.
        malloc_trim(0);
#endif
        return;
    }
    QWidget *page = mPageStack->widget(order[mPagesWarmed]);
    if (page == mUIMMIX && !mUIMMIX->cellsBuilt()) {
        QTimer::singleShot(0, this, &MainWindow::warmUpNextPage);
        return;
    }
    ++mPagesWarmed;
    if (page->isHidden()) {
        page->setGeometry(mPageStack->contentsRect());
        // Painted as the window would paint it: over the stack's background,
        // into pixels of the window's format, so that the widgets' kept
        // pictures serve the first show.
        const QImage *screen =
            PaintCache::asImage(backingStore() ? backingStore()->paintDevice() : nullptr);
        const QImage::Format format =
            screen ? screen->format() : QImage::Format_ARGB32_Premultiplied;
        QImage image(page->size() * devicePixelRatioF(), format);
        image.setDevicePixelRatio(devicePixelRatioF());
        mPageStack->render(&image, QPoint(), QRegion(page->geometry()), {});
        page->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        // Each widget's first show also makes its accessibility interface.
        QAccessible::queryAccessibleInterface(page);
        for (QWidget *w : page->findChildren<QWidget *>())
            QAccessible::queryAccessibleInterface(w);
    }
    QTimer::singleShot(0, this, &MainWindow::warmUpNextPage);
}

MainWindow::~MainWindow()
{
    mTimer->stop();
    if (QAbstractEventDispatcher *d = QAbstractEventDispatcher::instance(thread()))
        d->disconnect(this);
    // Both threads use gMac, the queue and the USB handle: wait for them
    // however long the worker is paused (the pause polls the quit flag).
    mCOMThread->stop();
    mCOMThread->wait();
    mCOMThread->transport()->wait();
    delete ui;
}

void MainWindow::timeoutSlot()
{
    if (msgCountdown != 0) {
        --msgCountdown;
        if (msgCountdown == 0)
            mDialogShowMsg->hide();
    }

    if (startCountdown != 0) {
        ++startCountdown;
        if (startCountdown > 10) {
            startCountdown = 0;
            mCOMThread->start();
        }
    }

    const QPoint topLeft = mapToGlobal(QPoint(0, 0));
    gMac.windowCenterX = topLeft.x() + width() / 2;
    gMac.windowCenterY = topLeft.y() + height() / 2;

    if (encryptedBanner->isVisible() && (width() != lastWidth || height() != lastHeight)) {
        lastWidth = width();
        lastHeight = height();
        encryptedBanner->setGeometry(2, 72, lastWidth - 4, lastHeight - 74);
    }

    // Written by the receive path on the transport thread.
    const LinkStatus::Reading status = LinkStatus::readStatus();
    const qint32 voltage = status.voltage;
    const qint32 bits = status.statusBits;
    if (voltage != gMac.shownVoltage) {
        gMac.shownVoltage = voltage;
        mUITitleBar->showVoltage();
    }
    if (bits != gMac.shownStatusBits) {
        gMac.shownStatusBits = bits;
        mUIMEQ->updateLed();
        if (mUIMDelay)
            mUIMDelay->updateUI();
    }
}

void MainWindow::showPage(Page page)
{
    const int funId = int(page);
    if (funId >= 0 && funId <= 3) {
        buildHiddenPages();
        // The stack takes the keyboard off the page it leaves; only the new
        // page's refresh places it.
        mPageStack->setCurrentIndex(funId);
        curFunId = page;
        flashCurPage();
    }
}

void MainWindow::updateSubwooferVolume() { mUIMEQ->updateVolume(); }

void MainWindow::flashCurPage()
{
    qDebug() << "flashCurPage :" << int(curFunId);
    if (curFunId != Page::Eq)
        buildHiddenPages();
    switch (curFunId) {
    case Page::Input:
        mUIMinput->updateUI();
        gMac.curPage = PAGE_FUN_NONE;
        break;
    case Page::Mixer:
        mUIMMIX->updateUI();
        gMac.curPage = PAGE_FUN_NONE;
        break;
    case Page::Eq:
        mUIMEQ->updateUI();
        gMac.curPage = PAGE_FUN_OUTPUT;
        break;
    case Page::Delay:
        mUIMDelay->updateUI();
        gMac.curPage = PAGE_FUN_DELAY;
        break;
    default: break;
    }
}

void MainWindow::refreshAll()
{
    updateLanguage();
    flashCurPage();
    mUITitleBar->updateLanguage();
    mUITitleBar->updateStatus();
    mUIMMainVol->updateUI();
    if (mDialogUpgrade->isVisible())
        mDialogUpgrade->updateLanguage();
}

void MainWindow::recUITopFunSignalsUpdateCh() { refreshAll(); }

void MainWindow::connectTopFunBar(UITopFun *bar)
{
    connect(bar, &UITopFun::sendUITopFun_Signals_Encrypt, this, &MainWindow::encryptionMenu);
    connect(bar, &UITopFun::callEff, this, &MainWindow::recCallEff);
    connect(bar, &UITopFun::saveEff, this, &MainWindow::recSaveEff);
    connect(bar, &UITopFun::sendSignalsUpdateChByUITopFun, this,
            &MainWindow::recUITopFunSignalsUpdateCh);
}

void MainWindow::updateLanguage()
{
    if (lastLanguage == gMac.var.language)
        return;
    lastLanguage = gMac.var.language;
    if (encryptedBanner->isVisible() && gMac.dataEncrypted)
        encryptedBanner->setText(translateText(QStringLiteral("数据已加密!")));
    mDialogAboutUs->updateLanguage();
    mRateOfProgressQW->updateLanguage();
}
