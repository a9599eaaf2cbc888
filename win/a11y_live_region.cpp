/*
 * Creates the live region's window and speaks through it. Make registers the class, creates the
 * window, stores the object in it and asks for the polite setting; RegionProc then hands that
 * object to readers that ask the window for it. Say keeps the words under a new id, sets the
 * window text and raises the event, and a reader comes back with that id through HasElement and
 * ElementName.
 */
#include "a11y_live_region.h"

#include <algorithm>
#include <vector>

#include "deferred_dlls.h"

namespace a11y {

namespace {

// LiveSetting_Property_GUID and its value Polite: the live region waits for the reader to
// finish what it is saying.
constexpr GUID kLiveSetting = {
    0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr long kPolite = 1;
// Enough for a reader many steps behind.
constexpr std::size_t kKept = 16;

// Returns false if the annotation service cannot be created or refuses the property; the region is
// still made then, and Polite reports the result.
bool SetPolite(HWND hwnd) {
  IAccPropServices* services = nullptr;
  if (FAILED(deferred::com().CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                              IID_IAccPropServices,
                                              reinterpret_cast<void**>(&services)))) {
    return false;
  }
  VARIANT polite;
  deferred::com().VariantInit(&polite);
  polite.vt = VT_I4;
  polite.lVal = kPolite;
  const bool taken = SUCCEEDED(services->SetHwndProp(hwnd, static_cast<DWORD>(OBJID_CLIENT),
                                                     CHILDID_SELF, kLiveSetting, polite));
  services->Release();
  return taken;
}

// The region answers for itself; the window holds its object.
LRESULT CALLBACK RegionProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The pointer was stored as IAccessible*, so it must be read back as that type: the object has a
  // second interface base, whose address can differ.
  auto* region = reinterpret_cast<IAccessible*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // The object id is cut to 32 bits before the comparison, because lParam is wider on 64-bit
  // Windows and may arrive without its sign extended.
  if (message == WM_GETOBJECT && region != nullptr &&
      static_cast<LONG>(static_cast<DWORD>(lParam)) == OBJID_CLIENT) {
    return deferred::com().LresultFromObject(IID_IAccessible, wParam, region);
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

LiveRegion* LiveRegion::Make(HINSTANCE instance, HWND parent, const RECT& place) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  if (!GetClassInfoExW(instance, kLiveRegionClass, &windowClass)) {
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = RegionProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kLiveRegionClass;
    // The face of the tab strip it stands on; it draws nothing else.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    RegisterClassExW(&windowClass);
  }
  HWND hwnd = CreateWindowExW(0, kLiveRegionClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                              place.left, place.top, place.right - place.left,
                              place.bottom - place.top, parent, nullptr, instance, nullptr);
  if (hwnd == nullptr) {
    return nullptr;
  }
  // Above the tab control, which then leaves the place to it.
  SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  auto* region = new LiveRegion(hwnd);
  SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                    reinterpret_cast<LONG_PTR>(static_cast<IAccessible*>(region)));
  region->polite_ = SetPolite(hwnd);
  return region;
}

void LiveRegion::Retire() {
  // Cleared first, so that a request arriving during the disconnect goes to DefWindowProcW and not
  // to this object.
  SetWindowLongPtrW(Window(), GWLP_USERDATA, 0);
  Disconnect();
}

void LiveRegion::Say(const std::wstring& words) {
  if (Dead() || words.empty()) {
    return;
  }
  const long id = next_++;
  // Stored before the event is raised, since a reader may ask for this id's name at once. At the
  // 17th announcement id 1 is dropped and ids 2 to 17 remain.
  said_.emplace_back(id, words);
  if (said_.size() > kKept) {
    said_.pop_front();
  }
  SetWindowTextW(Window(), words.c_str());
  NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, Window(), OBJID_CLIENT, id);
}

std::wstring LiveRegion::Name() const {
  const int length = GetWindowTextLengthW(Window());
  // One more than the length, for the terminator, so an empty text still has a valid buffer.
  std::vector<wchar_t> text(static_cast<std::size_t>(length) + 1);
  GetWindowTextW(Window(), text.data(), length + 1);
  return text.data();
}

bool LiveRegion::HasElement(long id) const {
  return std::any_of(said_.begin(), said_.end(), [id](const auto& s) { return s.first == id; });
}

std::wstring LiveRegion::ElementName(long id) const {
  for (const auto& [said, words] : said_) {
    if (said == id) {
      return words;
    }
  }
  return {};
}

}  // namespace a11y
