#pragma once

// The colours and fonts of the window, converted from the core's palette and the component
// table, and the brushes they are painted with.

#include <windows.h>

#include <map>
#include <optional>
#include <string>

#include "facts.h"
#include "form_table.h"
#include "gdi.h"
#include "scene.h"

namespace look {

COLORREF ToColorRef(demo::Rgb rgb);
COLORREF ToColorRef(demo::Colour colour);
// Nothing for a component without a colour of its own.
std::optional<COLORREF> ToColorRef(const controls::Colour& colour);
// The face of a cell in its mark: neutral is the tooltip background, as the system has it.
COLORREF MarkColour(demo::Mark mark);

gdi::Font MakeFont(const wchar_t* family, int pixels, bool bold, int dpi);
// A line of text in this font: the height Windows gives a label, and the width of a text.
SIZE TextExtent(HFONT font, const std::wstring& text);
// The room a label needs to show its text whole: the text's extent, widened to the ink of the
// text as a static control draws it in this font.
SIZE LabelExtent(HFONT font, const std::wstring& text);

// The system's colour of a role in the high-contrast table.
COLORREF ToColorRef(demo::high_contrast::System system);

// One solid brush per colour, kept while the system's colours stay, and whether the system
// asks for high contrast (SPI_GETHIGHCONTRAST), when the window draws with the system's
// colours only (demo::high_contrast).
class Brushes {
 public:
  Brushes() { Refresh(); }
  HBRUSH Of(COLORREF colour);
  bool HighContrast() const { return highContrast_; }
  // The system's colours or its contrast setting changed.
  void Refresh();

 private:
  std::map<COLORREF, gdi::Brush> brushes_;
  bool highContrast_ = false;
};

}  // namespace look
