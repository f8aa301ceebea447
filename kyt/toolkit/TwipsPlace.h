#pragma once

#include <QString>

#include "kyt/toolkit/Twips.h"

namespace kyt::Twips {

// Names a new control and puts it in its place; gives the control back, so that it is made, named and placed in
// one statement.
template <typename T>
T* Place(T* control, const char* objectName, const Rect& twips) {
    control->setObjectName(QString::fromLatin1(objectName));
    SetGeometry(*control, twips);
    return control;
}

}  // namespace kyt::Twips
