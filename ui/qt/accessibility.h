// Qt's accessibility interface for the forms layer's widgets: containers list their children as
// ui::AccessibleChildren does, the gauge is a progress bar with a value, a picture a graphic.
// The toolkit's own widgets keep Qt's interfaces, named from the model; a message box is a
// dialog.
#pragma once

#include <QAccessible>
#include <QObject>

#include <functional>

#include "ui/control.h"

namespace brontel::ui::qt {

// Marks `widget` as the peer widget of `control` (which outlives it).
void TagWidget(QObject* widget, Control& control);
// The control whose peer widget `object` is; null for any other object.
Control* ControlOfWidget(const QObject* object);
// Tells screen readers of a change the forms layer makes (Qt sends only while an assistive tool
// listens) and the observer below of it too; `qt_sent` for a change Qt announced itself (a
// widget's new accessible name), which only the observer is told of.
void Announce(QAccessibleEvent& event, bool qt_sent = false);
// For tests: sees every change announced through Announce; empty: none.
void SetAnnouncementObserver(std::function<void(QAccessibleEvent&)> observer);

// Adds the factory of the interfaces above to Qt's (once; later calls do nothing).
void InstallAccessibility();

}  // namespace brontel::ui::qt
