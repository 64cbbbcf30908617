#pragma once

#include "common/Commands.h"
#include <QFont>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

namespace Ui {
class UITitleBar;
}

class EntryGroup;
class QAction;
class QLineEdit;
class QMenu;

// Top bar of the main window: logo, Option/File/Link buttons, the sequence
// switches S1..S3 with their step values, the supply voltage and the window
// buttons. Menu choices reach the main window as one code each.
class UITitleBar : public QWidget {
    Q_OBJECT

public:
    explicit UITitleBar(QWidget *parent = nullptr);
    ~UITitleBar() override;

    void updateLanguage();
    void updateStatus();
    void showVoltage();
    void setConnectIcon(bool connected);
    void setLinkButton(bool linked);

    // The popup menu built by the last Option/File click while it is open.
    QMenu *openMenu() const;

signals:
    void send_Signals_Connect();
    void sendUITitleBar_Signals_MenuOpt(MenuCommand opt);

public slots:
    void actionsSlot();
    void on_btnClose_clicked();
    void on_btnMax_clicked();
    void on_btnMin_clicked();
    void on_btnConnect_clicked();
    void on_btnInputSource_clicked();
    void on_btnMenu_clicked();
    void on_btnOption_clicked();
    void on_btnFile_clicked();
    void on_btnLink_clicked();
    void on_btnEncrypt_clicked();
    void on_btnS1_clicked();
    void on_btnS2_clicked();
    void on_btnS3_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void updateEncryptButton();
    void showSeqSwitches();
    void showSeqValues();
    void commitSeq(int index);
    void setUpSeqEntries();
    void seqTyped(int index);
    void fitSeqFont(QLineEdit *edit);
    void buildMenus();
    void updateMaxIcon();
    void fadeOutClose();
    QMenu *newMenu(QWidget *under, int minWidth);

    Ui::UITitleBar *ui;
    QPoint mLastMousePos;
    bool mMousePressed = false;
    int mSeqFocus = 0; // the sequence value the wheel steps, 1..3; 0 none
    std::unique_ptr<EntryGroup> seqEntries;
    QFont mSeqFont;
    QAction *mActFactoryReset = nullptr;
    QAction *mActFirmwareUpdate = nullptr;
    QAction *mActLanguage = nullptr;
    QAction *mActNoiseGate = nullptr;
    QAction *mActChinese = nullptr;
    QAction *mActEnglish = nullptr;
    QAction *mActAbout = nullptr;
    QAction *mActLoadLocalScene = nullptr;
    QAction *mActSaveLocalScene = nullptr;
    QAction *mActLoadWholeScene = nullptr;
    QAction *mActSaveWholeScene = nullptr;
    QString mMenuStyle;
    // Clears itself when the menu goes, also when the menu is deleted as the
    // bar's child after the bar's own part is gone.
    QPointer<QMenu> mOpenMenu;
};
