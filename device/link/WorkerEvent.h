#pragma once
#include <QMetaType>
#include <QtGlobal>

// The event types COMThread reports through update(type, ...).
enum class WorkerEvent : quint16 {
    CommFailure = 0,     // a frame or the status poll stayed unanswered after three sends
    Connected = 1,       // never sent by the worker
    SyncDone = 2,        // the queue ran empty after a connection sync or recall
    Answer = 3,          // an answer arrived; the other values are its head
    Progress = 4,        // FrameType = frames left in the queue
    SourceChanged = 5,   // the status poll reported another main input source
    VersionRejected = 6, // the amplifier's version text was not accepted
};
Q_DECLARE_METATYPE(WorkerEvent)
