#pragma once
#include <QString>

// Header values of a preset file: the two company records and the data-info
// record. Copied member by member; only the upload time and notes are
// refreshed by the writer.
struct PresetHeader {
    struct Company {
        QString company_brand;
        QString company_briefing_en;
        QString company_briefing_zh;
        QString company_contacts;
        QString company_name;
        QString company_qq;
        QString company_tel;
        QString company_web;
        QString company_weixin;
    };
    Company com;
    Company client;

    QString data_android_version;
    QString data_car_brand;
    QString data_car_type;
    QString data_eff_briefing;
    QString data_encryption_bool;
    qint32 data_encryption_byte = 0;
    QString data_group_name;
    qint32 data_group_num = 0;
    qint32 data_head_data = 0;
    QString data_ios_version;
    QString data_json_version;
    QString data_machine_type;
    QString data_mcu_version;
    QString data_pc_version;
    QString data_upload_time;
    QString data_user_info;
    QString data_user_mailbox;
    QString data_user_name;
    QString data_user_tel;
    QString noteArr[32];
    QString noteCar;

    QString fileType;
};
