/*
 * Implements the COM side of an accessible object for one window. A property call typically checks
 * for a dead object, resolves the child id with Which, and takes its answer from the virtual
 * methods that derived classes override. Child windows are not stored: each call that needs them
 * walks the window tree again and hands them out as the system's window objects. A number can
 * therefore mean a simple element or a position in that list. Once Disconnect has run, calls that
 * read the window or its children fail with the same gone code.
 */
#include "a11y_object.h"

#include <algorithm>
#include <cwchar>
#include <iterator>

#include "a11y_live_region.h"
#include "deferred_dlls.h"

namespace a11y {

namespace {

// Hands out text as a BSTR that the caller must free. An empty text gives S_FALSE and a null
// string, which is how MSAA says there is no such property; a null out is refused here, so the
// property methods may pass theirs on unchecked.
HRESULT Text(const std::wstring& text, BSTR* out) {
  if (out == nullptr) {
    return E_POINTER;
  }
  *out = nullptr;
  if (text.empty()) {
    return S_FALSE;
  }
  *out = deferred::com().SysAllocString(text.c_str());
  return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

void Long(VARIANT* out, long value) {
  deferred::com().VariantInit(out);
  out->vt = VT_I4;
  out->lVal = value;
}

// The system's window object of a window, as a VARIANT, the way its own client objects hand
// out their neighbours and children.
HRESULT WindowObject(HWND hwnd, VARIANT* out) {
  deferred::com().VariantInit(out);
  IDispatch* object = nullptr;
  const HRESULT got = deferred::com().AccessibleObjectFromWindow(
      hwnd, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch, reinterpret_cast<void**>(&object));
  if (FAILED(got)) {
    return got;
  }
  // The variant takes over the reference the call returned, so it is not released here; whoever
  // receives the variant clears it.
  out->vt = VT_DISPATCH;
  out->pdispVal = object;
  return S_OK;
}

// The client area of a window on the screen.
RECT ScreenClient(HWND hwnd) {
  RECT rect{};
  GetClientRect(hwnd, &rect);
  MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

constexpr HRESULT kGone = CO_E_OBJNOTCONNECTED;

}  // namespace

// Walks from the top of the z-order down, which also fixes the child numbers and the order of
// reading. The live region is left out by its class name, so child counts, navigation and hit
// tests pass it by; hidden windows stay in the list.
std::vector<HWND> Object::ListedChildren(HWND hwnd) {
  std::vector<HWND> children;
  for (HWND child = ::GetWindow(hwnd, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    wchar_t name[64] = {};
    GetClassNameW(child, name, static_cast<int>(std::size(name)));
    if (std::wcscmp(name, kLiveRegionClass) != 0) {
      children.push_back(child);
    }
  }
  return children;
}

// The flag goes up first, so that a call arriving while COM cuts the outside connections already
// finds the object dead. This does not free the object: holders in this process keep their
// references, and the last Release deletes it.
void Object::Disconnect() {
  dead_ = true;
  deferred::com().CoDisconnectObject(static_cast<IAccessible*>(this), 0);
}

std::vector<HWND> Object::Children() const {
  return HoldsWindows() ? ListedChildren(hwnd_) : std::vector<HWND>{};
}

// Tells what a child id names: 0 is the object itself, and another number is a simple element if
// HasElement knows it. The position of a child window otherwise gives None, as that window has an
// object of its own to ask.
Object::Id Object::Which(const VARIANT& id) const {
  if (id.vt != VT_I4) {
    return Id::None;
  }
  if (id.lVal == CHILDID_SELF) {
    return Id::Self;
  }
  return HasElement(id.lVal) ? Id::Element : Id::None;
}

// IUnknown and IDispatch are answered through the IAccessible base, so that asking for IUnknown
// gives the same pointer each time, as COM's identity rule demands.
HRESULT Object::QueryInterface(REFIID riid, void** out) {
  if (out == nullptr) {
    return E_POINTER;
  }
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
      IsEqualIID(riid, IID_IAccessible)) {
    *out = static_cast<IAccessible*>(this);
  } else if (IsEqualIID(riid, IID_IOleWindow)) {
    *out = static_cast<IOleWindow*>(this);
  } else {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG Object::Release() {
  // Kept in a local, since the member is gone after the delete.
  const ULONG left = --references_;
  if (left == 0) {
    delete this;
  }
  return left;
}

HRESULT Object::GetWindow(HWND* hwnd) {
  if (hwnd == nullptr) {
    return E_POINTER;
  }
  *hwnd = dead_ ? nullptr : hwnd_;
  return dead_ ? kGone : S_OK;
}

HRESULT Object::GetTypeInfoCount(UINT* count) {
  if (count == nullptr) {
    return E_POINTER;
  }
  *count = 0;
  return S_OK;
}

HRESULT Object::get_accParent(IDispatch** parent) {
  if (parent == nullptr) {
    return E_POINTER;
  }
  *parent = nullptr;
  if (dead_) {
    return kGone;
  }
  // The window object of the same window, as the system's client objects have it; its parent
  // is the client object of the window above.
  return deferred::com().AccessibleObjectFromWindow(
      hwnd_, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch, reinterpret_cast<void**>(parent));
}

HRESULT Object::get_accChildCount(LONG* count) {
  if (count == nullptr) {
    return E_POINTER;
  }
  *count = 0;
  if (dead_) {
    return kGone;
  }
  *count = static_cast<LONG>(Children().size());
  return S_OK;
}

HRESULT Object::get_accChild(VARIANT id, IDispatch** child) {
  if (child == nullptr) {
    return E_POINTER;
  }
  *child = nullptr;
  if (dead_) {
    return kGone;
  }
  // Elements come before child windows, so an id that fits both is answered as an element.
  if (Which(id) == Id::Element) {
    return S_FALSE;  // a simple element, asked of this object by its id
  }
  const std::vector<HWND> children = Children();
  // Ids count from 1: with three children, id 3 reads index 2, while 0 and 4 are refused.
  if (id.vt != VT_I4 || id.lVal < 1 || static_cast<std::size_t>(id.lVal) > children.size()) {
    return E_INVALIDARG;
  }
  return deferred::com().AccessibleObjectFromWindow(children[static_cast<std::size_t>(id.lVal - 1)],
                                                    static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                                    reinterpret_cast<void**>(child));
}

HRESULT Object::get_accName(VARIANT id, BSTR* name) {
  // Cleared before the early returns, so a failed call leaves no stray pointer to be freed; a null
  // name is left for Text to refuse.
  if (name != nullptr) {
    *name = nullptr;
  }
  if (dead_) {
    return kGone;
  }
  switch (Which(id)) {
    case Id::Self:
      return Text(Name(), name);
    case Id::Element:
      return Text(ElementName(id.lVal), name);
    case Id::None:
      break;
  }
  return E_INVALIDARG;
}

HRESULT Object::get_accValue(VARIANT id, BSTR* value) {
  if (value != nullptr) {
    *value = nullptr;
  }
  if (dead_) {
    return kGone;
  }
  return Which(id) != Id::None ? Text({}, value) : E_INVALIDARG;
}

HRESULT Object::get_accDescription(VARIANT id, BSTR* description) {
  if (description != nullptr) {
    *description = nullptr;
  }
  if (dead_) {
    return kGone;
  }
  switch (Which(id)) {
    case Id::Self:
      return Text(Description(), description);
    case Id::Element:
      return Text({}, description);
    case Id::None:
      break;
  }
  return E_INVALIDARG;
}

HRESULT Object::get_accRole(VARIANT id, VARIANT* role) {
  if (role == nullptr) {
    return E_POINTER;
  }
  deferred::com().VariantInit(role);
  if (dead_) {
    return kGone;
  }
  switch (Which(id)) {
    case Id::Self:
      Long(role, Role());
      return S_OK;
    case Id::Element:
      Long(role, ROLE_SYSTEM_STATICTEXT);
      return S_OK;
    case Id::None:
      break;
  }
  return E_INVALIDARG;
}

HRESULT Object::get_accState(VARIANT id, VARIANT* state) {
  if (state == nullptr) {
    return E_POINTER;
  }
  deferred::com().VariantInit(state);
  if (dead_) {
    return kGone;
  }
  const Id which = Which(id);
  if (which == Id::None) {
    return E_INVALIDARG;
  }
  // IsWindowVisible takes the parents into account, so a control on a hidden page is reported as
  // invisible even if its own style says visible.
  long states = IsWindowVisible(hwnd_) ? 0 : STATE_SYSTEM_INVISIBLE;
  states |= which == Id::Self ? States() : STATE_SYSTEM_READONLY;
  Long(state, states);
  return S_OK;
}

HRESULT Object::get_accHelp(VARIANT id, BSTR* help) {
  if (help != nullptr) {
    *help = nullptr;
  }
  if (dead_) {
    return kGone;
  }
  return Which(id) != Id::None ? Text({}, help) : E_INVALIDARG;
}

HRESULT Object::get_accHelpTopic(BSTR* file, VARIANT, LONG* topic) {
  if (file != nullptr) {
    *file = nullptr;
  }
  if (topic != nullptr) {
    *topic = 0;
  }
  return S_FALSE;
}

HRESULT Object::get_accKeyboardShortcut(VARIANT id, BSTR* keys) {
  if (keys != nullptr) {
    *keys = nullptr;
  }
  if (dead_) {
    return kGone;
  }
  return Which(id) != Id::None ? Text({}, keys) : E_INVALIDARG;
}

HRESULT Object::get_accFocus(VARIANT* focus) {
  if (focus == nullptr) {
    return E_POINTER;
  }
  deferred::com().VariantInit(focus);
  if (dead_) {
    return kGone;
  }
  // The child window that has the focus or holds it, as the system's client objects say.
  HWND focused = GetFocus();
  // GetFocus knows the focus of the calling thread's windows alone, so the call must run on the
  // window's thread to find it.
  if (focused == hwnd_) {
    Long(focus, CHILDID_SELF);
    return S_OK;
  }
  // IsChild covers deeper descendants too, so the direct child on the way to the focus is returned
  // and a reader can ask that one in turn.
  for (HWND child : Children()) {
    if (child == focused || IsChild(child, focused)) {
      return WindowObject(child, focus);
    }
  }
  return S_FALSE;
}

HRESULT Object::get_accSelection(VARIANT* selection) {
  if (selection == nullptr) {
    return E_POINTER;
  }
  deferred::com().VariantInit(selection);
  return dead_ ? kGone : S_FALSE;  // nothing here is selected
}

HRESULT Object::get_accDefaultAction(VARIANT id, BSTR* action) {
  if (action != nullptr) {
    *action = nullptr;
  }
  if (dead_) {
    return kGone;
  }
  return Which(id) != Id::None ? Text({}, action) : E_INVALIDARG;
}

HRESULT Object::accSelect(LONG, VARIANT id) {
  if (dead_) {
    return kGone;
  }
  return Which(id) != Id::None ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
}

HRESULT Object::accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT id) {
  if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) {
    return E_POINTER;
  }
  *left = *top = *width = *height = 0;
  if (dead_) {
    return kGone;
  }
  if (Which(id) == Id::None) {
    return E_INVALIDARG;
  }
  // An element of its own stands where the object does.
  const RECT rect = ScreenClient(hwnd_);
  *left = rect.left;
  *top = rect.top;
  *width = rect.right - rect.left;
  *height = rect.bottom - rect.top;
  return S_OK;
}

HRESULT Object::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
  if (end == nullptr) {
    return E_POINTER;
  }
  deferred::com().VariantInit(end);
  if (dead_) {
    return kGone;
  }
  if (start.vt != VT_I4) {
    return E_INVALIDARG;
  }
  const std::vector<HWND> children = Children();
  const auto inRange = [&](long k) {
    return k >= 1 && static_cast<std::size_t>(k) <= children.size();
  };
  // Past either end the answer is S_FALSE with end left empty. With no children, first asks for
  // position 1 and last for 0, and both land there.
  const auto child = [&](long k) {
    return inRange(k) ? WindowObject(children[static_cast<std::size_t>(k - 1)], end) : S_FALSE;
  };
  switch (direction) {
    case NAVDIR_FIRSTCHILD:
    case NAVDIR_LASTCHILD:
      if (start.lVal != CHILDID_SELF) {
        return E_INVALIDARG;
      }
      return child(direction == NAVDIR_FIRSTCHILD ? 1 : static_cast<long>(children.size()));
    case NAVDIR_NEXT:
    case NAVDIR_PREVIOUS: {
      const long step = direction == NAVDIR_NEXT ? 1 : -1;
      if (start.lVal != CHILDID_SELF) {
        // From one of its children to the one beside it.
        return inRange(start.lVal) ? child(start.lVal + step) : E_INVALIDARG;
      }
      // From itself to the window beside it under the same parent.
      const std::vector<HWND> siblings = ListedChildren(GetParent(hwnd_));
      const auto at = std::find(siblings.begin(), siblings.end(), hwnd_);
      // The live region's own window is not found here, since ListedChildren leaves it out.
      if (at == siblings.end()) {
        return S_FALSE;
      }
      // With three siblings, next from the last gives 3 and previous from the first gives -1; both
      // end the walk, without wrapping round.
      const auto index = at - siblings.begin() + step;
      if (index < 0 || static_cast<std::size_t>(index) >= siblings.size()) {
        return S_FALSE;
      }
      return WindowObject(siblings[static_cast<std::size_t>(index)], end);
    }
    default:
      // Up, down, left and right are not offered; the order of reading is.
      return DISP_E_MEMBERNOTFOUND;
  }
}

HRESULT Object::accHitTest(LONG x, LONG y, VARIANT* hit) {
  if (hit == nullptr) {
    return E_POINTER;
  }
  deferred::com().VariantInit(hit);
  if (dead_) {
    return kGone;
  }
  const POINT point{x, y};
  const RECT area = ScreenClient(hwnd_);
  if (!PtInRect(&area, point)) {
    return S_FALSE;
  }
  // The uppermost child window there, as it is drawn.
  for (HWND child : Children()) {
    RECT rect{};
    GetWindowRect(child, &rect);
    // The list runs topmost first, so the first match is the window seen. Hidden windows are in it
    // too and must be passed over, or a hidden page could take the hit.
    if (IsWindowVisible(child) && PtInRect(&rect, point)) {
      return WindowObject(child, hit);
    }
  }
  Long(hit, CHILDID_SELF);
  return S_OK;
}

// No action is offered: a valid id gets member-not-found and an unknown one E_INVALIDARG, as in
// accSelect.
HRESULT Object::accDoDefaultAction(VARIANT id) {
  if (dead_) {
    return kGone;
  }
  return Which(id) != Id::None ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
}

}  // namespace a11y
