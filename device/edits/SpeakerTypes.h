#pragma once
#include <QString>

// Speaker types 0..35 held in system records 6 and 7 of the working set.
QString speakerTypeName(int t);
int speakerTypePartner(int t); // 0 = none, also for t outside 0..35
int outSpeakerType(int n);
void setOutSpeakerType(int n, int t);
void setOutTypeFilter(int n, int t);
bool hasOutPair();
bool checkOutLink(int n, int &pairCh, int lr[2]);
int outChOfSpeakerType(int t);
quint16 speakerTypeDelay(int t);
void setSpeakerTypeDelay(int t, quint16 d);
void defaultOutTypes();
