#pragma once

// The live region that says each step: a window of its own at the free end of the tab strip,
// with a place and a size (a reader may pass over an event of an object it takes for off the
// screen), drawn as the strip is, and not among the parts a reader walks or hits: it is heard
// by its events only. Each announcement raises EVENT_OBJECT_LIVEREGIONCHANGED for a child id
// of its own, whose name is that announcement's words, so that a reader that comes to an
// event after the next step still reads the words of that event; the region's own name is the
// latest words. Its polite setting goes through Dynamic Annotation where the system takes it.

#include <deque>
#include <string>
#include <utility>

#include "a11y_object.h"

namespace a11y {

inline constexpr wchar_t kLiveRegionClass[] = L"ArrayLoopsLiveRegion";

class LiveRegion final : public Object {
 public:
  // Makes the window in parent at place; nullptr if it cannot be made.
  static LiveRegion* Make(HINSTANCE instance, HWND parent, const RECT& place);
  // The words as the next announcement, and its event.
  void Say(const std::wstring& words);
  bool Polite() const { return polite_; }
  // The window is going: it answers no more.
  void Retire();

 protected:
  long Role() const override { return ROLE_SYSTEM_STATICTEXT; }
  long States() const override { return STATE_SYSTEM_READONLY; }
  std::wstring Name() const override;
  bool HasElement(long id) const override;
  std::wstring ElementName(long id) const override;

 private:
  using Object::Object;
  // The announcements a late reader may still ask for, oldest first, with their ids.
  std::deque<std::pair<long, std::wstring>> said_;
  long next_ = 1;
  bool polite_ = false;
};

}  // namespace a11y
