// Whether the labels of a form show their whole text at a pixel density, for tests. Each caption
// is drawn again, in its label's own font and wrapping, on a label with room to spare, and the
// ink it leaves is compared with the place the label has on screen. The first three functions
// are each backend's own; the controls must have peers (a form made with CreateTestBackend's
// backend).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/form.h"
#include "ui/geometry.h"

namespace brontel::ui::testing {

// Draws `form` and everything in it at `dpi` pixels per inch from now on, as on a monitor of
// that density; 0 returns it to the density of its screen. On a toolkit with one density for
// the whole program (Qt), every form takes it.
void SetDensity(Form& form, int dpi);
// The place of `control` on screen, in the client pixels of its form.
Rect ShownBounds(const Control& control);
// The smallest rectangle around the pixels of `area` (client pixels of `form`) whose colour
// (0xRRGGBB) is not `background`, from a grab of the form as it shows; empty when none is.
Rect InkBounds(Form& form, const Rect& area, std::uint32_t background);

// One line for each label of `form` (nested ones too) whose text does not show whole at `dpi`,
// which the form must be drawn at: the ink of its text reaches past the label's place, or the
// place past that of its parent. Empty when every text shows whole. Makes and destroys a form
// of its own in the form's application.
std::vector<std::string> CutLabels(Form& form, int dpi);

}  // namespace brontel::ui::testing
