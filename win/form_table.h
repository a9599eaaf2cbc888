#pragma once

// The types of the window's component table. The table itself, form1_controls.h, is written
// at build time by ui/form_reader.py from ui/form1.ui and ui/program_page.ui, as uic writes
// the Qt window's setup code: every place, size, caption, font and colour comes from there.
// Its rows come parent first: the tab control, its pages, then what the pages hold.

#include <cstdint>

namespace controls {

enum class Kind {
  Tabs,    // the tab control; its children are the pages
  Page,    // one tab's page
  Panel,   // a container with a colour and a frame
  Cell,    // a memory cell: a panel that shows a caption
  Label,   // a caption
  Button,  // a picture button
  Screen,  // a text box that can be read and copied, not edited: the screen, the program text
};

// How a label's size is decided when the window is laid out.
enum class Sizing {
  Fixed,       // as defined
  Text,        // the extent of its text
  TextHeight,  // as wide as defined, one text line high
  Credit,      // the extent of its text, anchored to the bottom right corner of its parent
};

enum class Frame {
  None,
  Raised,  // a raised bevel of one pixel
  Cell,    // a single border inside a raised bevel
};

enum class Align { Left, Center, Right };

// A colour the definition gives: none, a fixed RGB, or one of the system's colours.
enum class System { None, BtnFace, InfoBk, Window, WindowText };
struct Colour {
  bool set = false;
  System system = System::None;
  std::uint8_t red = 0, green = 0, blue = 0;
};

struct Font {
  const wchar_t* family;
  int pixels;  // character height at 96 dpi
  bool bold;
};

struct Rect {
  int x, y, width, height;  // pixels at 96 dpi inside the parent
};

struct Component {
  const char* name;
  Kind kind;
  int parent;  // index into the table; -1 for the window itself
  Rect rect;
  Font font;
  const wchar_t* caption;
  const wchar_t* accessibleName;
  Colour background;
  Colour foreground;
  Frame frame;
  Align align;
  bool inert;  // shows text only; the mouse goes through it
  Sizing sizing;
  int anchorRight, anchorBottom;  // a credit line: its distance from its parent's edges
  bool scrollX, scrollY;          // a text box: scroll bars always shown
  int picture;                    // a button: the side of its picture at 96 dpi
};

// The third tab, the learner's own program, is a table of its own (own_page_controls.h,
// from ui/own_program_page.ui): its controls are the system's, made by win/own_program_page.
enum class OwnKind {
  Label,   // a caption, or the message under the box
  Edit,    // the box the program is typed in
  List,    // the ready programs
  Button,  // a push button with a caption
  Line,    // a one-line read-only text box
};

struct OwnComponent {
  const char* name;
  OwnKind kind;
  Rect rect;  // inside the page
  Font font;
  const wchar_t* caption;
  const wchar_t* accessibleName;
  Colour foreground;
  bool wrap;  // a caption that wraps its words
  bool readOnly;
};

}  // namespace controls
