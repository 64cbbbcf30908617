#pragma once
// The handles and readouts an EQ graph paints, by the names of the labels
// that once stood for them: F_1..F_31, PassH, PassL, QL, QR.
#include "eq/EqGraphCore.h"
#include "eq/UIEQGraph.h"
#include "eq/UIEQGraphIn.h"

#include <QRect>
#include <QString>
#include <QWidget>

namespace kit {

inline const EqGraphCore &graphCore(const QWidget *graph)
{
    if (const auto *out = qobject_cast<const UIEQGraph *>(graph))
        return out->graphCore();
    return qobject_cast<const UIEQGraphIn *>(graph)->graphCore();
}

inline int handleId(const QString &name)
{
    if (name == QLatin1String("PassH"))
        return EqGraphCore::IdPassH;
    if (name == QLatin1String("PassL"))
        return EqGraphCore::IdPassL;
    if (name == QLatin1String("QL"))
        return EqGraphCore::IdQL;
    if (name == QLatin1String("QR"))
        return EqGraphCore::IdQR;
    return name.mid(2).toInt() - 1; // F_n
}

inline QRect handleRect(const QWidget *graph, const QString &name)
{
    return graphCore(graph).handleRect(handleId(name));
}

inline QPoint handlePos(const QWidget *graph, const QString &name)
{
    return handleRect(graph, name).topLeft();
}

inline bool handleShown(const QWidget *graph, const QString &name)
{
    return graphCore(graph).handleShown(handleId(name));
}

// Shown in the selected handle's colour.
inline bool handleSelected(const QWidget *graph, const QString &name)
{
    return graphCore(graph).handleSelected(handleId(name));
}

inline QString bandInfoText(const QWidget *graph) { return graphCore(graph).bandInfoText(); }

inline QString passFreqText(const QWidget *graph) { return graphCore(graph).passFreqText(); }

} // namespace kit
