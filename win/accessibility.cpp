#include "accessibility.h"

// The GUIDs of oleacc.h are defined here, once.
#include <initguid.h>
#include <oleacc.h>
// After windows.h.
#include <commctrl.h>

#include <atomic>

#include "control_ids.h"
#include "interfaces.h"
#include "text.h"
#include "words.h"

namespace a11y {

namespace {

// LiveSetting_Property_GUID and its value Polite: the live region waits for the reader to
// finish what it is saying.
constexpr GUID kLiveSetting = {
    0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr long kPolite = 1;

// How an object's children are found.
enum Children : int {
  kNone,     // it has none
  kWindows,  // its child windows, in their order, each by its client object
  kListed,   // the objects it was given
  kRows,     // the screen's rows, as simple elements
};

HRESULT Text(const std::wstring& text, BSTR* out) {
  if (out == nullptr) {
    return E_POINTER;
  }
  *out = nullptr;
  if (text.empty()) {
    return S_FALSE;
  }
  *out = SysAllocString(text.c_str());
  return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

void Long(VARIANT* out, long value) {
  VariantInit(out);
  out->vt = VT_I4;
  out->lVal = value;
}

// The child id a VARIANT names: CHILDID_SELF for the object itself, -1 for none.
long ChildOf(const VARIANT& child) {
  return child.vt == VT_I4 ? child.lVal : -1;
}

std::vector<HWND> ChildWindows(HWND hwnd) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(hwnd, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  return children;
}

Facts RowFacts(int line, const demo::Scene& scene) {
  Facts facts;
  facts.name = Wide(demo::RowSpeech(line, line == scene.line, demo::Contains(scene.block, line)));
  facts.role = ROLE_SYSTEM_LISTITEM;
  facts.states = STATE_SYSTEM_READONLY;
  return facts;
}

Facts CellFacts(int slot, const demo::Scene& scene) {
  const demo::CellScene& shown = scene.cells[static_cast<std::size_t>(slot)];
  Facts facts;
  facts.name = Wide(demo::CellSpeech(demo::CellAt(slot), shown.text, shown.mark));
  facts.value = Wide(shown.text);
  facts.description = Wide(demo::MarkWord(shown.mark));
  facts.role = ROLE_SYSTEM_STATICTEXT;
  facts.states = STATE_SYSTEM_READONLY;
  return facts;
}

// The screen's rows as a reader reads them: every row but the open one at the end.
std::vector<std::wstring> ScreenRows(const demo::Scene& scene) {
  std::vector<std::wstring> rows;
  for (const std::string& row : scene.screen) {
    rows.push_back(Wide(row));
  }
  if (!rows.empty() && rows.back().empty()) {
    rows.pop_back();
  }
  return rows;
}

LRESULT CALLBACK Answering(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                           DWORD_PTR data) {
  LRESULT result = 0;
  if (message == WM_GETOBJECT &&
      reinterpret_cast<const Accessibility*>(data)->Answer(hwnd, wParam, lParam, result)) {
    return result;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace

// One object of the window's own. All its calls come on the window's thread: the window's
// apartment is single-threaded, and COM brings a reader's calls there.
class Element final : public IAccessible {
 public:
  Element(const Accessibility& owner, HWND hwnd, Facts facts, int children, Element* parent)
      : owner_(owner),
        hwnd_(hwnd),
        facts_(std::move(facts)),
        children_(children),
        parent_(parent) {}

  // Takes the facts; raises the events of what differs when told to.
  void Set(Facts facts, bool raise) {
    const Facts was = std::exchange(facts_, std::move(facts));
    if (!raise) {
      return;
    }
    if (was.name != facts_.name) {
      NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, hwnd_, OBJID_CLIENT, CHILDID_SELF);
    }
    if (was.value != facts_.value) {
      NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, hwnd_, OBJID_CLIENT, CHILDID_SELF);
    }
    if (was.description != facts_.description) {
      NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, hwnd_, OBJID_CLIENT, CHILDID_SELF);
    }
    if (was.states != facts_.states) {
      NotifyWinEvent(EVENT_OBJECT_STATECHANGE, hwnd_, OBJID_CLIENT, CHILDID_SELF);
    }
  }
  const Facts& Get() const { return facts_; }
  HWND Window() const { return hwnd_; }
  void List(std::vector<Element*> children) { listed_ = std::move(children); }
  void SetRows(std::vector<std::wstring> rows) { rows_ = std::move(rows); }
  // A text box: the system's own object answers for it, but for its name, role and
  // description and its rows.
  void Wrap(IAccessible* standard) { standard_ = standard; }
  void Disconnect() {
    dead_ = true;
    CoDisconnectObject(static_cast<IAccessible*>(this), 0);
    if (standard_ != nullptr) {
      standard_->Release();
      standard_ = nullptr;
    }
  }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (out == nullptr) {
      return E_POINTER;
    }
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
        IsEqualIID(riid, IID_IAccessible)) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) {
      delete this;
    }
    return left;
  }

  // IDispatch: readers call the IAccessible methods themselves.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count == nullptr) {
      return E_POINTER;
    }
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }

  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    if (parent == nullptr) {
      return E_POINTER;
    }
    *parent = nullptr;
    if (dead_) {
      return RPC_E_DISCONNECTED;
    }
    if (parent_ != nullptr) {
      parent_->AddRef();
      *parent = parent_;
      return S_OK;
    }
    HWND up = GetParent(hwnd_);
    if (up == nullptr) {
      // The window's client area: its parent is the window itself, as the system has it.
      return AccessibleObjectFromWindow(hwnd_, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                        reinterpret_cast<void**>(parent));
    }
    if (Element* element = owner_.Find(up)) {
      element->AddRef();
      *parent = element;
      return S_OK;
    }
    return AccessibleObjectFromWindow(up, static_cast<DWORD>(OBJID_CLIENT), IID_IDispatch,
                                      reinterpret_cast<void**>(parent));
  }

  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    if (count == nullptr) {
      return E_POINTER;
    }
    *count = 0;
    if (dead_) {
      return RPC_E_DISCONNECTED;
    }
    switch (children_) {
      case kWindows:
        *count = static_cast<LONG>(ChildWindows(hwnd_).size());
        break;
      case kListed:
        *count = static_cast<LONG>(listed_.size());
        break;
      case kRows:
        *count = static_cast<LONG>(rows_.size());
        break;
      default:
        break;
    }
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT id, IDispatch** child) override {
    if (child == nullptr) {
      return E_POINTER;
    }
    *child = nullptr;
    if (dead_) {
      return RPC_E_DISCONNECTED;
    }
    const long k = ChildOf(id);
    if (k < 1) {
      return E_INVALIDARG;
    }
    const auto at = static_cast<std::size_t>(k - 1);
    if (children_ == kListed && at < listed_.size()) {
      listed_[at]->AddRef();
      *child = listed_[at];
      return S_OK;
    }
    if (children_ == kWindows) {
      const std::vector<HWND> windows = ChildWindows(hwnd_);
      if (at >= windows.size()) {
        return E_INVALIDARG;
      }
      if (Element* element = owner_.Find(windows[at])) {
        element->AddRef();
        *child = element;
        return S_OK;
      }
      return AccessibleObjectFromWindow(windows[at], static_cast<DWORD>(OBJID_CLIENT),
                                        IID_IDispatch, reinterpret_cast<void**>(child));
    }
    if (children_ == kRows && at < rows_.size()) {
      return S_FALSE;  // a simple element, asked of this object by its id
    }
    return E_INVALIDARG;
  }

  HRESULT STDMETHODCALLTYPE get_accName(VARIANT id, BSTR* name) override {
    return Ask(
        id, name, [](const Facts& f) { return f.name; },
        [](const std::wstring& row) { return row; });
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT id, BSTR* value) override {
    if (Standard(id)) {
      return standard_->get_accValue(id, value);
    }
    return Ask(
        id, value, [](const Facts& f) { return f.value; },
        [](const std::wstring&) { return std::wstring(); });
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT id, BSTR* description) override {
    return Ask(
        id, description, [](const Facts& f) { return f.description; },
        [](const std::wstring&) { return std::wstring(); });
  }

  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT id, VARIANT* role) override {
    if (role == nullptr) {
      return E_POINTER;
    }
    VariantInit(role);
    const long k = ChildOf(id);
    if (dead_) {
      return RPC_E_DISCONNECTED;
    }
    if (k == CHILDID_SELF) {
      Long(role, facts_.role);
      return S_OK;
    }
    if (children_ == kRows && k >= 1 && static_cast<std::size_t>(k) <= rows_.size()) {
      Long(role, ROLE_SYSTEM_STATICTEXT);
      return S_OK;
    }
    return E_INVALIDARG;
  }

  HRESULT STDMETHODCALLTYPE get_accState(VARIANT id, VARIANT* state) override {
    if (state == nullptr) {
      return E_POINTER;
    }
    if (Standard(id)) {
      const HRESULT got = standard_->get_accState(id, state);
      if (SUCCEEDED(got) && state->vt == VT_I4) {
        state->lVal |= facts_.states;
      }
      return got;
    }
    VariantInit(state);
    const long k = ChildOf(id);
    if (dead_) {
      return RPC_E_DISCONNECTED;
    }
    long states = IsWindowVisible(hwnd_) ? 0 : STATE_SYSTEM_INVISIBLE;
    if (k == CHILDID_SELF) {
      states |= facts_.states;
      if (facts_.focusable) {
        states |= STATE_SYSTEM_FOCUSABLE | (GetFocus() == hwnd_ ? STATE_SYSTEM_FOCUSED : 0);
      }
      Long(state, states);
      return S_OK;
    }
    if (children_ == kRows && k >= 1 && static_cast<std::size_t>(k) <= rows_.size()) {
      Long(state, states | STATE_SYSTEM_READONLY);
      return S_OK;
    }
    return E_INVALIDARG;
  }

  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override { return Text({}, help); }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, LONG* topic) override {
    if (file != nullptr) {
      *file = nullptr;
    }
    if (topic != nullptr) {
      *topic = 0;
    }
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT id, BSTR* keys) override {
    if (Standard(id)) {
      return standard_->get_accKeyboardShortcut(id, keys);
    }
    return Text({}, keys);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
    if (focus == nullptr) {
      return E_POINTER;
    }
    if (standard_ != nullptr && !dead_) {
      return standard_->get_accFocus(focus);
    }
    VariantInit(focus);
    if (facts_.focusable && GetFocus() == hwnd_) {
      Long(focus, CHILDID_SELF);
      return S_OK;
    }
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    if (selection == nullptr) {
      return E_POINTER;
    }
    VariantInit(selection);
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT id, BSTR* action) override {
    if (Standard(id)) {
      return standard_->get_accDefaultAction(id, action);
    }
    return Text({}, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT id) override {
    if (Standard(id)) {
      return standard_->accSelect(flags, id);
    }
    return DISP_E_MEMBERNOTFOUND;
  }

  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT id) override {
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) {
      return E_POINTER;
    }
    if (Standard(id)) {
      return standard_->accLocation(left, top, width, height, id);
    }
    if (dead_) {
      return RPC_E_DISCONNECTED;
    }
    RECT rect{};
    GetWindowRect(hwnd_, &rect);
    *left = rect.left;
    *top = rect.top;
    *width = rect.right - rect.left;
    *height = rect.bottom - rect.top;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    if (end == nullptr) {
      return E_POINTER;
    }
    if (Standard(start)) {
      return standard_->accNavigate(direction, start, end);
    }
    VariantInit(end);
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* hit) override {
    if (hit == nullptr) {
      return E_POINTER;
    }
    VariantInit(hit);
    RECT rect{};
    GetWindowRect(hwnd_, &rect);
    if (dead_ || !PtInRect(&rect, POINT{x, y})) {
      return S_FALSE;
    }
    Long(hit, CHILDID_SELF);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT id) override {
    if (Standard(id)) {
      return standard_->accDoDefaultAction(id);
    }
    return DISP_E_MEMBERNOTFOUND;
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  ~Element() {
    if (standard_ != nullptr) {
      standard_->Release();
    }
  }

  // Whether the system's object answers this question.
  bool Standard(const VARIANT& id) const {
    return standard_ != nullptr && !dead_ && ChildOf(id) == CHILDID_SELF;
  }

  template <typename OfSelf, typename OfRow>
  HRESULT Ask(const VARIANT& id, BSTR* out, OfSelf ofSelf, OfRow ofRow) const {
    if (out == nullptr) {
      return E_POINTER;
    }
    *out = nullptr;
    if (dead_) {
      return RPC_E_DISCONNECTED;
    }
    const long k = ChildOf(id);
    if (k == CHILDID_SELF) {
      return Text(ofSelf(facts_), out);
    }
    if (children_ == kRows && k >= 1 && static_cast<std::size_t>(k) <= rows_.size()) {
      return Text(ofRow(rows_[static_cast<std::size_t>(k - 1)]), out);
    }
    return E_INVALIDARG;
  }

  const Accessibility& owner_;
  HWND hwnd_;
  Facts facts_;
  int children_;
  Element* parent_;
  std::vector<Element*> listed_;
  std::vector<std::wstring> rows_;
  IAccessible* standard_ = nullptr;
  std::atomic<ULONG> references_{1};
  bool dead_ = false;
};

Accessibility::Accessibility() {
  // The window's thread is a single-threaded apartment: a reader's calls come to it there.
  comStarted_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
}

Accessibility::~Accessibility() {
  Detach();
  if (comStarted_) {
    CoUninitialize();
  }
}

Element* Accessibility::Add(HWND hwnd, Facts facts, int children, Element* parent) {
  if (hwnd == nullptr) {
    return nullptr;
  }
  auto* element = new Element(*this, hwnd, std::move(facts), children, parent);
  if (Element* old = std::exchange(elements_[hwnd], element)) {
    old->Disconnect();
    old->Release();
  }
  return element;
}

Element* Accessibility::Find(HWND hwnd) const {
  const auto at = elements_.find(hwnd);
  return at != elements_.end() ? at->second : nullptr;
}

void Accessibility::Attach(HINSTANCE instance, const Parts& parts, const demo::Scene& scene) {
  wchar_t title[256] = {};
  GetWindowTextW(parts.window, title, static_cast<int>(std::size(title)));
  Facts window;
  window.name = title;
  window.description = parts.overview;
  window.role = ROLE_SYSTEM_CLIENT;
  Add(parts.window, window, kWindows, nullptr);
  for (const auto& [hwnd, facts] : parts.containers) {
    Add(hwnd, facts, kWindows, nullptr);
  }
  // The gutter's numbers are said by the rows; a reader walking the window meets them once.
  Facts gutter;
  gutter.role = ROLE_SYSTEM_PANE;
  Add(parts.gutter, gutter, kNone, nullptr);

  Facts listing;
  listing.role = ROLE_SYSTEM_LIST;
  listing.states = STATE_SYSTEM_READONLY;
  listing_ = Add(parts.listing, listing, kListed, nullptr);
  rows_.clear();
  for (std::size_t k = 0; k < parts.rows.size(); ++k) {
    rows_.push_back(Add(parts.rows[k], RowFacts(static_cast<int>(k) + 1, scene), kNone, listing_));
  }
  if (listing_ != nullptr) {
    listing_->List(rows_);
  }
  for (std::size_t slot = 0; slot < parts.cells.size(); ++slot) {
    cells_[slot] = Add(parts.cells[slot], CellFacts(static_cast<int>(slot), scene), kNone, nullptr);
  }
  Facts screen;
  screen.name = Wide(demo::kScreen);
  screen.role = ROLE_SYSTEM_TEXT;
  screen.states = STATE_SYSTEM_READONLY;
  screen.focusable = true;
  screen_ = Add(parts.screen, screen, kRows, nullptr);
  if (screen_ != nullptr) {
    screen_->SetRows(ScreenRows(scene));
  }
  std::vector<Element*> boxes = {screen_};
  for (const auto& [hwnd, name] : parts.textBoxes) {
    Facts box;
    box.name = name;
    box.role = ROLE_SYSTEM_TEXT;
    box.states = STATE_SYSTEM_READONLY;
    box.focusable = true;
    boxes.push_back(Add(hwnd, box, kNone, nullptr));
  }
  // The text boxes keep the system's object for their text, caret and states.
  for (Element* box : boxes) {
    IAccessible* standard = nullptr;
    if (box != nullptr &&
        SUCCEEDED(CreateStdAccessibleObject(box->Window(), OBJID_CLIENT, IID_IAccessible,
                                            reinterpret_cast<void**>(&standard)))) {
      box->Wrap(standard);
    }
  }
  // The system's controls among them answer through a subclass; the window's own classes
  // ask Answer themselves.
  for (HWND hwnd : parts.rows) {
    subclassed_.push_back(hwnd);
  }
  subclassed_.push_back(parts.screen);
  for (const auto& box : parts.textBoxes) {
    subclassed_.push_back(box.first);
  }
  for (HWND hwnd : subclassed_) {
    SetWindowSubclass(hwnd, Answering, 1, reinterpret_cast<DWORD_PTR>(this));
  }

  // The live regions: no size, so they draw nothing and take no click, and no tab stop.
  // Each announcement takes the next one: a reader reads the text when it comes to the
  // event, which can be after the next tick, and still finds the words of that event.
  IAccPropServices* services = nullptr;
  CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                   reinterpret_cast<void**>(&services));
  polite_ = services != nullptr;
  for (std::size_t k = 0; k < live_.size(); ++k) {
    live_[k] = CreateWindowExW(
        0, WC_STATICW, L"", WS_CHILD | WS_VISIBLE | SS_NOPREFIX, 0, 0, 0, 0, parts.window,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(ids::kStatus + static_cast<int>(k))), instance,
        nullptr);
    VARIANT polite;
    Long(&polite, kPolite);
    polite_ = polite_ && live_[k] != nullptr &&
              SUCCEEDED(services->SetHwndProp(live_[k], static_cast<DWORD>(OBJID_CLIENT),
                                              CHILDID_SELF, kLiveSetting, polite));
  }
  if (services != nullptr) {
    services->Release();
  }
}

void Accessibility::Show(const demo::Scene& before, const demo::Scene& after) {
  for (std::size_t k = 0; k < rows_.size(); ++k) {
    const int line = static_cast<int>(k) + 1;
    if (rows_[k] != nullptr && RowFacts(line, before).name != RowFacts(line, after).name) {
      rows_[k]->Set(RowFacts(line, after), true);
    }
  }
  for (std::size_t slot = 0; slot < cells_.size(); ++slot) {
    if (cells_[slot] != nullptr && before.cells[slot] != after.cells[slot]) {
      cells_[slot]->Set(CellFacts(static_cast<int>(slot), after), true);
    }
  }
  if (screen_ != nullptr && before.screen != after.screen) {
    // Its text is the text box's own, whose change the system raises on Windows.
    screen_->SetRows(ScreenRows(after));
  }
}

void Accessibility::Announce(const std::wstring& words) {
  HWND live = live_[next_];
  if (words.empty() || live == nullptr) {
    return;
  }
  next_ = (next_ + 1) % live_.size();
  last_ = live;
  SetWindowTextW(live, words.c_str());
  NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, live, OBJID_CLIENT, CHILDID_SELF);
}

bool Accessibility::Answer(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT& result) const {
  if (static_cast<LONG>(static_cast<DWORD>(lParam)) != OBJID_CLIENT) {
    return false;
  }
  Element* element = Find(hwnd);
  if (element == nullptr) {
    return false;
  }
  result = LresultFromObject(IID_IAccessible, wParam, static_cast<IAccessible*>(element));
  return true;
}

void Accessibility::Detach() {
  for (HWND hwnd : subclassed_) {
    RemoveWindowSubclass(hwnd, Answering, 1);
  }
  subclassed_.clear();
  for (auto& [hwnd, element] : elements_) {
    element->Disconnect();
    element->Release();
  }
  elements_.clear();
  rows_.clear();
  cells_.fill(nullptr);
  listing_ = nullptr;
  screen_ = nullptr;
}

}  // namespace a11y
