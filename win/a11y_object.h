#pragma once

// What every accessible object of the window's own answers, as the system's client object of a
// window does (the classic MSAA servers of the Windows SDK): one object per window, reached by
// WM_GETOBJECT (OBJID_CLIENT), whose parent is the system's window object of the same window,
// whose children are the window objects of its child windows in their order (the order of
// Tab, of the system's own navigation and of reading), and whose window IOleWindow tells.
// The kinds of object (a11y_container, a11y_listing, a11y_cell, a11y_live_region) say only
// what differs: their role, their words, whether their child windows are their children.
//
// All calls come on the window's thread: its apartment is single-threaded, and COM brings a
// reader's calls there.

#include <windows.h>
// After windows.h.
#include <oleacc.h>

#include <atomic>
#include <string>
#include <vector>

namespace a11y {

class Object : public IAccessible, public IOleWindow {
 public:
  explicit Object(HWND hwnd) : hwnd_(hwnd) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  HWND Window() const { return hwnd_; }
  // The window is going: the object answers no more, and readers holding it learn so.
  void Disconnect();

  // The child windows a reader meets under a window, in their order: all but the live region,
  // which is heard by its events and not met among the parts.
  static std::vector<HWND> ListedChildren(HWND hwnd);

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override;

  // IOleWindow: the window this object stands for.
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* hwnd) override;
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  // IDispatch: readers call the IAccessible methods themselves.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }

  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override;
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT id, IDispatch** child) override;
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT id, BSTR* name) override;
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT id, BSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT id, BSTR* description) override;
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT id, VARIANT* role) override;
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT id, VARIANT* state) override;
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT id, BSTR* help) override;
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT id, LONG* topic) override;
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT id, BSTR* keys) override;
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override;
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override;
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT id, BSTR* action) override;
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT id) override;
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT id) override;
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override;
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* hit) override;
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT id) override;
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 protected:
  virtual ~Object() = default;

  // What the kind of object says of itself.
  virtual long Role() const = 0;
  virtual std::wstring Name() const { return {}; }
  virtual std::wstring Description() const { return {}; }
  virtual long States() const { return 0; }
  // Whether its child windows are its children (a container) or it has none of its own.
  virtual bool HoldsWindows() const { return false; }
  // A simple element of its own under a child id other than those of its child windows
  // (the live region's announcements); none by default.
  virtual bool HasElement(long) const { return false; }
  virtual std::wstring ElementName(long) const { return {}; }

  bool Dead() const { return dead_; }

 private:
  // The child windows it holds, or none.
  std::vector<HWND> Children() const;
  // Whether the child id names the object itself, one of its elements, or nothing.
  enum class Id { Self, Element, None };
  Id Which(const VARIANT& id) const;

  HWND hwnd_;
  std::atomic<ULONG> references_{1};
  bool dead_ = false;
};

}  // namespace a11y
