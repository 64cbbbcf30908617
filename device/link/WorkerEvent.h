#pragma once
#include <QtGlobal>

// The event types COMThread reports through update(Type, ...).
enum WorkerEvent : quint16 {
    EventCommFailure = 0,     // a frame or the status poll stayed unanswered after three sends
    EventConnected = 1,       // never sent by the worker
    EventSyncDone = 2,        // the queue ran empty after a connection sync or recall
    EventAnswer = 3,          // an answer arrived; the other values are its head
    EventProgress = 4,        // FrameType = frames left in the queue
    EventSourceChanged = 5,   // the status poll reported another main input source
    EventVersionRejected = 6, // the amplifier's version text was not accepted
};
