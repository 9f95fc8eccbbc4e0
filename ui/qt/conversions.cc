/*
 * Converts the forms layer's colours, fonts and layout units to Qt values. Plain colours pass
 * through as RGB, while system colours map to roles of the application palette. Sizes scale by the
 * screen's logical DPI over 120, or by a density set for tests. Scale and Unscale both read that
 * density from shared file-level state, and ToQFont uses Scale for its pixel height.
 */
#include "ui/qt/conversions.h"

#include <QApplication>
#include <QPalette>
#include <QScreen>
#include <cmath>

#include "ui/font_family.h"

namespace brontel::ui::qt {

QColor ToQColor(TColor color) {
  // The palette is read on every call, so system colours follow palette changes.
  if (!IsSystemColor(color)) return QColor(RedOf(color), GreenOf(color), BlueOf(color));
  const QPalette palette = QApplication::palette();
  switch (color) {
    case clWindow:
    case clInfoBk:
      return palette.color(QPalette::Base);
    case clWindowText:
    case clMenuText:
    case clInfoText:
      return palette.color(QPalette::WindowText);
    case clBtnText:
      return palette.color(QPalette::ButtonText);
    case clHighlight:
      return palette.color(QPalette::Highlight);
    case clHighlightText:
      return palette.color(QPalette::HighlightedText);
    case clBtnShadow:
      return palette.color(QPalette::Dark);
    case clBtnHighlight:
      return palette.color(QPalette::Light);
    case cl3DDkShadow:
      return palette.color(QPalette::Shadow);
    case clGrayText:
      return palette.color(QPalette::Disabled, QPalette::Text);
    // Active and inactive captions get the same colours, and their texts likewise.
    case clActiveCaption:
    case clInactiveCaption:
      return palette.color(QPalette::Highlight);
    case clCaptionText:
    case clInactiveCaptionText:
      return palette.color(QPalette::HighlightedText);
    case clBackground:
    case clAppWorkSpace:
      return palette.color(QPalette::Mid);
    // Any system colour not listed above falls back to the window background.
    default:
      return palette.color(QPalette::Window);
  }
}

namespace {
// Zero, or any value not above zero, means the screen's density is used.
int density_override = 0;
}  // namespace

void OverrideDensity(int dpi) { density_override = dpi; }

double ScaleFactor() {
  if (density_override > 0) return density_override / 120.0;
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen, 96 dpi is assumed, which gives a factor of 0.8.
  double dpi = screen != nullptr ? screen->logicalDotsPerInch() : 96.0;
  return dpi / 120.0;
}

int Scale(int layout_pixels) {
  // At 96 dpi, 10 layout pixels become 8 screen pixels, and 13 become lround(10.4) = 10.
  return static_cast<int>(std::lround(layout_pixels * ScaleFactor()));
}

int Unscale(int screen_pixels) {
  // At 96 dpi, 10 screen pixels give 12.5 and round up to 13. The 1e-9 keeps a quotient that
  // should be whole but lands just above it, such as 10.0000000001, at 10 instead of 11.
  return static_cast<int>(std::ceil(screen_pixels / ScaleFactor() - 1e-9));
}

QFont ToQFont(const Font& font) {
  QFont q(ToQt(font.name));
  // Where fontconfig has no face of the name, the hint leads it to one of the same family.
  switch (FamilyOf(font.name)) {
    case FontFamily::kSerif:
      q.setStyleHint(QFont::Serif);
      break;
    case FontFamily::kSans:
      q.setStyleHint(QFont::SansSerif);
      break;
    case FontFamily::kMonospace:
      q.setStyleHint(QFont::Monospace);
      break;
    case FontFamily::kUnknown:
      break;
  }
  // At 96 dpi a height of 1 gives lround(0.8) = 1, and a height of 0 gives 0, which is raised to
  // 1.
  q.setPixelSize(std::max(1, Scale(font.height)));
  q.setBold(font.bold);
  q.setItalic(font.italic);
  return q;
}

}  // namespace brontel::ui::qt
