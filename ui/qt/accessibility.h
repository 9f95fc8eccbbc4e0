// Qt's accessibility interface for the forms layer's widgets: containers list their children as
// ui::AccessibleChildren does, the gauge is a progress bar with a value, a picture a graphic.
// The toolkit's own widgets keep Qt's interfaces, named from the model.
#pragma once

#include <QObject>

#include "ui/control.h"

namespace brontel::ui::qt {

// Marks `widget` as the peer widget of `control` (which outlives it).
void TagWidget(QObject* widget, Control& control);
// The control whose peer widget `object` is; null for any other object.
Control* ControlOfWidget(const QObject* object);
// Adds the factory of the interfaces above to Qt's (once; later calls do nothing).
void InstallAccessibility();

}  // namespace brontel::ui::qt
