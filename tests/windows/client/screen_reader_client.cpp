// Listens to the running array-loops.exe as NVDA and JAWS listen to a Win32 program, from a
// process of its own: WinEvents hooked out of context, each event's object read back with
// AccessibleObjectFromEvent, the tree walked from AccessibleObjectFromWindow. It drives the
// window by keys (Tab, Space) and BM_CLICK, and knows what it should hear from the same core:
// a shadow demo::Demonstration with its own demo::Narrator takes the same presses and ticks,
// and its scenes and words are the expected ones, compared as data.
//
//   screen_reader_client    the start-up tree; Tab; a complete run by Space; 20 s of
//                           automatic stepping; Pause; Stop; and a review of the window at
//                           one's own pace (review.h) after Start, in the middle of the
//                           run, after its end and after Stop. One line per check group:
//                           "ok NAME", "FAIL NAME: ...", and "note ..." lines; it closes the
//                           window at the end.

#include <fcntl.h>
#include <io.h>
#include <windows.h>
// The GUIDs of oleacc.h defined here: MinGW's import library of oleacc.dll names the import
// thunk of IID_IAccessible with the GUID's own symbol, and a link that takes it reads code.
#include <initguid.h>
// After windows.h.
#include <oleacc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "console.h"
#include "control_ids.h"
#include "demonstration.h"
#include "facts.h"
#include "form1_controls.h"
#include "narration.h"
#include "own_page_controls.h"
#include "own_program.h"
#include "review.h"
#include "shared_expectations.h"
#include "text.h"
#include "words.h"

namespace {

using console::Print;
using console::Report;
using console::Utf8;

// ---- what an object says -------------------------------------------------------------------

struct Said {
  bool found = false;
  // The first failure in reading it, for the report.
  HRESULT failure = S_OK;
  std::wstring name, value, description;
  long role = 0;
  long states = 0;
};

// One of the object's texts; empty where it has none.
template <typename Getter>
std::wstring TextOf(Getter get) {
  BSTR text = nullptr;
  const HRESULT result = get(&text);
  std::wstring out;
  if (SUCCEEDED(result) && text != nullptr) {
    out = text;
  }
  SysFreeString(text);
  return out;
}

Said Read(IAccessible* object, const VARIANT& child) {
  Said said;
  if (object == nullptr) {
    return said;
  }
  said.found = true;
  const auto noted = [&](HRESULT result) {
    if (FAILED(result) && said.failure == S_OK) {
      said.failure = result;
    }
    return result;
  };
  said.name = TextOf([&](BSTR* text) { return noted(object->get_accName(child, text)); });
  said.value = TextOf([&](BSTR* text) { return object->get_accValue(child, text); });
  said.description = TextOf([&](BSTR* text) { return object->get_accDescription(child, text); });
  VARIANT v;
  VariantInit(&v);
  if (SUCCEEDED(object->get_accRole(child, &v)) && v.vt == VT_I4) {
    said.role = v.lVal;
  }
  VariantClear(&v);
  if (SUCCEEDED(object->get_accState(child, &v)) && v.vt == VT_I4) {
    said.states = v.lVal;
  }
  VariantClear(&v);
  return said;
}

VARIANT Self() {
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  return self;
}

// A window's client object, read from another process as a screen reader reads it.
Said ReadWindow(HWND hwnd) {
  IAccessible* object = nullptr;
  const HRESULT found = AccessibleObjectFromWindow(
      hwnd, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible, reinterpret_cast<void**>(&object));
  if (FAILED(found)) {
    Said none;
    none.failure = found;
    return none;
  }
  const Said said = Read(object, Self());
  object->Release();
  return said;
}

// ---- what the hook hears -------------------------------------------------------------------

struct Heard {
  DWORD event = 0;
  HWND hwnd = nullptr;
  LONG object = 0;
  LONG child = 0;
  int id = 0;
  Said said;
};

std::vector<Heard> gHeard;
DWORD gServer = 0;

bool Wanted(DWORD event) {
  switch (event) {
    case EVENT_OBJECT_FOCUS:
    case EVENT_OBJECT_NAMECHANGE:
    case EVENT_OBJECT_VALUECHANGE:
    case EVENT_OBJECT_DESCRIPTIONCHANGE:
    case EVENT_OBJECT_STATECHANGE:
    case EVENT_OBJECT_LIVEREGIONCHANGED:
      return true;
    default:
      return false;
  }
}

void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD,
                      DWORD) {
  if (!Wanted(event) || hwnd == nullptr) {
    return;
  }
  DWORD process = 0;
  GetWindowThreadProcessId(hwnd, &process);
  if (process != gServer) {
    return;
  }
  // The slot is taken before the object is read: while that call is on its way to the
  // other process, the next events arrive here, inside it.
  const std::size_t at = gHeard.size();
  gHeard.push_back(Heard{event, hwnd, object, child, GetDlgCtrlID(hwnd), {}});
  if (object != OBJID_CLIENT) {
    return;
  }
  IAccessible* accessible = nullptr;
  VARIANT which;
  VariantInit(&which);
  if (SUCCEEDED(AccessibleObjectFromEvent(hwnd, static_cast<DWORD>(object),
                                          static_cast<DWORD>(child), &accessible, &which)) &&
      accessible != nullptr) {
    gHeard[at].said = Read(accessible, which);
    accessible->Release();
  }
  VariantClear(&which);
}

// Runs this thread's messages, which bring the hooked events, until the test holds.
template <typename Test>
bool PumpUntil(Test test, DWORD milliseconds) {
  const ULONGLONG end = GetTickCount64() + milliseconds;
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (test()) {
      return true;
    }
    if (GetTickCount64() >= end) {
      return false;
    }
    MsgWaitForMultipleObjectsEx(0, nullptr, 20, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
}

// ---- the same core -------------------------------------------------------------------------

class Recorder : public demo::SceneView {
 public:
  void Show(const demo::Scene& before, const demo::Scene& after) override {
    before_ = before;
    after_ = after;
  }
  demo::Scene before_, after_;
};

class Clock : public demo::StepTimer {
 public:
  bool Enabled() const override { return on_; }
  void SetEnabled(bool enabled) override { on_ = enabled; }

 private:
  bool on_ = false;
};

enum class Act { Space, Click, Tick };
struct Action {
  Act act;
  demo::Button button = demo::Button::Start;  // of a click
};

// What one press or tick should bring.
struct Expected {
  demo::Scene before, after;
  std::string words;
  std::vector<demo::Button> focus;  // the buttons the focus moves to, in order
  std::string focusUnknown;         // the press the focus table has no row for, if any
};

// ---- what the other front ends' tests expect too (tests/support) ---------------------------

std::string ButtonStates(const demo::Scene& scene) {
  std::string states;
  for (const bool enabled : scene.enabled) {
    states += enabled ? '1' : '0';
  }
  return states;
}

// The focus after a press or a tick, as the shared table of presses gives it: by the buttons
// before and after and the button that had the focus. Nothing where the table has no row.
std::optional<demo::Button> FocusAfter(const demo::Scene& before, const demo::Scene& after,
                                       demo::Button focused) {
  static const std::map<std::string, std::string> table = [] {
    std::map<std::string, std::string> rows;
    for (const shared::Sequence& sequence : shared::kFocusSequences) {
      std::string buttons = "10010", focus = "bbStart";  // each begins idle, on Start
      for (std::size_t k = 0; k < sequence.count; ++k) {
        const shared::Press& press = sequence.presses[k];
        const std::string key = press.key;
        for (int n = 0; n < press.times; ++n) {
          if (key == "Space" || key == "tick") {
            rows[buttons + press.buttons + focus] = press.focus;
          }
          buttons = press.buttons;
          focus = press.focus;
        }
      }
    }
    return rows;
  }();
  const auto row = table.find(ButtonStates(before) + ButtonStates(after) +
                              demo::kButtonNames[static_cast<std::size_t>(focused)]);
  if (row == table.end()) {
    return std::nullopt;
  }
  for (int k = 0; k < demo::Scene::kButtons; ++k) {
    if (row->second == demo::kButtonNames[static_cast<std::size_t>(k)]) {
      return static_cast<demo::Button>(k);
    }
  }
  return std::nullopt;
}

// The core, the narrator and the keyboard focus, driven as the window is.
class Shadow {
 public:
  Shadow() : core_(view_, clock_) { core_.Prepare(); }

  Expected Do(const Action& action) {
    Expected expected;
    demo::Button pressed = focus_;
    if (action.act == Act::Click && action.button != focus_) {
      focus_ = action.button;  // a click gives the button the focus first
      expected.focus.push_back(focus_);
    }
    if (action.act == Act::Click) {
      pressed = action.button;
    }
    if (action.act == Act::Tick) {
      core_.Timer1Timer();
    } else {
      switch (pressed) {
        case demo::Button::Start:
          core_.bbStartClick();
          break;
        case demo::Button::Next:
          core_.bbNextClick();
          break;
        case demo::Button::Stop:
          core_.bbStopClick();
          break;
        case demo::Button::Auto:
          core_.bbAutoClick();
          break;
        case demo::Button::PauseAuto:
          core_.bbPauseAutoClick();
          break;
      }
    }
    expected.before = view_.before_;
    expected.after = view_.after_;
    if (const auto to = FocusAfter(expected.before, expected.after, focus_); !to) {
      expected.focusUnknown = ButtonStates(expected.before) + " to " +
                              ButtonStates(expected.after) + " with the focus on " +
                              demo::kButtonNames[static_cast<std::size_t>(focus_)];
    } else if (*to != focus_) {
      focus_ = *to;
      expected.focus.push_back(focus_);
    }
    expected.words = narrator_.Tell(expected.before, expected.after);
    return expected;
  }

  // A learner's program shown, as «Показать» shows it: its words, and the focus on Start.
  Expected Load(std::shared_ptr<const demo::OwnProgram> program) {
    Expected expected;
    core_.Load(std::move(program));
    expected.before = view_.before_;
    expected.after = view_.after_;
    expected.words = narrator_.Tell(expected.before, expected.after);
    focus_ = demo::Button::Start;
    return expected;
  }

  const demo::Scene& Scene() const { return core_.scene(); }
  demo::Button Focus() const { return focus_; }

 private:
  Recorder view_;
  Clock clock_;
  demo::Demonstration core_;
  demo::Narrator narrator_;
  demo::Button focus_ = demo::Button::Start;
};

// The same presses and ticks again, from the start, on a fresh shadow.
std::vector<Expected> Replay(const std::vector<Action>& actions) {
  Shadow shadow;
  std::vector<Expected> all;
  for (const Action& action : actions) {
    all.push_back(shadow.Do(action));
  }
  return all;
}

// ---- the window ----------------------------------------------------------------------------

int ComponentId(const char* name) {
  for (std::size_t k = 0; k < std::size(controls::kComponents); ++k) {
    if (std::strcmp(controls::kComponents[k].name, name) == 0) {
      return ids::kComponent + static_cast<int>(k);
    }
  }
  return -1;
}

const wchar_t* CaptionOf(const char* name) {
  const int id = ComponentId(name);
  return id < 0 ? L""
                : controls::kComponents[static_cast<std::size_t>(id - ids::kComponent)].caption;
}

int CellId(int slot) {
  return ComponentId(slot == 0 ? "z_i" : ("za" + std::to_string(slot - 1)).c_str());
}

// The screen is named by the system from the caption before it in its panel.
std::wstring ScreenName() {
  const int screen = ComponentId("mOut") - ids::kComponent;
  for (int k = screen - 1; k >= 0; --k) {
    const controls::Component& c = controls::kComponents[static_cast<std::size_t>(k)];
    if (c.kind == controls::Kind::Label &&
        c.parent == controls::kComponents[static_cast<std::size_t>(screen)].parent) {
      return c.caption;
    }
  }
  return {};
}

// A row's and a cell's words, put together from the shared words.
std::wstring RowWords(int line, const demo::Scene& scene) {
  std::string words = shared::kRowWords[line - 1];
  if (line == scene.line) {
    words += shared::kCurrentLineWords;
  }
  if (demo::Contains(scene.block, line)) {
    words += shared::kActiveBlockWords;
  }
  return Wide(words);
}

std::wstring CellWords(int slot, const demo::Scene& scene) {
  const demo::CellScene& cell = scene.cells[static_cast<std::size_t>(slot)];
  return Wide(std::string(shared::kCellVariables[slot]) + ' ' + cell.text + ' ' +
              shared::kMarkWords[static_cast<std::size_t>(cell.mark)]);
}

std::wstring ScreenText(const demo::Scene& scene) {
  std::wstring rows;
  for (std::size_t k = 0; k < scene.screen.size(); ++k) {
    rows += (k > 0 ? L"\r\n" : L"") + Wide(scene.screen[k]);
  }
  return rows;
}

class Listener {
 public:
  explicit Listener(HWND window) : window_(window) {
    thread_ = GetWindowThreadProcessId(window, &gServer);
    for (int k = 0; k < demo::Scene::kButtons; ++k) {
      buttons_[static_cast<std::size_t>(k)] =
          GetDlgItemAnywhere(ComponentId(demo::kButtonNames[static_cast<std::size_t>(k)]));
    }
    for (int line = 1; line <= 15; ++line) {
      rows_.push_back(GetDlgItemAnywhere(ids::kRow + line));
    }
    for (int slot = 0; slot < demo::Scene::kCells; ++slot) {
      cells_[static_cast<std::size_t>(slot)] = GetDlgItemAnywhere(CellId(slot));
    }
    screen_ = GetDlgItemAnywhere(ComponentId("mOut"));
    // Out of context and without WINEVENT_SKIPOWNPROCESS, which Wine mishandles: the events of
    // every process come, and the callback keeps the window's.
    hook_ = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr, OnEvent, 0,
                            0, WINEVENT_OUTOFCONTEXT);
  }
  ~Listener() {
    if (hook_ != nullptr) {
      UnhookWinEvent(hook_);
    }
  }
  bool Hooked() const { return hook_ != nullptr; }

  HWND Window() const { return window_; }
  HWND ButtonWindow(demo::Button b) const { return buttons_[static_cast<std::size_t>(b)]; }
  HWND Row(int line) const { return rows_[static_cast<std::size_t>(line - 1)]; }
  HWND Cell(int slot) const { return cells_[static_cast<std::size_t>(slot)]; }
  HWND Screen() const { return screen_; }

  HWND Focused() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(thread_, &info) ? info.hwndFocus : nullptr;
  }
  void Key(UINT key) const {
    HWND target = Focused();
    PostMessageW(target, WM_KEYDOWN, key, 0);
    PostMessageW(target, WM_KEYUP, key, 0xC0000000);
  }
  void Click(demo::Button b) const { PostMessageW(ButtonWindow(b), BM_CLICK, 0, 0); }

  // Every event raised so far has come: the window has answered a message sent after them,
  // and what had reached this thread by then is handled.
  void Settle() const {
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &ignored);
    PumpUntil([] { return true; }, 0);
  }

  std::size_t LiveCount(std::size_t from) const {
    std::size_t count = 0;
    for (std::size_t k = from; k < gHeard.size(); ++k) {
      count += gHeard[k].event == EVENT_OBJECT_LIVEREGIONCHANGED ? 1 : 0;
    }
    return count;
  }

  review::Parts ReviewParts() const {
    review::Parts parts;
    parts.window = window_;
    parts.listing = GetDlgItemAnywhere(ComponentId("CodePanel"));
    parts.screen = screen_;
    parts.rows = rows_;
    parts.cells.assign(cells_.begin(), cells_.end());
    parts.firstInOrder = 1;
    parts.buttons = buttons_;
    parts.screenName = ScreenName();
    parts.rowWords = RowWords;
    parts.cellWords = CellWords;
    parts.markWord = [](demo::Mark mark) {
      return Wide(shared::kMarkWords[static_cast<std::size_t>(mark)]);
    };
    return parts;
  }

  // A part of the window by its control id, wherever it stands.
  HWND Find(int id) const { return GetDlgItemAnywhere(id); }

  std::optional<demo::Button> ButtonOf(int id) const {
    for (int k = 0; k < demo::Scene::kButtons; ++k) {
      if (ComponentId(demo::kButtonNames[static_cast<std::size_t>(k)]) == id) {
        return static_cast<demo::Button>(k);
      }
    }
    return std::nullopt;
  }

 private:
  struct Search {
    int id;
    HWND found;
  };
  // A function of the system's calling convention, which a lambda has not on 32-bit Windows.
  static BOOL CALLBACK Match(HWND hwnd, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    if (GetDlgCtrlID(hwnd) == search->id) {
      search->found = hwnd;
      return FALSE;
    }
    return TRUE;
  }
  HWND GetDlgItemAnywhere(int id) const {
    Search search{id, nullptr};
    EnumChildWindows(window_, Match, reinterpret_cast<LPARAM>(&search));
    return search.found;
  }

  HWND window_;
  DWORD thread_ = 0;
  HWINEVENTHOOK hook_ = nullptr;
  std::array<HWND, demo::Scene::kButtons> buttons_{};
  std::vector<HWND> rows_;
  std::array<HWND, demo::Scene::kCells> cells_{};
  HWND screen_ = nullptr;
};

std::string Quoted(const std::wstring& text) {
  return "'" + Utf8(text) + "'";
}

// What a reader was given from `from` to `to`: the focus moves and the live region's words.
void NoteHeard(const std::string& what, std::size_t from, std::size_t to = SIZE_MAX) {
  std::string heard;
  for (std::size_t k = from; k < gHeard.size() && k < to; ++k) {
    const Heard& h = gHeard[k];
    if (h.event == EVENT_OBJECT_FOCUS && h.object == OBJID_CLIENT) {
      heard += " [focus " + Quoted(h.said.name) + "]";
    } else if (h.event == EVENT_OBJECT_LIVEREGIONCHANGED) {
      heard += " [live " + Quoted(h.said.name) + "]";
    }
  }
  Print("note heard, " + what + ":" + heard);
}

// ---- reviewing at one's own pace ------------------------------------------------------------

// The words the live region said before `before`: no part of the window may still hold them.
std::set<std::wstring> EarlierWords(std::size_t before) {
  std::set<std::wstring> words;
  for (std::size_t k = 0; k < before && k < gHeard.size(); ++k) {
    if (gHeard[k].event == EVENT_OBJECT_LIVEREGIONCHANGED && !gHeard[k].said.name.empty()) {
      words.insert(gHeard[k].said.name);
    }
  }
  return words;
}

void Review(const Listener& l, const std::string& when, const demo::Scene& scene, std::size_t from,
            Report& r) {
  review::Review(l.ReviewParts(), when, scene, EarlierWords(from), r);
  r.End("a review " + when);
}

// ---- the tree at start-up ------------------------------------------------------------------

struct Node {
  Said said;
  int parent = -1;
};

void Walk(IAccessible* object, int parent, int depth, std::vector<Node>& nodes) {
  const int self = static_cast<int>(nodes.size());
  nodes.push_back(Node{Read(object, Self()), parent});
  LONG count = 0;
  if (depth > 12 || nodes.size() > 3000 || FAILED(object->get_accChildCount(&count))) {
    return;
  }
  for (LONG k = 1; k <= count; ++k) {
    VARIANT id;
    VariantInit(&id);
    id.vt = VT_I4;
    id.lVal = k;
    IDispatch* child = nullptr;
    const HRESULT got = object->get_accChild(id, &child);
    if (got == S_OK && child != nullptr) {
      // A child window's window object stands for the client object below it.
      const review::Held below = review::Below(review::FromDispatch(child));
      if (below) {
        Walk(below.get(), self, depth + 1, nodes);
      }
    } else if (got == S_FALSE) {
      nodes.push_back(Node{Read(object, id), self});  // a simple element
    }
  }
}

void StartupTree(const Listener& l, const demo::Scene& idle, Report& r) {
  IAccessible* root = nullptr;
  if (const HRESULT got =
          AccessibleObjectFromWindow(l.Window(), static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                     reinterpret_cast<void**>(&root));
      FAILED(got)) {
    char code[16];
    std::snprintf(code, sizeof code, "%08lx", static_cast<unsigned long>(got));
    r.Check(false, std::string("the window gives no object: ") + code);
    r.End("the tree at start-up");
    return;
  }
  std::vector<Node> nodes;
  Walk(root, -1, 0, nodes);
  root->Release();
  Print("note the tree at start-up has " + std::to_string(nodes.size()) + " objects");
  const Said& window = nodes.front().said;
  r.Check(window.name == controls::kWindowTitle, "the window is named " + Quoted(window.name));
  r.Check(window.description == Wide(demo::kOverview),
          "the window's description is " + Quoted(window.description));
  r.Check(window.role == ROLE_SYSTEM_CLIENT, "the window's role is " + std::to_string(window.role));
  // The listing: a list whose 15 items are the rows, in order.
  const auto list = std::find_if(nodes.begin(), nodes.end(),
                                 [](const Node& n) { return n.said.role == ROLE_SYSTEM_LIST; });
  r.Check(list != nodes.end(), "no list in the tree");
  if (list != nodes.end()) {
    const int at = static_cast<int>(list - nodes.begin());
    std::vector<std::wstring> rows;
    for (const Node& n : nodes) {
      if (n.parent == at) {
        r.Check(n.said.role == ROLE_SYSTEM_LISTITEM,
                "a row of the list has role " + std::to_string(n.said.role));
        rows.push_back(n.said.name);
      }
    }
    r.Check(rows.size() == 15, "the list has " + std::to_string(rows.size()) + " items");
    for (std::size_t k = 0; k < rows.size() && k < 15; ++k) {
      const std::wstring want = RowWords(static_cast<int>(k) + 1, idle);
      r.Check(rows[k] == want,
              "row " + std::to_string(k + 1) + " is " + Quoted(rows[k]) + ", want " + Quoted(want));
    }
  }
  // The cells: static texts whose name says their variable, caption and mark, once.
  for (int slot = 0; slot < demo::Scene::kCells; ++slot) {
    const std::wstring want = CellWords(slot, idle);
    const auto found = std::count_if(nodes.begin(), nodes.end(), [&](const Node& n) {
      return n.said.role == ROLE_SYSTEM_STATICTEXT && n.said.name == want && n.said.value.empty() &&
             n.said.description.empty();
    });
    r.Check(found == 1, "the cell " + Quoted(want) + " is in the tree " + std::to_string(found) +
                            " times, with no value or description to say it again");
  }
  const auto screen = std::count_if(nodes.begin(), nodes.end(), [](const Node& n) {
    return n.said.role == ROLE_SYSTEM_TEXT && n.said.name == ScreenName() &&
           (n.said.states & STATE_SYSTEM_READONLY) != 0;
  });
  r.Check(screen == 1,
          "the screen, read-only text, is in the tree " + std::to_string(screen) + " times");
  for (const char* button : demo::kButtonNames) {
    const std::wstring caption = CaptionOf(button);
    const bool found = std::any_of(nodes.begin(), nodes.end(),
                                   [&](const Node& n) { return n.said.name == caption; });
    r.Check(found, "no button " + Quoted(caption) + " in the tree");
  }
  r.End("the tree at start-up");
}

// ---- one press or tick ---------------------------------------------------------------------

// The rows and cells a step is checked against: the sample's by the shared words, a learner's
// program's by its own lines and cells.
struct Vocabulary {
  int lines = 15;
  std::function<std::wstring(int, const demo::Scene&)> rowWords = RowWords;
  std::function<int(int)> cellId = CellId;
  std::function<std::wstring(int, const demo::Scene&)> cellWords = CellWords;
};

// What was heard from `from` on against what the shadow says the press should bring.
void CheckStep(const Listener& l, const std::string& what, const Expected& e, std::size_t from,
               Report& r, const Vocabulary& v = Vocabulary()) {
  std::vector<std::wstring> live;
  std::map<int, std::vector<std::wstring>> names;
  std::multiset<int> values, descriptions;
  std::vector<demo::Button> focus;
  std::vector<std::size_t> focusedAt;
  for (std::size_t k = from; k < gHeard.size(); ++k) {
    const Heard& h = gHeard[k];
    if (h.event == EVENT_OBJECT_LIVEREGIONCHANGED) {
      live.push_back(h.said.name);
    }
    if (h.object != OBJID_CLIENT) {
      continue;
    }
    if (h.event == EVENT_OBJECT_NAMECHANGE) {
      names[h.id].push_back(h.said.name);
    } else if (h.event == EVENT_OBJECT_VALUECHANGE) {
      values.insert(h.id);
    } else if (h.event == EVENT_OBJECT_DESCRIPTIONCHANGE) {
      descriptions.insert(h.id);
    } else if (h.event == EVENT_OBJECT_FOCUS) {
      if (const auto button = l.ButtonOf(h.id)) {
        focus.push_back(*button);
        focusedAt.push_back(k);
      }
    }
  }
  // Each focus event names its button; the last one of the step, read while the focus is
  // still there, says it is focused and available. (An earlier one, the click's, is read
  // after the press may have disabled the button.)
  for (std::size_t k = 0; k < focus.size(); ++k) {
    const Said& said = gHeard[focusedAt[k]].said;
    const std::wstring caption = CaptionOf(demo::kButtonNames[static_cast<std::size_t>(focus[k])]);
    r.Check(said.name == caption, what + ": the focus event names " + Quoted(said.name));
    if (k + 1 == focus.size()) {
      r.Check(
          (said.states & STATE_SYSTEM_FOCUSED) != 0 &&
              (said.states & STATE_SYSTEM_UNAVAILABLE) == 0,
          what + ": the focused " + Utf8(caption) + " has states " + std::to_string(said.states));
    }
  }
  // One announcement, the narrator's words, or none where the narrator says nothing.
  const std::size_t want = e.words.empty() ? 0 : 1;
  r.Check(live.size() == want, what + ": " + std::to_string(live.size()) +
                                   " live-region events, want " + std::to_string(want));
  if (want == 1 && !live.empty()) {
    r.Check(live.front() == Wide(e.words), what + ": the live region says " + Quoted(live.front()) +
                                               ", want " + Quoted(Wide(e.words)));
  }
  // Exactly the rows and cells that changed, each once, with its new name.
  std::map<int, std::wstring> changed;
  std::multiset<int> newValues, newMarks;
  for (int line = 1; line <= v.lines; ++line) {
    if (v.rowWords(line, e.before) != v.rowWords(line, e.after)) {
      changed[ids::kRow + line] = v.rowWords(line, e.after);
    }
  }
  const int cells = static_cast<int>(std::min(e.before.cells.size(), e.after.cells.size()));
  for (int slot = 0; slot < cells; ++slot) {
    const demo::CellScene& was = e.before.cells[static_cast<std::size_t>(slot)];
    const demo::CellScene& now = e.after.cells[static_cast<std::size_t>(slot)];
    if (was != now) {
      changed[v.cellId(slot)] = v.cellWords(slot, e.after);
    }
    // A cell's name holds its caption and mark: no value or description of its own changes.
  }
  for (const auto& [id, words] : changed) {
    const auto heard = names.find(id);
    r.Check(heard != names.end() && heard->second.size() == 1 && heard->second.front() == words,
            what + ": " + Quoted(words) + " changed, heard " +
                (heard == names.end() ? std::string("nothing")
                                      : std::to_string(heard->second.size()) + " name changes, " +
                                            Quoted(heard->second.back())));
  }
  for (const auto& [id, heard] : names) {
    const bool ours =
        (id > ids::kRow && id <= ids::kRow + v.lines) ||
        std::any_of(changed.begin(), changed.end(), [&](const auto& c) { return c.first == id; });
    const bool cell = [&] {
      for (int slot = 0; slot < cells; ++slot) {
        if (v.cellId(slot) == id) {
          return true;
        }
      }
      return false;
    }();
    if ((ours || cell) && changed.count(id) == 0) {
      r.Check(false, what + ": " + Quoted(heard.back()) + " raised a name change, unchanged");
    }
  }
  r.Check(values == newValues, what + ": " + std::to_string(values.size()) +
                                   " value changes of cells, want " +
                                   std::to_string(newValues.size()));
  r.Check(descriptions == newMarks, what + ": " + std::to_string(descriptions.size()) +
                                        " description changes of cells, want " +
                                        std::to_string(newMarks.size()));
  if (focus != e.focus) {  // what was heard, to see where the focus went
    for (std::size_t k = from; k < gHeard.size(); ++k) {
      char line[200];
      std::snprintf(line, sizeof line, "note %s: event %lx object %ld child %ld id %d states %lx ",
                    what.c_str(), gHeard[k].event, gHeard[k].object, gHeard[k].child, gHeard[k].id,
                    gHeard[k].said.states);
      Print(line + Utf8(gHeard[k].said.name));
    }
  }
  r.Check(e.focusUnknown.empty(), what + ": the table of presses has no row for " + e.focusUnknown);
  r.Check(focus == e.focus, what + ": the focus went to " + std::to_string(focus.size()) +
                                " buttons, want " + std::to_string(e.focus.size()));
}

// What the buttons and the screen say now, against the scene.
void CheckShown(const Listener& l, const std::string& what, const demo::Scene& scene, Report& r) {
  for (int k = 0; k < demo::Scene::kButtons; ++k) {
    const Said said = ReadWindow(l.ButtonWindow(static_cast<demo::Button>(k)));
    const bool unavailable = (said.states & STATE_SYSTEM_UNAVAILABLE) != 0;
    r.Check(said.found && unavailable == !scene.enabled[static_cast<std::size_t>(k)],
            what + ": " + Utf8(said.name) + (unavailable ? " is" : " is not") + " unavailable");
  }
  const Said screen = ReadWindow(l.Screen());
  r.Check(screen.value == ScreenText(scene), what + ": the screen reads " + Quoted(screen.value));
}

// ---- a learner's own program ---------------------------------------------------------------

int OwnControlId(const char* name) {
  for (std::size_t k = 0; k < std::size(controls::kOwnComponents); ++k) {
    if (std::strcmp(controls::kOwnComponents[k].name, name) == 0) {
      return ids::kOwnPage + 1 + static_cast<int>(k);
    }
  }
  return -1;
}

// The box's text as the window gives it, read from this process.
std::wstring BoxText(HWND box) {
  wchar_t text[4096] = {};
  DWORD_PTR got = 0;
  SendMessageTimeoutW(box, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text), SMTO_NORMAL,
                      30000, &got);
  return text;
}

// LF as the box keeps it: CR LF.
std::wstring AsTyped(const std::string& text) {
  std::wstring typed;
  for (const wchar_t c : Wide(text)) {
    typed += c == L'\n' ? std::wstring(L"\r\n") : std::wstring(1, c);
  }
  return typed;
}

// The programs a learner types, each for what it makes a reader hear.
struct OwnCase {
  const char* name;
  const char* text;
};

// Tests that hold and fail, a swap, a loop that ends, and what is printed at the end.
const OwnCase kSwaps{"one pass of a bubble sort",
                     "var A: array[1..5] of integer = (1, 5, 4, 2, 3);\n"
                     "  i, t: integer;\n"
                     "begin\n"
                     "  for i := 1 to 4 do\n"
                     "    if A[i] > A[i + 1] then\n"
                     "    begin\n"
                     "      t := A[i];\n"
                     "      A[i] := A[i + 1];\n"
                     "      A[i + 1] := t\n"
                     "    end;\n"
                     "  writeln(A[5])\n"
                     "end.\n"};
// An index past the array's end: the run stops there with its message.
const OwnCase kOutOfBounds{"an index out of bounds",
                           "var A: array[0..9] of integer;\n"
                           "  i: integer;\n"
                           "begin\n"
                           "  for i := 0 to 10 do\n"
                           "    A[i] := i\n"
                           "end.\n"};
// The most cells the language takes in three groups: 16 scalars, 100 elements, a 10 x 10 grid.
const OwnCase kLargest{"16 scalars, 100 elements and a 10 x 10 grid",
                       "var i, j, s, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13: "
                       "integer;\n"
                       "  A: array[1..100] of integer;\n"
                       "  B: array[1..10, 1..10] of integer;\n"
                       "begin\n"
                       "  for i := 1 to 100 do\n"
                       "    A[i] := i * 7 mod 10;\n"
                       "  for i := 1 to 10 do\n"
                       "    for j := 1 to 10 do\n"
                       "      B[i, j] := A[i] + j;\n"
                       "  s := A[3]\n"
                       "end.\n"};
// Texts «Показать» refuses: the message is said once, and the box keeps the caret.
const OwnCase kRefused[] = {
    {"a name never declared", "begin\n  x := 1\nend.\n"},
    {"a fragment with no begin", "var i: integer;\ni := 1;\n"},
    {"a missing semicolon", "var i, k: integer;\nbegin\n  i := 1\n  k := 2\nend.\n"},
};

class OwnListening {
 public:
  OwnListening(Listener& l, Report& r) : l_(l), r_(r) {}

  // The third tab opened by the arrow keys on the tabs, as a learner opens it; its controls
  // are there once it has been shown.
  void Open() {
    HWND tabs = l_.Find(ComponentId("PageControl1"));
    for (int k = 0; k < 2; ++k) {
      PostMessageW(tabs, WM_KEYDOWN, VK_RIGHT, 0);
      PostMessageW(tabs, WM_KEYUP, VK_RIGHT, 0xC0000000);
    }
    PumpUntil(
        [&] {
          l_.Settle();
          box_ = l_.Find(OwnControlId("ProgramEdit"));
          return box_ != nullptr;
        },
        60000);
    show_ = l_.Find(OwnControlId("bbShow"));
    sample_ = l_.Find(OwnControlId("bbSample"));
  }

  bool Found() const { return box_ != nullptr && show_ != nullptr && sample_ != nullptr; }

  // The text typed into the box and «Показать» pressed, as Ctrl+Enter in the box does.
  void Press(HWND button) const {
    PostMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
  }
  void Type(const std::wstring& text) const {
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(box_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_NORMAL,
                        30000, &ignored);
  }

  // What a reader hears of a refused text: its message once, the focus in the box.
  void Refused(const OwnCase& c) {
    const demo::Showing shown = demo::ShowProgram(c.text);
    const std::wstring want = shown.error ? Wide(shown.error->message) : std::wstring();
    r_.Check(!want.empty(), std::string(c.name) + ": the core takes it");
    Type(AsTyped(c.text));
    const std::size_t from = gHeard.size();
    Press(show_);
    r_.Check(PumpUntil([&] { return l_.LiveCount(from) >= 1; }, 30000),
             std::string(c.name) + ": the message was not said");
    l_.Settle();
    NoteHeard(std::string("«Показать» with ") + c.name, from);
    std::vector<std::wstring> live;
    for (std::size_t k = from; k < gHeard.size(); ++k) {
      if (gHeard[k].event == EVENT_OBJECT_LIVEREGIONCHANGED) {
        live.push_back(gHeard[k].said.name);
      }
    }
    r_.Check(live.size() == 1 && live.front() == want,
             std::string(c.name) + ": said " + std::to_string(live.size()) + " times, first " +
                 (live.empty() ? std::string("nothing") : Quoted(live.front())) + ", want " +
                 Quoted(want));
    r_.Check(l_.Focused() == box_, std::string(c.name) + ": the focus is not in the box");
    r_.End(std::string("«Показать» refuses ") + c.name + ", said once");
  }

  // The program shown: the shadow loads it too, and the window says it is ready.
  bool Show(const OwnCase& c) {
    shadow_ = std::make_unique<Shadow>();
    demo::Showing shown = demo::ShowProgram(c.text);
    r_.Check(shown.program != nullptr, std::string(c.name) + ": the core refuses it");
    if (!shown.program) {
      return false;
    }
    program_ = shown.program;
    const Expected e = shadow_->Load(shown.program);
    Type(AsTyped(c.text));
    const std::size_t from = gHeard.size();
    Press(show_);
    const bool came = PumpUntil(
        [&] {
          return l_.LiveCount(from) >= 1 && l_.Focused() == l_.ButtonWindow(demo::Button::Start);
        },
        30000);
    r_.Check(came, std::string(c.name) + ": not shown ready for Start");
    l_.Settle();
    std::wstring live;
    for (std::size_t k = from; k < gHeard.size() && live.empty(); ++k) {
      if (gHeard[k].event == EVENT_OBJECT_LIVEREGIONCHANGED) {
        live = gHeard[k].said.name;
      }
    }
    r_.Check(live == Wide(e.words), std::string(c.name) + ": shown with " + Quoted(live) +
                                        ", want " + Quoted(Wide(e.words)));
    // Its parts, as the reader finds them now.
    rows_.clear();
    cells_.clear();
    const demo::Scene& scene = shadow_->Scene();
    for (int line = 1; line <= demo::LineCount(scene); ++line) {
      rows_.push_back(l_.Find(ids::kRow + line));
    }
    for (int slot = 0; slot < demo::CellCount(scene); ++slot) {
      cells_.push_back(l_.Find(ids::kCell + slot));
    }
    const bool all = std::none_of(rows_.begin(), rows_.end(), [](HWND h) { return !h; }) &&
                     std::none_of(cells_.begin(), cells_.end(), [](HWND h) { return !h; });
    r_.Check(all, std::string(c.name) + ": a row or a cell has no window");
    return came && all;
  }

  Vocabulary Words() const {
    Vocabulary v;
    v.lines = static_cast<int>(rows_.size());
    v.rowWords = [](int line, const demo::Scene& scene) {
      return Wide(demo::RowSpeechOf(scene, line));
    };
    v.cellId = [](int slot) { return ids::kCell + slot; };
    v.cellWords = [](int slot, const demo::Scene& scene) {
      return Wide(demo::CellSpeechOf(scene, slot));
    };
    return v;
  }

  // One press of Space on the focused button, heard and checked against the shadow.
  Expected Step(const std::string& what, bool check) {
    const Expected e = shadow_->Do(Action{Act::Space});
    const std::size_t from = gHeard.size();
    l_.Key(VK_SPACE);
    r_.Check(PumpUntil([&] { return l_.LiveCount(from) >= (e.words.empty() ? 0u : 1u); }, 30000),
             what + ": the announcement did not come");
    l_.Settle();
    if (check) {
      CheckStep(l_, what, e, from, r_, Words());
      CheckShown(l_, what, e.after, r_);
    }
    return e;
  }

  bool Running() const {
    return shadow_->Scene().enabled[static_cast<std::size_t>(demo::Button::Next)];
  }

  // Every step by Space to the run's end; the words of each step, in order.
  std::vector<std::string> RunByKeys(const OwnCase& c) {
    std::vector<std::string> said;
    int steps = 0;
    do {
      const Expected e = Step(std::string(c.name) + ", step " + std::to_string(steps), true);
      said.push_back(e.words);
      // A step that wrote a cell and tested nothing starts with the cell it wrote.
      for (std::size_t slot = 0; slot < e.after.cells.size() && e.after.note.empty(); ++slot) {
        const bool wrote = e.after.cells[slot].mark == demo::Mark::Written &&
                           e.after.step != e.before.step && steps > 0 &&
                           e.before.cells.size() == e.after.cells.size() &&
                           e.before.cells[slot].text != e.after.cells[slot].text;
        if (wrote && Running()) {
          const std::string name = demo::CellName(e.after, static_cast<int>(slot));
          r_.Check(e.words.rfind(name + " ", 0) == 0,
                   std::string(c.name) + ": the step that wrote " + name + " says " + e.words);
        }
      }
      ++steps;
    } while (Running() && steps < 400);
    r_.Check(l_.Focused() == l_.ButtonWindow(demo::Button::Start),
             std::string(c.name) + ": after the run the focus is elsewhere");
    Print("note " + std::string(c.name) + ": " + std::to_string(steps) + " presses, each heard");
    return said;
  }

  review::Parts Parts() const {
    review::Parts parts = l_.ReviewParts();
    parts.rows = rows_;
    parts.cells = cells_;
    parts.firstInOrder = 0;
    parts.rowWords = [](int line, const demo::Scene& scene) {
      return Wide(demo::RowSpeechOf(scene, line));
    };
    parts.cellWords = [](int slot, const demo::Scene& scene) {
      return Wide(demo::CellSpeechOf(scene, slot));
    };
    // The panel of the cells scrolls where they do not fit: as a learner would scroll it
    // before pointing at a cell.
    parts.reveal = [](HWND part) {
      HWND panel = GetParent(part);
      if (GetDlgCtrlID(panel) != ids::kOwnMemory) {
        return;
      }
      for (int k = 0; k < 400; ++k) {
        const RECT cell = review::Drawn(part), view = review::Drawn(panel);
        const WPARAM way = cell.top < view.top         ? SB_LINEUP
                           : cell.bottom > view.bottom ? SB_LINEDOWN
                                                       : SB_ENDSCROLL;
        if (way == SB_ENDSCROLL) {
          return;
        }
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(panel, WM_VSCROLL, way, 0, SMTO_NORMAL, 30000, &ignored);
      }
    };
    return parts;
  }

  void Review(const std::string& when, std::size_t from) {
    review::Review(Parts(), when, shadow_->Scene(), EarlierWords(from), r_);
    r_.End("a review " + when);
  }

  // «Пример»: the sample again on the first tab, said; the box keeps the learner's text.
  void Sample() {
    const std::wstring typed = BoxText(box_);
    const std::size_t from = gHeard.size();
    const Expected e = shadow_->Load(nullptr);
    Press(sample_);
    r_.Check(PumpUntil([&] { return l_.LiveCount(from) >= 1; }, 30000),
             "«Пример»: nothing was said");
    l_.Settle();
    std::wstring live;
    for (std::size_t k = from; k < gHeard.size() && live.empty(); ++k) {
      if (gHeard[k].event == EVENT_OBJECT_LIVEREGIONCHANGED) {
        live = gHeard[k].said.name;
      }
    }
    r_.Check(live == Wide(e.words), "«Пример» says " + Quoted(live));
    r_.Check(BoxText(box_) == typed, "«Пример» changed the box to " + Quoted(BoxText(box_)));
    for (int line = 1; line <= 15; ++line) {
      const Said row = ReadWindow(l_.Find(ids::kRow + line));
      r_.Check(row.name == RowWords(line, shadow_->Scene()),
               "«Пример»: row " + std::to_string(line) + " reads " + Quoted(row.name));
    }
    r_.End("«Пример» brings the sample back and keeps the box");
  }

  Listener& l_;
  Report& r_;
  HWND box_ = nullptr, show_ = nullptr, sample_ = nullptr;
  std::unique_ptr<Shadow> shadow_;
  std::shared_ptr<const demo::OwnProgram> program_;
  std::vector<HWND> rows_, cells_;
};

bool Contains(const std::vector<std::string>& said, const std::string& part) {
  return std::any_of(said.begin(), said.end(),
                     [&](const std::string& s) { return s.find(part) != std::string::npos; });
}

std::string Joined(const std::vector<std::string>& said) {
  std::string all;
  for (const std::string& s : said) {
    all += (all.empty() ? "" : " | ") + s;
  }
  return all;
}

int ListenToOwnPrograms(Listener& l, Report& r) {
  OwnListening own(l, r);
  own.Open();
  if (!own.Found()) {
    Print("FAIL the third tab's box or buttons are not there");
    return 1;
  }
  for (const OwnCase& c : kRefused) {
    own.Refused(c);
  }

  if (own.Show(kSwaps)) {
    const std::size_t from = gHeard.size();
    const std::vector<std::string> said = own.RunByKeys(kSwaps);
    // What a listener must hear of this program, beside the shadow's words for each step.
    struct Heard {
      const char* what;
      std::string part;
    };
    const Heard heard[] = {
        {"a test that fails", "A[1] > A[2]: нет"},
        {"a test that holds", "A[2] > A[3]: да"},
        {"the loop's end", ": нет, цикл окончен"},
        {"the swapped element written", "A[2] "},
    };
    for (const Heard& h : heard) {
      r.Check(Contains(said, h.part),
              std::string(kSwaps.name) + ": " + h.what + " is never said; heard " + Joined(said));
    }
    r.Check(!said.empty() && said.back() == demo::kEndMessage,
            std::string(kSwaps.name) + ": the run ends with " +
                (said.empty() ? std::string("nothing") : said.back()));
    r.End(std::string("every step of ") + kSwaps.name);
    own.Review("after the end of " + std::string(kSwaps.name), from);
  }

  if (own.Show(kOutOfBounds)) {
    const std::vector<std::string> said = own.RunByKeys(kOutOfBounds);
    r.Check(!said.empty() && said.back().rfind("Ошибка в строке 5", 0) == 0 &&
                said.back().find("индекс 10") != std::string::npos,
            std::string(kOutOfBounds.name) + ": the run ends with " +
                (said.empty() ? std::string("nothing") : said.back()));
    r.End(std::string("every step of ") + kOutOfBounds.name + ", the run-time error said");
  }

  if (own.Show(kLargest)) {
    std::size_t from = gHeard.size();
    // Start, then every step until A[3] is written.
    const auto a3 = static_cast<std::size_t>(own.program_->scalars + 2);
    int steps = 0;
    for (; own.Running() || steps == 0; ++steps) {
      from = gHeard.size();
      own.Step(std::string(kLargest.name) + ", step " + std::to_string(steps), true);
      if (own.shadow_->Scene().cells[a3].mark == demo::Mark::Written || steps > 20) {
        break;
      }
    }
    const demo::Scene& now = own.shadow_->Scene();
    r.Check(now.cells[static_cast<std::size_t>(a3)].mark == demo::Mark::Written,
            std::string(kLargest.name) + ": A[3] is not the cell just written");
    own.Review("with A[3] just written among " + std::string(kLargest.name), from);
    // A cell's parts, as NVDA reads a static text.
    const Said cell = ReadWindow(own.cells_[static_cast<std::size_t>(a3)]);
    r.Check(cell.name.rfind(L"A[3] ", 0) == 0 && review::Count(cell.name, L"запись") == 1 &&
                review::Count(cell.name, Wide(now.cells[static_cast<std::size_t>(a3)].text)) == 1,
            "A[3] reads " + Quoted(cell.name));
    r.End("a cell of 100 reads its name, value and mark");
    // On to the grid, every step heard, until its first cell is written.
    const auto grid = static_cast<std::size_t>(now.program->scalars + 100);
    for (++steps; own.Running() && steps < 400 &&
                  own.shadow_->Scene().cells[grid].mark != demo::Mark::Written;
         ++steps) {
      from = gHeard.size();
      own.Step(std::string(kLargest.name) + ", step " + std::to_string(steps), true);
    }
    r.Check(own.shadow_->Scene().cells[grid].mark == demo::Mark::Written,
            std::string(kLargest.name) + ": B[1,1] was never written");
    r.End(std::string("the steps of ") + kLargest.name);
    own.Review("with B[1,1] just written among " + std::string(kLargest.name), from);
  }
  own.Sample();
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  _setmode(_fileno(stdout), _O_BINARY);
  // A reader's thread: a single-threaded apartment that pumps messages while it waits.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // The window is there once it is shown: it is created before its parts, and a busy
  // machine can let the client find it in between.
  HWND window = nullptr;
  for (int k = 0; k < 1200 && window == nullptr; ++k) {
    window = FindWindowW(L"TForm1", nullptr);
    if (window != nullptr && !IsWindowVisible(window)) {
      window = nullptr;
    }
    Sleep(100);
  }
  if (window == nullptr) {
    Print("FAIL no window of array-loops.exe");
    return 1;
  }
  Listener l(window);
  Report r;
  if (!l.Hooked()) {
    Print("FAIL the WinEvent hook could not be set");
    return 1;
  }
  // Start-up: the window has the focus on Start once it is active.
  r.Check(PumpUntil([&] { return l.Focused() == l.ButtonWindow(demo::Button::Start); }, 30000),
          "the focus is not on Start at start-up");
  r.End("the focus at start-up");

  // A learner's own programs, typed into the third tab's box.
  if (argc > 1 && std::wstring(argv[1]) == L"own") {
    ListenToOwnPrograms(l, r);
    PostMessageW(window, WM_CLOSE, 0, 0);
    CoUninitialize();
    return r.Failed() ? 1 : 0;
  }

  std::vector<Action> history;
  auto shadow = std::make_unique<Shadow>();
  StartupTree(l, shadow->Scene(), r);

  // Tab from Start: the next button that can be pressed, the screen, the tabs, Start again.
  {
    std::size_t from = gHeard.size();
    const auto focusEvents = [&] {
      std::vector<const Heard*> focus;
      for (std::size_t k = from; k < gHeard.size(); ++k) {
        if (gHeard[k].event == EVENT_OBJECT_FOCUS && gHeard[k].object == OBJID_CLIENT) {
          focus.push_back(&gHeard[k]);
        }
      }
      return focus;
    };
    std::optional<demo::Button> next;
    for (int k = 1; k < demo::Scene::kButtons && !next; ++k) {
      if (shadow->Scene().enabled[static_cast<std::size_t>(k)]) {
        next = static_cast<demo::Button>(k);
      }
    }
    const std::vector<std::wstring> want = {
        CaptionOf(demo::kButtonNames[static_cast<std::size_t>(next.value_or(demo::Button::Start))]),
        ScreenName(), L"", CaptionOf("bbStart")};
    for (std::size_t k = 0; k < want.size(); ++k) {
      l.Key(VK_TAB);
      const bool came = PumpUntil([&] { return focusEvents().size() >= k + 1; }, 30000);
      r.Check(came, "Tab " + std::to_string(k + 1) + ": no focus event");
      if (!came) {
        break;
      }
      const Heard& h = *focusEvents()[k];
      if (!want[k].empty()) {
        r.Check(h.said.name == want[k], "Tab " + std::to_string(k + 1) + " went to " +
                                            Quoted(h.said.name) + ", want " + Quoted(want[k]));
        r.Check((h.said.states & STATE_SYSTEM_FOCUSED) != 0,
                "Tab " + std::to_string(k + 1) + ": " + Utf8(h.said.name) + " is not focused");
      }
    }
    l.Settle();
    NoteHeard("Tab four times", from);
    r.Check(l.LiveCount(from) == 0, "Tab announced something");
    r.End("Tab");
  }

  // A complete run by Space alone, as a keyboard learner steps: Start, then Next until the
  // run ends and the focus is back on Start.
  {
    int steps = 0;
    do {
      const Action space{Act::Space};
      const Expected e = shadow->Do(space);
      history.push_back(space);
      const std::size_t from = gHeard.size();
      l.Key(VK_SPACE);
      const std::size_t want = e.words.empty() ? 0 : 1;
      r.Check(PumpUntil([&] { return l.LiveCount(from) >= want; }, 30000),
              "step " + std::to_string(steps) + ": the announcement did not come");
      l.Settle();
      CheckStep(l, "step " + std::to_string(steps), e, from, r);
      if (steps < 2 || !shadow->Scene().enabled[static_cast<std::size_t>(demo::Button::Next)]) {
        NoteHeard("Space, step " + std::to_string(steps), from);
      }
      CheckShown(l, "step " + std::to_string(steps), e.after, r);
      if (steps == 0 || steps == 45 ||
          !shadow->Scene().enabled[static_cast<std::size_t>(demo::Button::Next)]) {
        Review(l,
               steps == 0    ? "after Start"
               : steps == 45 ? "in the middle of the run"
                             : "after the end of the run",
               e.after, from, r);
      }
      ++steps;
    } while (shadow->Scene().enabled[static_cast<std::size_t>(demo::Button::Next)] && steps < 200);
    r.Check(steps == 92, "a complete run took " + std::to_string(steps) + " presses");
    r.Check(l.Focused() == l.ButtonWindow(demo::Button::Start),
            "after the run the focus is elsewhere");
    Print("note a complete run: " + std::to_string(steps) + " presses, each heard");
    r.End("a complete run by Space");
  }

  // Automatic stepping for 20 s, then Pause and Stop, by clicks.
  {
    const std::size_t before = history.size();
    history.push_back(Action{Act::Click, demo::Button::Auto});
    const std::size_t from = gHeard.size();
    l.Click(demo::Button::Auto);
    PumpUntil([] { return false; }, 20000);
    const std::size_t pauseFrom = gHeard.size();
    l.Click(demo::Button::PauseAuto);
    r.Check(PumpUntil([&] { return l.LiveCount(pauseFrom) >= 1; }, 30000),
            "Pause: the announcement did not come");
    l.Settle();
    // How many ticks came: the shadow that ticked as often shows what the window shows.
    std::vector<std::wstring> shown;
    HRESULT failure = S_OK;
    const auto read = [&](HWND hwnd) {
      const Said said = ReadWindow(hwnd);
      if (failure == S_OK) {
        failure = said.failure;
      }
      shown.push_back(said.name);
    };
    for (int line = 1; line <= 15; ++line) {
      read(l.Row(line));
    }
    for (int slot = 0; slot < demo::Scene::kCells; ++slot) {
      read(l.Cell(slot));
    }
    if (FAILED(failure)) {
      char code[16];
      std::snprintf(code, sizeof code, "%08lx", static_cast<unsigned long>(failure));
      Print(std::string("note reading the rows and cells after Pause failed: ") + code);
    }
    std::optional<int> ticks;
    std::vector<Expected> replayed;
    // The nearest replay, for the report when none matches.
    std::size_t fewest = shown.size() + 1;
    std::string nearest;
    for (int n = 0; n <= 200 && !ticks; ++n) {
      std::vector<Action> tried = history;
      tried.insert(tried.end(), static_cast<std::size_t>(n), Action{Act::Tick});
      replayed = Replay(tried);
      const demo::Scene& scene = replayed.back().after;
      std::vector<std::wstring> words;
      for (int line = 1; line <= 15; ++line) {
        words.push_back(RowWords(line, scene));
      }
      for (int slot = 0; slot < demo::Scene::kCells; ++slot) {
        words.push_back(CellWords(slot, scene));
      }
      if (words == shown) {
        ticks = n;
      }
      std::size_t differ = 0;
      std::string report;
      for (std::size_t k = 0; k < shown.size(); ++k) {
        if (words[k] != shown[k]) {
          ++differ;
          report += " [" + Utf8(shown[k]) + " | want " + Utf8(words[k]) + "]";
        }
      }
      if (differ < fewest) {
        fewest = differ;
        nearest = "after " + std::to_string(n) + " ticks:" + report;
      }
    }
    r.Check(ticks.has_value(),
            "the window shows no scene of automatic stepping; nearest " + nearest);
    if (ticks) {
      history.insert(history.end(), static_cast<std::size_t>(*ticks), Action{Act::Tick});
      std::vector<std::wstring> want;
      int changes = 0;
      for (std::size_t k = before; k < replayed.size(); ++k) {
        if (!replayed[k].words.empty()) {
          want.push_back(Wide(replayed[k].words));
        }
        for (int line = 1; line <= 15; ++line) {
          changes += RowWords(line, replayed[k].before) != RowWords(line, replayed[k].after);
        }
        for (int slot = 0; slot < demo::Scene::kCells; ++slot) {
          changes += replayed[k].before.cells[static_cast<std::size_t>(slot)] !=
                     replayed[k].after.cells[static_cast<std::size_t>(slot)];
        }
      }
      std::vector<std::wstring> heard;
      int heardChanges = 0;
      for (std::size_t k = from; k < pauseFrom; ++k) {
        if (gHeard[k].event == EVENT_OBJECT_LIVEREGIONCHANGED) {
          heard.push_back(gHeard[k].said.name);
        }
        const int id = gHeard[k].id;
        const bool rowOrCell =
            (id > ids::kRow && id <= ids::kRow + 15) ||
            std::any_of(std::begin(controls::kComponents), std::end(controls::kComponents),
                        [&](const controls::Component& c) {
                          return c.kind == controls::Kind::Cell && ComponentId(c.name) == id;
                        });
        heardChanges += gHeard[k].event == EVENT_OBJECT_NAMECHANGE &&
                        gHeard[k].object == OBJID_CLIENT && rowOrCell;
      }
      NoteHeard("Auto and 20 s of ticks", from, pauseFrom);
      Print("note automatic stepping: " + std::to_string(*ticks) + " ticks in 20 s, " +
            std::to_string(heard.size()) + " announcements");
      r.Check(*ticks >= 3, "automatic stepping stopped after " + std::to_string(*ticks) + " ticks");
      r.Check(heard == want, "automatic stepping announced " + std::to_string(heard.size()) +
                                 " texts, the narrator's pace " + std::to_string(want.size()));
      for (std::size_t k = 0; k < std::min(heard.size(), want.size()); ++k) {
        if (heard[k] != want[k]) {
          r.Check(false, "announcement " + std::to_string(k + 1) + " is " + Quoted(heard[k]) +
                             ", want " + Quoted(want[k]));
          break;
        }
      }
      r.Check(heardChanges == changes, std::to_string(heardChanges) +
                                           " name changes of rows and cells, want " +
                                           std::to_string(changes));
      shadow = std::make_unique<Shadow>();
      for (const Action& action : history) {
        shadow->Do(action);
      }
    }
    r.End("automatic stepping for 20 s");

    const Action pause{Act::Click, demo::Button::PauseAuto};
    history.push_back(pause);
    CheckStep(l, "Pause", shadow->Do(pause), pauseFrom, r);
    NoteHeard("Pause", pauseFrom);
    CheckShown(l, "Pause", shadow->Scene(), r);
    r.End("Pause");

    const Action stop{Act::Click, demo::Button::Stop};
    history.push_back(stop);
    const Expected e = shadow->Do(stop);
    const std::size_t stopFrom = gHeard.size();
    l.Click(demo::Button::Stop);
    r.Check(PumpUntil([&] { return l.LiveCount(stopFrom) >= 1; }, 30000),
            "Stop: the announcement did not come");
    l.Settle();
    CheckStep(l, "Stop", e, stopFrom, r);
    NoteHeard("Stop", stopFrom);
    CheckShown(l, "Stop", e.after, r);
    // What the window's live region said of Stop, against the end message itself.
    std::wstring told;
    for (std::size_t k = stopFrom; k < gHeard.size() && told.empty(); ++k) {
      if (gHeard[k].event == EVENT_OBJECT_LIVEREGIONCHANGED) {
        told = gHeard[k].said.name;
      }
    }
    r.Check(told == Wide(demo::kEndMessage),
            "Stop: the live region says " + Quoted(told) + ", want the end message");
    r.End("Stop and the end message");
    Review(l, "after Stop", e.after, stopFrom, r);
  }
  PostMessageW(window, WM_CLOSE, 0, 0);
  CoUninitialize();
  return r.Failed() ? 1 : 0;
}
