// What the forms layer knows of a font face the layouts name: the family of letters it belongs
// to, so that where the face is missing the toolkit can stand in another of the same family.
#pragma once

#include <string_view>

namespace brontel::ui {

enum class FontFamily { kUnknown, kSerif, kSans, kMonospace };

// The family of the face `face` names, matched without regard to case: the faces of the
// desktops the layouts come from by name, others by the family word in their name ("Serif",
// "Sans", "Mono"); kUnknown when neither tells.
FontFamily FamilyOf(std::string_view face);

}  // namespace brontel::ui
