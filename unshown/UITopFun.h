#pragma once

#include <QIcon>
#include <QWidget>

namespace Ui {
class UITopFun;
}

class InputSourceDialog;
class AssistSourceDialog;
class DialogEffCall;
class DialogEffSave;
class DialogMixCh;
class DialogOutSpeakType;
class DialogOutLink;
class DialogACK;

// Narrow vertical bar: master volume and mute, preset-group recall and store,
// link and lock of the output configuration, and the encryption request.
// Recall, store, encryption and the refresh of all views go to the owner
// (MainWindow::connectTopFunBar).
class UITopFun : public QWidget {
    Q_OBJECT

public:
    explicit UITopFun(QWidget *parent = nullptr);
    ~UITopFun() override;

    void updateUI();
    void setLink(bool on);
    void setLock(bool on);

    bool eventFilter(QObject *obj, QEvent *event) override;

signals:
    void callEff(int group);
    void saveEff(int group);
    void sendSignalsUpdateChByUITopFun();
    void sendUITopFun_Signals_Encrypt();
    void send_Signals_Connect();

private slots:
    void on_hsMainVol_valueChanged(int value);
    void on_btnMainVol_clicked();
    void on_btnEffectCall_clicked();
    void on_btnEffectSave_clicked();
    void on_btnLink_clicked();
    void on_btnLock_clicked();
    void on_btnReset_clicked();

    void recCallEff(int group);
    void recSaveEff(int group);
    void updateMainSource();
    void updateMixSource();
    void recDialogOutLinkRes();
    void recDialogOutSpeakType_Signals_Fun_SpeakTypeChange();

private:
    int ask(const QString &message);

    Ui::UITopFun *ui;
    QIcon iconMutePress;
    QIcon iconMuteNormal;
    QIcon iconMuteMove;
    InputSourceDialog *inputSourceDialog;
    AssistSourceDialog *assistSourceDialog;
    DialogEffCall *effCallDialog;
    DialogEffSave *effSaveDialog;
    DialogMixCh *mixChDialog;
    DialogACK *ackDialog;
    DialogOutSpeakType *outSpeakTypeDialog;
    DialogOutLink *outLinkDialog;
};
